/*
 * Restarts a scale tween on every enable and can queue a sideways shake behind it. Both carry this
 * component as their target, so one Kill(this) ends them together, before a new start and on
 * disable. OnDisable also sets the scale back to 1, so an interrupted pop does not leave the
 * element small.
 */
#include "game/ui/UIPopIn.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SideShake.h"

RAGMERGE_REGISTER_COMPONENT(UIPopIn)

namespace {
constexpr int kShakeMoves = 7;
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeWidth = 24.0f;
}  // namespace

void UIPopIn::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, delay);
    FIELD(v, duration);
    FIELD(v, shake);
    FIELD(v, ignoreTimeScale);
}

void UIPopIn::OnEnable() {
    engine::TweenManager& tweens = world().tweens();
    const engine::UpdateType clock =
        ignoreTimeScale ? engine::UpdateType::Unscaled : engine::UpdateType::Normal;
    tweens.Kill(this);
    // Set at once, because the element would otherwise be seen at its old size while the tween
    // waits out its delay.
    transform().SetLocalScale(glm::vec3(0.0f));
    engine::Ref<UIPopIn> self(this);
    tweens
        .To([self] { return self ? self->transform().localScale() : glm::vec3(1.0f); },
            [self](glm::vec3 s) {
                if (self)
                    self->transform().SetLocalScale(s);
            },
            glm::vec3(1.0f), duration)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(delay)
        .SetUpdate(clock)
        .SetTarget(this);
    auto* rect = GetComponent<engine::RectTransform>();
    if (!shake || rect == nullptr)
        return;
    engine::Sequence shaking =
        BuildSideShake(tweens, *rect, kShakeWidth, kShakeMoves, kShakeSeconds);
    // The shake waits for the pop to finish: a delay of 0.2 and a duration of 0.35 start it at
    // 0.55 seconds, counted on the same clock.
    shaking.SetDelay(delay + duration).SetUpdate(clock).SetTarget(this);
}

void UIPopIn::OnDisable() {
    world().tweens().Kill(this);
    transform().SetLocalScale(glm::vec3(1.0f));
}
