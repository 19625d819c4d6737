#include "game/sound/UIButtonSound.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/SoundHolder.h"
#include "game/core/UIButton.h"

RAGMERGE_REGISTER_COMPONENT(UIButtonSound)

void UIButtonSound::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, sound);
}

void UIButtonSound::Awake() {
    button = GetComponent<UIButton>();
    if (button)
        button->OnClickAction.Add(this, &UIButtonSound::OnClickAction);
}

void UIButtonSound::OnDestroy() {
    if (button)
        button->OnClickAction.Remove(this, &UIButtonSound::OnClickAction);
}

void UIButtonSound::OnClickAction() {
    if (SoundHolder* holder = SoundHolder::Default())
        holder->PlayFromSoundPack(sound, false);
}
