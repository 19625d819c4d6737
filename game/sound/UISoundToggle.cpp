/*
 * Flips one stored choice per click and shows the result. The setting field selects which store
 * class IsOn reads and Click writes, and Refresh draws what IsOn reports, so a click must write
 * before it refreshes.
 */
#include "game/sound/UISoundToggle.h"

#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/settings/ScreenShakeSetting.h"
#include "game/settings/SoundSettings.h"
#include "game/settings/VibrationSetting.h"

RAGMERGE_REGISTER_COMPONENT(UISoundToggle)

void UISoundToggle::Fields(engine::FieldVisitor& v) {
    UIButton::Fields(v);
    FIELD(v, setting);
    FIELD(v, title);
    FIELD(v, label);
    FIELD(v, image);
    FIELD(v, onColor);
    FIELD(v, offColor);
}

void UISoundToggle::OnEnable() {
    UIButton::OnEnable();
    // The choice may have changed while this object was inactive, so the label and colour are read
    // afresh.
    Refresh();
}

// Sound and music use the stored values, not the session mute: in a muted run with music stored
// on, this shows ON and a click stores off.
bool UISoundToggle::IsOn() const {
    switch (setting) {
        case Setting::Music:
            return SoundSettings::StoredMusicOn();
        case Setting::ScreenShake:
            return ScreenShakeSetting::On();
        case Setting::Vibration:
            return VibrationSetting::On();
        case Setting::Effects:
            break;
    }
    return SoundSettings::StoredEffectsOn();
}

void UISoundToggle::Click() {
    const bool on = !IsOn();
    switch (setting) {
        case Setting::Music:
            SoundSettings::SetMusicOn(on);
            break;
        case Setting::ScreenShake:
            ScreenShakeSetting::SetOn(on);
            break;
        case Setting::Vibration:
            // Stored before Buzz, which checks the setting itself; switching off therefore gives
            // no buzz.
            VibrationSetting::SetOn(on);
            // Switched on, it answers with a buzz, as sound answers with a click.
            VibrationSetting::Buzz(30);
            break;
        case Setting::Effects:
            SoundSettings::SetEffectsOn(on);
            break;
    }
    Refresh();
    // After the change: switching effects on is heard, switching them off is not.
    UIButton::Click();
}

void UISoundToggle::Refresh() {
    const bool on = IsOn();
    // The label and image are each optional. The title \"SOUND\" becomes \"SOUND  ON\" or \"SOUND
    // OFF\".
    if (label)
        label->SetText(title + (on ? "  ON" : "  OFF"));
    if (image)
        image->SetColor(on ? onColor : offColor);
}
