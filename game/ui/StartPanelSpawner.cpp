#include "game/ui/StartPanelSpawner.h"

#include "engine/core/Fields.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/core/LevelManager.h"
#include "game/flow/LevelMaster.h"

RAGMERGE_REGISTER_COMPONENT(StartPanelSpawner)

void StartPanelSpawner::Fields(engine::FieldVisitor& v) {
    FIELD(v, character);
    FIELD(v, count);
}

void StartPanelSpawner::Start() {
    LevelManager* levels = LevelManager::Default();
    engine::GameObject* root = levels ? levels->CurrentLevelRoot() : nullptr;
    LevelMaster* master = root ? root->GetComponentInChildren<LevelMaster>() : nullptr;
    area = master ? master->PlayerBattlefield() : nullptr;
}

void StartPanelSpawner::Spawn() {
    if (!area)
        return;
    for (int i = 0; i < count; ++i) area->SpawnCharacter(character.Get());
}
