#pragma once

#include <cstdint>

#include "engine/core/Fields.h"

// The answer to one attempt to heal.
enum class HealResultEnum : std::int32_t {
    none = 0,
    enemy = 1,
    heal = 2,
    full = 3,
    dead = 4,
    resurrect = 5,
};

RAGMERGE_ENUM(HealResultEnum, {"none", 0}, {"enemy", 1}, {"heal", 2}, {"full", 3}, {"dead", 4},
              {"resurrect", 5})
