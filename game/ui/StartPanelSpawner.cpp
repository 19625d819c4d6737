/*
 * Looks up the player's board once in Start, and on each Spawn asks it for `count` fighters of the
 * chosen kind; without a board nothing happens.
 */
#include "game/ui/StartPanelSpawner.h"

#include "engine/core/Fields.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/flow/CurrentLevel.h"

RAGMERGE_REGISTER_COMPONENT(StartPanelSpawner)

void StartPanelSpawner::Fields(engine::FieldVisitor& v) {
    FIELD(v, character);
    FIELD(v, count);
}

void StartPanelSpawner::Start() {
    area = CurrentPlayerArea();
}

void StartPanelSpawner::Spawn() {
    if (!area)
        return;
    for (int i = 0; i < count; ++i) area->SpawnCharacter(character.Get());
}
