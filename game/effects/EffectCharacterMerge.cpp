/*
 * Listens to the battle mover on its own object and, for each completed merge, passes the
 * resulting fighter and the configured values to the shared feedback. The cell in the event is not
 * used.
 */
#include "game/effects/EffectCharacterMerge.h"

#include "engine/core/EaseField.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/effects/EffectCharacterFeedback.h"

RAGMERGE_REGISTER_COMPONENT(EffectCharacterMerge)

void EffectCharacterMerge::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, effectTemplate);
    FIELD(v, startScale);
    FIELD(v, duration);
    FIELD(v, ease);
}

void EffectCharacterMerge::Awake() {
    // Replaces whatever the reference held before. Without a battle mover nothing is connected and
    // the component stays idle.
    battleMover = GetComponent<BattleMover>();
    if (battleMover)
        merged_ =
            battleMover->OnMergeComplete.Connect(this, &EffectCharacterMerge::OnCharacterMerge);
}

void EffectCharacterMerge::OnCharacterMerge(Character* character, BattlefieldCell*) {
    if (character != nullptr)
        EffectCharacterFeedback::Play(world(), *character, effectTemplate.Get(), startScale,
                                      duration, ease);
}
