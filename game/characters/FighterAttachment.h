#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

// Gear worn on one of the fighter's limbs (a helmet on the head, a pad on a shoulder). A kind's
// prefab adds it at the fighter's root, where prefab children go; on creation it moves under the
// named limb of the same fighter, so it follows the ragdoll.
class FighterAttachment final : public engine::Behaviour {
    RAGMERGE_TYPE(FighterAttachment)
public:
    // Name of a direct child of the fighter's root, e.g. "Head".
    std::string bone;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
};
