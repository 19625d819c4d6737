#pragma once

#include <string>

#include "engine/core/Component.h"

// What the fighter handle knows of a fighter's animation: play one by name.
class AnimationController : public engine::Behaviour {
    RAGMERGE_TYPE(AnimationController)
public:
    virtual void Play(const std::string& animation) = 0;
};
