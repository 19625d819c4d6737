/*
 * Moves a transform to the pointer each frame and replays a short scale animation whenever a press
 * begins. Awake decides from the game data whether the object is active at all, and missing data
 * counts as disabled. Pop replaces the sequence in _anim, so quick presses restart the animation
 * instead of stacking.
 */
#include "game/ui/UICursor.h"

#include <glm/vec3.hpp>

#include "engine/core/EaseField.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameData.h"

RAGMERGE_REGISTER_COMPONENT(UICursor)

void UICursor::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, cursor);
    FIELD_RANGE(v, time, 0.0f, 60.0f);
    FIELD(v, ease);
}

void UICursor::Awake() {
    const GameData* data = GameData::Default();
    gameObject().SetActive(data != nullptr && data->enableCursor);
}

void UICursor::OnDestroy() {
    _anim.Kill(false);
}

void UICursor::LateUpdate() {
    if (!cursor)
        return;
    const auto& input = world().GetSystem<engine::InputDriver>();
    const glm::vec2 screen = input.Position();
    if (auto* rect = cursor->gameObject().GetComponent<engine::RectTransform>())
        rect->SetScreenPosition(screen);
    else
        cursor->SetPosition(glm::vec3(screen, 0.0f));
    if (input.PressedThisFrame())
        Pop();
}

void UICursor::Pop() {
    _anim.Kill(false);
    engine::TweenManager& tweens = world().tweens();
    engine::Ref<engine::Transform> scaled(cursor.Get());
    engine::Ref<UICursor> self(this);
    // The second tween reads this as its starting value; a 1 left over from the last pop would
    // leave it nothing to animate.
    pop_ = 0.0f;
    auto setScale = [scaled](glm::vec3 s) {
        if (scaled)
            scaled->SetLocalScale(s);
    };
    _anim = tweens.CreateSequence();
    // A step of zero length that sets the scale to 0 outright before the second step takes over.
    _anim.Append(tweens.To([scaled] { return scaled ? scaled->localScale() : glm::vec3(1.0f); },
                           setScale, glm::vec3(0.0f), 0.0f));
    _anim.Append(tweens
                     .To([self] { return self ? self->pop_ : 1.0f; },
                         [self, setScale](float v) {
                             if (!self)
                                 return;
                             self->pop_ = v;
                             // Maps 0 to 1 onto half to full size, so 0.5 gives 0.75; an ease that
                             // overshoots 1 takes the cursor briefly past full size.
                             setScale(glm::vec3(0.5f + 0.5f * v));
                         },
                         1.0f, time)
                     .SetEase(ease));
}
