#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class Projectile;

// Returns its projectile to the pool `timeToPush` seconds of game time after each pop, at the
// first late step at or after that time.
class ProjectileLifeCycle : public engine::Behaviour {
    RAGMERGE_TYPE(ProjectileLifeCycle)
public:
    engine::Ref<::Projectile> projectile;
    float timeToPush = 5.0f;
    float nextPush = 0.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
};
