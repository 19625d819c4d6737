#pragma once

#include "engine/core/Ref.h"
#include "game/controls/UIButton.h"

class UISoundSettings;

// Opens (or, with open false, closes) the sound settings panel.
class UISettingsButton final : public UIButton {
    RAGMERGE_TYPE(UISettingsButton)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Click() override;

    engine::Ref<UISoundSettings> settings;
    bool open = true;
};
