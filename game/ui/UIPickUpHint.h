#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}
class Character;
class UIStartPanel;

// "HOLD TO PICK UP" over the finger that moved off a fighter before it lifted: the drag did
// nothing, and this says why. Pops in where the finger pressed, stays a moment, fades; a
// pick-up hides it at once.
class UIPickUpHint final : public engine::Behaviour {
    RAGMERGE_TYPE(UIPickUpHint)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    bool IsShown() const { return shownFor_ >= 0.0f; }
    void Show(glm::vec2 pressedAt);
    void Hide();

    engine::Ref<UIStartPanel> panel;
    engine::Ref<engine::CanvasGroup> group;
    // Canvas units above the finger, so the finger does not cover the words.
    float raise = 170.0f;
    float holdSeconds = 1.4f;
    float fadeSeconds = 0.3f;

private:
    void OnPickUp(Character*) { Hide(); }

    engine::Ref<UIStartPanel> subscribed_;
    float shownFor_ = -1.0f;
};
