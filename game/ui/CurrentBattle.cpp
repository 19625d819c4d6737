#include "game/ui/CurrentBattle.h"

#include "game/battlefield/CharacterListAsset.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/LevelMaster.h"

BattleMaster* CurrentBattleMaster() {
    LevelManager* levels = LevelManager::Default();
    engine::GameObject* root = levels ? levels->CurrentLevelRoot() : nullptr;
    return root ? root->GetComponentInChildren<BattleMaster>() : nullptr;
}

BattlefieldArea* CurrentPlayerArea() {
    LevelManager* levels = LevelManager::Default();
    engine::GameObject* root = levels ? levels->CurrentLevelRoot() : nullptr;
    LevelMaster* master = root ? root->GetComponentInChildren<LevelMaster>() : nullptr;
    return master ? master->PlayerBattlefield() : nullptr;
}

int MoneyValueOf(const Character& character) {
    GameData* data = GameData::Default();
    if (data == nullptr || !data->characterList)
        return 0;
    return data->characterList->GetMoneyForCharacter(character.specifier);
}
