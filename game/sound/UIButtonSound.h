#pragma once

#include "engine/core/Event.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UIButton;

// Plays its pack whenever the button on its object clicks, and the denied pack when a tap on
// it was refused (the button was not interactable).
class UIButtonSound final : public engine::Behaviour {
    RAGMERGE_TYPE(UIButtonSound)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    engine::Ref<UIButton> button;
    std::string sound = "UIClick";
    std::string deniedSound = "UIDenied";

private:
    engine::ScopedConnections buttonEvents_;
    void OnClickAction();
    void OnBlockedClick();
};
