/*
 * Plays a sound on a character's first entry, using `ignore` as the list of those already handled.
 */
#include "game/props/TriggerScream.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "game/characters/Character.h"
#include "game/soundbank/SoundHolder.h"

RAGMERGE_REGISTER_COMPONENT(TriggerScream)

void TriggerScream::Fields(engine::FieldVisitor& v) {
    TriggerForCharacter::Fields(v);
    FIELD(v, sound);
}

void TriggerScream::CharacterEnter(Character& character) {
    const bool heard =
        std::any_of(ignore.begin(), ignore.end(),
                    [&](const engine::Ref<Character>& c) { return c.Get() == &character; });
    // Returning before the base call means a repeat entry does not raise OnCharacterAction either.
    if (heard)
        return;
    TriggerForCharacter::CharacterEnter(character);
    if (SoundHolder* sounds = SoundHolder::Default())
        sounds->PlayFromSoundPack(sound, false);
    ++screams_;
    ignore.emplace_back(&character);
}
