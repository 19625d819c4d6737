#pragma once

#include <cstdint>

#include "engine/core/Fields.h"

// The five pushed bodies of an active ragdoll; ActiveRagdoll::ActiveRagdollLimbEnum names it too.
enum class ActiveRagdollLimbEnum : std::int32_t {
    spine = 0,
    footL = 1,
    footR = 2,
    handL = 3,
    handR = 4
};

RAGMERGE_ENUM(ActiveRagdollLimbEnum, {"spine", 0}, {"footL", 1}, {"footR", 2}, {"handL", 3},
              {"handR", 4})
