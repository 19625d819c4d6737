#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/props/BarrierActivator.h"

namespace Orlath::BarrierTransitions {

// What the three barriers share: the object they move, and starting on the first frame or when
// their activator fires. The object is moved through its kinematic body when it has one, so the
// physics sees it travel (and push) instead of jumping.
class BarrierTransition : public engine::Behaviour {
public:
    // The object moved: `_transitionObject`, or this component's own transform.
    engine::Transform& Target();

    void Start() override;

    // Starts the barrier; what an activator calls.
    virtual void Launch() = 0;
    bool Launched() const { return launched_; }

    engine::Ref<engine::Transform> _transitionObject;
    bool _useActivator = false;
    engine::Ref<BarrierActivator> _activator;

protected:
    void VisitShared(engine::FieldVisitor& v);
    // Runs on the first frame before the barrier starts or waits.
    virtual void BeforeStart() {}
    void MarkLaunched() { launched_ = true; }

    void MoveTargetTo(const glm::vec3& worldPosition);
    void RotateTargetTo(const glm::quat& localRotation);

private:
    void OnActivated();

    engine::ScopedConnection activated_;
    bool launched_ = false;
};

}  // namespace Orlath::BarrierTransitions
