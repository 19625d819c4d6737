/*
 * Narrows trigger entries to characters: Execute() looks for a Character from the collider
 * upwards, and CharacterEnter() raises OnCharacterAction for it.
 */
#include "game/props/TriggerForCharacter.h"

#include "engine/core/GameObject.h"
#include "game/characters/Character.h"

RAGMERGE_REGISTER_COMPONENT(TriggerForCharacter)

void TriggerForCharacter::Execute(engine::Collider& other) {
    if (Character* character = other.gameObject().GetComponentInParent<Character>(true))
        CharacterEnter(*character);
}

void TriggerForCharacter::CharacterEnter(Character& character) {
    OnCharacterAction.Invoke(character);
}
