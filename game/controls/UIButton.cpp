/*
 * Links an engine button to the game's own click events. Awake finds the button and connects to
 * both of its click signals; methods that need the button do nothing when none was found.
 */
#include "game/controls/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

RAGMERGE_REGISTER_ABSTRACT(UIButton)

void UIButton::Awake() {
    button_ = GetComponentInChildren<engine::Button>(true);
    if (!button_) {
        engine::LogError("UIButton on '" + gameObject().name() +
                         "': no Button on its object or below it");
        return;
    }
    // Kept in a member so that ReplaceListener can cut this link alone; blocked taps are still
    // reported afterwards.
    ownListener_ = button_->onClick.Connect(this, &UIButton::OnButtonClick);
    blockedListener_ = button_->onBlockedClick.Connect(this, &UIButton::OnButtonBlockedClick);
}

bool UIButton::Interactable() const {
    return button_ && button_->interactable;
}

void UIButton::SetInteractable(bool value) {
    if (value == Interactable() || locked || !button_)
        return;
    button_->SetInteractable(value);
    OnInteractableChange.Invoke(value);
}

void UIButton::Click() {
    OnClickAction.Invoke();
}

engine::EventConnection UIButton::AddListener(std::function<void()> action) {
    if (!button_)
        return {};
    return button_->onClick.Add(std::move(action), this);
}

void UIButton::RemoveListener(engine::EventConnection connection) {
    if (button_)
        button_->onClick.Remove(connection);
}

engine::EventConnection UIButton::ReplaceListener(std::function<void()> action) {
    if (!button_)
        return {};
    // Drops only the listener from Awake: a second call adds its action beside the first one's.
    ownListener_.Disconnect();
    return AddListener(std::move(action));
}
