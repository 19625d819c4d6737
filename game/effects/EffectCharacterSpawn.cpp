/*
 * Listens to the battlefield area on its own object and, for each spawn, passes the new fighter
 * and the configured values to the shared feedback.
 */
#include "game/effects/EffectCharacterSpawn.h"

#include "engine/core/EaseField.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/effects/EffectCharacterFeedback.h"

RAGMERGE_REGISTER_COMPONENT(EffectCharacterSpawn)

void EffectCharacterSpawn::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, effectTemplate);
    FIELD(v, startScale);
    FIELD(v, duration);
    FIELD(v, ease);
}

void EffectCharacterSpawn::Awake() {
    // Replaces whatever the reference held before. Without an area nothing is connected and the
    // component stays idle.
    area = GetComponent<BattlefieldArea>();
    if (area)
        spawned_ = area->OnSpawn.Connect(this, &EffectCharacterSpawn::OnCharacterSpawn);
}

void EffectCharacterSpawn::OnCharacterSpawn(Character* character) {
    if (character != nullptr)
        EffectCharacterFeedback::Play(world(), *character, effectTemplate.Get(), startScale,
                                      duration, ease);
}
