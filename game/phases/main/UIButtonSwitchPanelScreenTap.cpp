#include "game/phases/main/UIButtonSwitchPanelScreenTap.h"

#include "engine/core/GameObject.h"

namespace Orlath::UI::Elements {

RAGMERGE_REGISTER_COMPONENT(UIButtonSwitchPanelScreenTap)

void UIButtonSwitchPanelScreenTap::Awake() {
    UIButtonSwitchPanel::Awake();
    // Stays subscribed while inactive: releases still reach the listeners, Click() then does
    // nothing.
    Subscribe();
}

void UIButtonSwitchPanelScreenTap::Start() {
    if (!pointerUp_.connected())
        Subscribe();
}

void UIButtonSwitchPanelScreenTap::Subscribe() {
    if (InputController* input = InputController::Default())
        pointerUp_ = input->PointerUp.Connect(this, &UIButtonSwitchPanelScreenTap::OnPointerUp);
}

bool UIButtonSwitchPanelScreenTap::Interactable() const {
    return UIButtonSwitchPanel::Interactable();
}

void UIButtonSwitchPanelScreenTap::SetInteractable(bool value) {
    if (value == Interactable() || locked)
        return;
    gameObject().SetActive(value);
    UIButtonSwitchPanel::SetInteractable(value);
}

void UIButtonSwitchPanelScreenTap::Click() {
    // The widget's own flag, and its object shown: releases keep arriving while it is hidden.
    engine::Button* widget = button();
    if (widget == nullptr || !widget->IsInteractable())
        return;
    UIButtonSwitchPanel::Click();
}

void UIButtonSwitchPanelScreenTap::OnPointerUp() {
    if (engine::Button* widget = button())
        widget->onClick.Invoke();
}

}  // namespace Orlath::UI::Elements
