#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

// Reports what a projectile touched. The mask in force is reset to `targetMask` whenever the
// detector is enabled.
class ProjectileDetector : public engine::Behaviour {
    RAGMERGE_TYPE(ProjectileDetector)
public:
    engine::LayerMask targetMask;
    engine::LayerMask currentTargetMask;
    // (collider touched, hit record)
    engine::Event<engine::Collider*, engine::RaycastHit> OnDetect;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;

    // The mask's value becomes layer + 1: with 0, exactly layer 0 remains.
    virtual void ChangeDetectLayer(int layer);
};
