#include "game/ui/CoinText.h"

std::string EarnedCoinText(int amount) {
    // Appended piece by piece: "+" + std::to_string(n) trips a GCC 12 -Wrestrict false positive.
    std::string text = "+";
    text += std::to_string(amount);
    text += ' ';
    text += kCoinSprite;
    return text;
}
