#pragma once

#include <vector>

#include "engine/math/Ease.h"
#include "engine/tween/Sequence.h"
#include "game/props/BarrierTransition.h"

namespace Orlath::BarrierTransitions {

// A barrier that slides back and forth for ever between two points, resting at each end.
class BarrierMoveTransition final : public BarrierTransition {
    RAGMERGE_TYPE(BarrierMoveTransition)
public:
    bool _startOnLeftSide = false;
    float _transitDurationTo = 1.0f;
    float _transitDurationFrom = 1.0f;
    float _pauseDurationStart = 0.0f;
    float _pauseDurationEnd = 0.0f;
    engine::Ref<engine::Transform> _leftPoint;
    engine::Ref<engine::Transform> _rightPoint;
    engine::Ease _easeToLeft = engine::Ease::OutBack;
    engine::Ease _easeToRight = engine::Ease::OutBack;

    // World positions of the two points, taken on the first frame.
    glm::vec3 _leftPosition{0.0f};
    glm::vec3 _rightPosition{0.0f};

    void Fields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

    void Launch() override;
    // Ends the pending rests; a move under way still completes (and starts its rest).
    void Stop();

private:
    void BeforeStart() override;
    void Transition(bool isLeftSide);
    void Rest(bool nextIsLeftSide);

    std::vector<engine::Sequence> rests_;
};

}  // namespace Orlath::BarrierTransitions
