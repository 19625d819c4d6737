#pragma once

#include <cstdint>

#include "engine/core/Fields.h"

// The answer to one attempt to hurt. `friend` is a C++ keyword, so that member is `friend_`;
// content and printing still call it "friend".
enum class HurtResultEnum : std::int32_t {
    none = 0,
    miss = 1,
    friend_ = 2,
    enemy = 3,
    kill = 4,
    dead = 5,
    projectile = 6,
};

RAGMERGE_ENUM(HurtResultEnum, {"none", 0}, {"miss", 1}, {"friend", 2}, {"enemy", 3}, {"kill", 4},
              {"dead", 5}, {"projectile", 6})
