#pragma once

#include <cstdint>

#include "engine/core/Fields.h"

// The side a fighter or projectile belongs to; `world` belongs to none and is never friendly fire.
enum class TeamEnum : std::int32_t { world = 0, team0 = 1, team1 = 2, team2 = 3 };

RAGMERGE_ENUM(TeamEnum, {"world", 0}, {"team0", 1}, {"team1", 2}, {"team2", 3})
