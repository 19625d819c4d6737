#pragma once

#include "engine/math/Ease.h"
#include "game/props/BarrierTransition.h"

namespace Orlath::BarrierTransitions {

// A barrier that swings through `_angle` degrees about a local axis and back, resting after
// each swing. A swing turns at the constant rate `_angle` / duration, so its total angle never
// depends on how long it takes.
class BarrierSwingTransition final : public BarrierTransition {
    RAGMERGE_TYPE(BarrierSwingTransition)
public:
    enum class RotationAxis { y = 0, x = 1, z = 2 };

    RotationAxis _axis = RotationAxis::y;
    float _angle = 90.0f;
    float _durationTo = 1.0f;
    float _durationFrom = 1.0f;
    float _pauseStart = 0.0f;
    float _pauseEnd = 0.0f;
    engine::Ease _easeTo = engine::Ease::Linear;
    engine::Ease _easeFrom = engine::Ease::Linear;

    bool _moveTo = true;

    void Fields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

    void Launch() override;

private:
    void Swing();
};

}  // namespace Orlath::BarrierTransitions
