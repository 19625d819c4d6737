/*
 * Slides the target between two recorded positions in an endless loop. Transition() runs one move
 * as a tween, its completion calls Rest(), and Rest() schedules the next Transition() towards the
 * other side. Moves and rests are both tagged with this component, which is how OnDestroy() ends
 * them together.
 */
#include "game/props/BarrierMoveTransition.h"

#include "engine/core/EaseField.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace Orlath::BarrierTransitions {

RAGMERGE_REGISTER_COMPONENT(BarrierMoveTransition)

void BarrierMoveTransition::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    VisitShared(v);
    FIELD(v, _startOnLeftSide);
    FIELD(v, _transitDurationTo);
    FIELD(v, _transitDurationFrom);
    FIELD(v, _pauseDurationStart);
    FIELD(v, _pauseDurationEnd);
    FIELD(v, _leftPoint);
    FIELD(v, _rightPoint);
    FIELD(v, _easeToLeft);
    FIELD(v, _easeToRight);
}

void BarrierMoveTransition::BeforeStart() {
    // An unset point falls back to where the target stands now. Both ends are read once, so points
    // that move later, for example as children of the target, do not shift the path.
    const glm::vec3 here = Target().position();
    _leftPosition = _leftPoint ? _leftPoint->position() : here;
    _rightPosition = _rightPoint ? _rightPoint->position() : here;
}

void BarrierMoveTransition::OnDestroy() {
    world().tweens().Kill(this);
}

void BarrierMoveTransition::Launch() {
    if (Launched())
        return;
    MarkLaunched();
    // The flag names the first destination. When false, the barrier goes right over
    // _transitDurationTo, rests for _pauseDurationStart, goes left over _transitDurationFrom, then
    // rests for _pauseDurationEnd.
    Transition(_startOnLeftSide);
}

void BarrierMoveTransition::Transition(bool isLeftSide) {
    const glm::vec3 end = isLeftSide ? _leftPosition : _rightPosition;
    const float duration = isLeftSide ? _transitDurationFrom : _transitDurationTo;
    engine::Ref<BarrierMoveTransition> self(this);
    // Stepped with the physics, so a kinematic wall gets one target pose per step.
    world()
        .tweens()
        .To([self] { return self ? self->Target().position() : glm::vec3(0.0f); },
            [self](glm::vec3 p) {
                if (self)
                    self->MoveTargetTo(p);
            },
            end, duration)
        .SetEase(isLeftSide ? _easeToLeft : _easeToRight)
        .SetUpdate(engine::UpdateType::Fixed)
        .SetTarget(this)
        .OnComplete([self, isLeftSide] {
            if (self)
                self->Rest(!isLeftSide);
        });
}

void BarrierMoveTransition::Rest(bool nextIsLeftSide) {
    const float pause = nextIsLeftSide ? _pauseDurationStart : _pauseDurationEnd;
    engine::Ref<BarrierMoveTransition> self(this);
    // Each move adds a rest, so finished ones are dropped here to keep the list from growing for
    // as long as the barrier runs.
    std::erase_if(rests_, [](const engine::Sequence& s) { return !s.IsActive(); });
    rests_.push_back(world().tweens().DelayedCall(pause, [self, nextIsLeftSide] {
        if (self)
            self->Transition(nextIsLeftSide);
    }));
    rests_.back().SetTarget(this);
}

void BarrierMoveTransition::Stop() {
    // The launched mark stays set, so a barrier stopped during a rest stays put and a later
    // Launch() does nothing.
    for (engine::Sequence& rest : rests_) rest.Kill();
    rests_.clear();
}

}  // namespace Orlath::BarrierTransitions
