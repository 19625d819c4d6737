/*
 * Swings the target out and back without end. Each Swing() starts a tween whose updates do the
 * turning, flips _moveTo, and schedules the next Swing() for after the rest. OnDestroy() kills
 * both through their shared target tag.
 */
#include "game/props/BarrierSwingTransition.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/EaseField.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/props/BarrierAxis.h"

RAGMERGE_ENUM(Orlath::BarrierTransitions::BarrierSwingTransition::RotationAxis, {"y", 0}, {"x", 1},
              {"z", 2})

namespace Orlath::BarrierTransitions {

RAGMERGE_REGISTER_COMPONENT(BarrierSwingTransition)

void BarrierSwingTransition::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    VisitShared(v);
    FIELD(v, _axis);
    FIELD(v, _angle);
    FIELD(v, _durationTo);
    FIELD(v, _durationFrom);
    FIELD(v, _pauseStart);
    FIELD(v, _pauseEnd);
    FIELD(v, _easeTo);
    FIELD(v, _easeFrom);
}

void BarrierSwingTransition::OnDestroy() {
    world().tweens().Kill(this);
}

void BarrierSwingTransition::Launch() {
    if (Launched())
        return;
    MarkLaunched();
    Swing();
}

void BarrierSwingTransition::Swing() {
    const bool outward = _moveTo;
    const float duration = outward ? _durationTo : _durationFrom;
    const float rest = outward ? _pauseEnd : _pauseStart;
    const engine::Ease ease = outward ? _easeTo : _easeFrom;
    // With an angle of 90, a duration of 1 s and a step of 0.02 s, each update turns 90 / 1 * 0.02
    // = 1.8 degrees. A zero duration puts the whole angle into one update.
    const float step = world().time().fixedDeltaTime;
    // The tween only paces the swing: every physics update turns by the same step, and the last
    // one by what is left, so the swing's total is `_angle` however the updates fall.
    const float degrees = duration > 0.0f ? _angle / duration * step : _angle;
    const glm::vec3 axis = AxisVector(static_cast<int>(_axis)) * (outward ? 1.0f : -1.0f);
    engine::Ref<BarrierSwingTransition> self(this);
    // Held on the heap because the lambdas outlive this call, and the count of degrees turned must
    // carry over between updates.
    auto turned = std::make_shared<float>(0.0f);
    auto pace = std::make_shared<float>(0.0f);
    // Progress is counted in magnitudes so the cap also works for a negative angle; the sign is
    // put back when the rotation is built.
    const float total = std::abs(_angle);
    const float sign = _angle < 0.0f ? -1.0f : 1.0f;
    world()
        .tweens()
        .To([pace] { return *pace; },
            [self, pace, turned, axis, degrees, total, sign](float v) {
                *pace = v;
                // With 2.7 degrees per update and 89.1 of 90 already turned, this gives min(2.7,
                // 0.9) = 0.9, and zero from then on.
                const float turn = std::min(std::abs(degrees), total - *turned);
                if (!self || turn <= 0.0f)
                    return;
                *turned += turn;
                const glm::quat q(glm::radians(axis * (sign * turn)));
                self->RotateTargetTo(self->Target().localRotation() * q);
            },
            1.0f, duration)
        .SetEase(ease)
        .SetUpdate(engine::UpdateType::Fixed)
        .SetTarget(this);
    // Safe for the swing just started, whose lambda holds its own copy of the axis; the next
    // Swing() reads the new value.
    _moveTo = !_moveTo;
    // Timed from the start of this swing, not from the tween's completion: a duration of 1 s and a
    // rest of 0.5 s start the next one after 1.5 s.
    world()
        .tweens()
        .DelayedCall(duration + rest,
                     [self] {
                         if (self)
                             self->Swing();
                     })
        .SetTarget(this);
}

}  // namespace Orlath::BarrierTransitions
