/*
 * Connects the button's two events to two packs, one for an accepted click and one for a refused
 * one. Awake finds the button on the same object and does nothing without one.
 */
#include "game/sound/UIButtonSound.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/controls/UIButton.h"
#include "game/soundbank/SoundHolder.h"

RAGMERGE_REGISTER_COMPONENT(UIButtonSound)

void UIButtonSound::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, sound);
    FIELD(v, deniedSound);
}

void UIButtonSound::Awake() {
    button = GetComponent<UIButton>();
    if (!button)
        return;
    buttonEvents_ += button->OnClickAction.Connect(this, &UIButtonSound::OnClickAction);
    buttonEvents_ += button->OnBlockedClick.Connect(this, &UIButtonSound::OnBlockedClick);
}

void UIButtonSound::OnClickAction() {
    if (SoundHolder* holder = SoundHolder::Default())
        holder->PlayFromSoundPack(sound, false);
}

void UIButtonSound::OnBlockedClick() {
    // An empty denied name makes refused taps silent while normal clicks keep their sound.
    if (SoundHolder* holder = SoundHolder::Default(); holder != nullptr && !deniedSound.empty())
        holder->PlayFromSoundPack(deniedSound, false);
}
