#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Projectile;

// Every physics step, turns a free projectile body along its displacement since the previous
// step when it moved more than sqrt(0.1). The last position starts afresh at every pop, so the
// jump from the pool to the muzzle never counts as movement.
class ProjectileLookVelocity : public engine::Behaviour {
    RAGMERGE_TYPE(ProjectileLookVelocity)
public:
    engine::Ref<::Projectile> projectile;
    glm::vec3 lastPos{0.0f};

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
};
