#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "game/characters/ActiveRagdollLimbEnum.h"

// One limb's new offset and on/off state, written when its keyframe comes due.
struct ActiveRagdollAnimationPart {
    ActiveRagdollLimbEnum limb = ActiveRagdollLimbEnum::spine;
    glm::vec3 offset{0.0f};
    bool active = true;

    void Fields(engine::FieldVisitor& v);
};

// The limbs a keyframe changes; the others keep what they had.
struct ActiveRagdollAnimationKeyframe {
    std::vector<ActiveRagdollAnimationPart> parts;
    float time = 0.0f;

    void Fields(engine::FieldVisitor& v);
};

// A ragdoll pose sequence: keyframes (ascending `time`) over one run of `duration` seconds at
// speed 1. Looping runs start over; the others hand back to the animator's default.
class ActiveRagdollAnimationAsset final : public engine::Asset {
    RAGMERGE_TYPE(ActiveRagdollAnimationAsset)
public:
    float duration = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    std::vector<ActiveRagdollAnimationKeyframe> keyframes;

    void Fields(engine::FieldVisitor& v) override;
};
