#pragma once

#include "game/props/BarrierTransition.h"

namespace Orlath::BarrierTransitions {

// A barrier that spins about one of its local axes by a fixed angle every physics step.
class BarrierRotateTransition final : public BarrierTransition {
    RAGMERGE_TYPE(BarrierRotateTransition)
public:
    enum class RotationDirection { Normal = 0, Inverse = 1 };
    enum class RotationAxis { y = 0, x = 1, z = 2 };

    // Degrees per physics step: a shorter step turns it faster.
    float _speed = 1.0f;
    RotationDirection _direction = RotationDirection::Normal;
    RotationAxis _axis = RotationAxis::y;

    bool _stoped = false;
    float _curentSpeed = 0.0f;

    void Fields(engine::FieldVisitor& v) override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void Launch() override;
    // Runs the barrier down to a halt over one second; only the first call counts.
    void Stop();
};

}  // namespace Orlath::BarrierTransitions
