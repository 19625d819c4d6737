#pragma once

#include "engine/core/Fields.h"

namespace Orlath::UI::Main {

// The game's phases; each has its panel.
enum class UIState : int { Start = 0, Process = 1, Win = 2, Fail = 3 };

}  // namespace Orlath::UI::Main

RAGMERGE_ENUM(Orlath::UI::Main::UIState, {"Start", 0}, {"Process", 1}, {"Win", 2}, {"Fail", 3})
