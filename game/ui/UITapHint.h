#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}
class UIStartPanel;

// The start screen's nudge to begin the battle ("TAP TO FIGHT"): fades in and pulses once a
// fighter stands on the board, the start control is interactable and nobody has touched the
// screen for idleSeconds; any touch, a change of phase or a start control that stops being
// interactable (a tutorial locks it) hides it at once and starts the wait again.
class UITapHint final : public engine::Behaviour {
    RAGMERGE_TYPE(UITapHint)
public:
    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool IsShown() const { return shown_; }

    engine::Ref<UIStartPanel> panel;
    engine::Ref<engine::CanvasGroup> group;
    float idleSeconds = 3.5f;
    float fadeSeconds = 0.25f;
    float pulseScale = 1.08f;
    // One full swell and back.
    float pulseSeconds = 1.2f;

private:
    bool Wanted() const;
    void Hide();
    void PlaceBelowTheBoard();

    bool shown_ = false;
    float idleSince_ = 0.0f;
    float shownFor_ = 0.0f;
};
