#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

// Sets the body tumbling at every pop: a random spin of up to `angular` rad/s about a random
// axis.
class ProjectileRandomLook : public engine::Behaviour {
    RAGMERGE_TYPE(ProjectileRandomLook)
public:
    engine::Ref<engine::Rigidbody> rig;
    float angular = 90.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
};
