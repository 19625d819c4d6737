#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UIButton;

// Plays its pack whenever the button on its object clicks.
class UIButtonSound final : public engine::Behaviour {
    RAGMERGE_TYPE(UIButtonSound)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<UIButton> button;
    std::string sound = "UIClick";

private:
    void OnClickAction();
};
