#pragma once

#include "game/controls/InputController.h"
#include "game/phases/main/UIButtonSwitchPanel.h"

namespace Orlath::UI::Elements {

// A switch button fired by a release anywhere on the screen: every pointer release runs the
// button widget's click listeners. Its object is shown exactly while it is interactable.
class UIButtonSwitchPanelScreenTap final : public UIButtonSwitchPanel {
    RAGMERGE_TYPE(UIButtonSwitchPanelScreenTap)
public:
    void Awake() override;
    // Subscribes here when the input controller did not exist yet at creation.
    void Start() override;

    bool Interactable() const override;
    // Only a changed value on an unlocked button: shows or hides the object to match, then
    // the base behaviour.
    void SetInteractable(bool value) override;
    // Acts only while interactable.
    void Click() override;

private:
    void OnPointerUp();
    void Subscribe();

    engine::ScopedConnection pointerUp_;
};

}  // namespace Orlath::UI::Elements
