#include "game/sound/UISettingsButton.h"

#include "engine/core/Fields.h"
#include "game/sound/UISoundSettings.h"

RAGMERGE_REGISTER_COMPONENT(UISettingsButton)

void UISettingsButton::Fields(engine::FieldVisitor& v) {
    UIButton::Fields(v);
    FIELD(v, settings);
    FIELD(v, open);
}

void UISettingsButton::Click() {
    // The click sound first: the button may hide itself.
    UIButton::Click();
    if (settings)
        settings->SetOpen(open);
}
