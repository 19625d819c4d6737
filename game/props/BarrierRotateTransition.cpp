/*
 * Spins the target by _curentSpeed degrees in each physics step. That field carries the whole
 * state: it is zero until Launch() copies _speed into it, FixedUpdate() reads it, and Stop()
 * tweens it back to zero.
 */
#include "game/props/BarrierRotateTransition.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/props/BarrierAxis.h"

RAGMERGE_ENUM(Orlath::BarrierTransitions::BarrierRotateTransition::RotationDirection, {"Normal", 0},
              {"Inverse", 1})
RAGMERGE_ENUM(Orlath::BarrierTransitions::BarrierRotateTransition::RotationAxis, {"y", 0}, {"x", 1},
              {"z", 2})

namespace Orlath::BarrierTransitions {

RAGMERGE_REGISTER_COMPONENT(BarrierRotateTransition)

namespace {
constexpr float kStopSeconds = 1.0f;
}

void BarrierRotateTransition::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    VisitShared(v);
    FIELD(v, _speed);
    FIELD(v, _direction);
    FIELD(v, _axis);
}

void BarrierRotateTransition::OnDestroy() {
    world().tweens().Kill(this);
}

void BarrierRotateTransition::Launch() {
    if (Launched())
        return;
    MarkLaunched();
    // A copy, so Stop() can run the speed down without losing the configured _speed.
    _curentSpeed = _speed;
}

void BarrierRotateTransition::FixedUpdate() {
    if (_curentSpeed == 0.0f)
        return;
    const float sign = _direction == RotationDirection::Inverse ? -1.0f : 1.0f;
    // The axis number selects the case in AxisVector(), so both must keep the same numbering.
    // Speed 2, Inverse and axis x give (-2, 0, 0) degrees.
    const glm::vec3 euler = AxisVector(static_cast<int>(_axis)) * sign * _curentSpeed;
    const glm::quat step(glm::radians(euler));
    // Multiplying on the right turns about the target's own axes, not its parent's.
    RotateTargetTo(Target().localRotation() * step);
}

void BarrierRotateTransition::Stop() {
    if (_stoped)
        return;
    _stoped = true;
    engine::Ref<BarrierRotateTransition> self(this);
    world()
        .tweens()
        .To([self] { return self ? self->_curentSpeed : 0.0f; },
            [self](float s) {
                if (self)
                    self->_curentSpeed = s;
            },
            0.0f, kStopSeconds)
        .SetTarget(this);
}

}  // namespace Orlath::BarrierTransitions
