#include "game/ui/UIPopIn.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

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
    engine::Ref<engine::RectTransform> moved(rect);
    const glm::vec2 home = rect->anchoredPosition;
    engine::Sequence shaking = tweens.CreateSequence();
    for (int i = 0; i < kShakeMoves; ++i) {
        const float side =
            (i % 2 == 0 ? 1.0f : -1.0f) * kShakeWidth * (1.0f - i / float(kShakeMoves));
        const glm::vec2 to = i + 1 == kShakeMoves ? home : home + glm::vec2(side, 0.0f);
        shaking.Append(tweens.To([moved, home] { return moved ? moved->anchoredPosition : home; },
                                 [moved](glm::vec2 p) {
                                     if (moved)
                                         moved->SetAnchoredPosition(p);
                                 },
                                 to, kShakeSeconds / kShakeMoves));
    }
    shaking.SetDelay(delay + duration).SetUpdate(clock).SetTarget(this);
}

void UIPopIn::OnDisable() {
    world().tweens().Kill(this);
    transform().SetLocalScale(glm::vec3(1.0f));
}
