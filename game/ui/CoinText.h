#pragma once

#include <string>

// The coin in rich text: the first sprite of the icon sheet.
inline constexpr const char* kCoinSprite = "<sprite index=0>";

// Money earned as the hit effects and the reward counters show it: "+12 " and the coin.
std::string EarnedCoinText(int amount);
