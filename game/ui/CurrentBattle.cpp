#include "game/ui/CurrentBattle.h"

#include "game/battlefield/CharacterListAsset.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/flow/BattleMaster.h"

BattleMaster* CurrentBattleMaster() {
    LevelManager* levels = LevelManager::Default();
    engine::GameObject* root = levels ? levels->CurrentLevelRoot() : nullptr;
    return root ? root->GetComponentInChildren<BattleMaster>() : nullptr;
}

int MoneyValueOf(const Character& character) {
    GameData* data = GameData::Default();
    if (data == nullptr || !data->characterList)
        return 0;
    return data->characterList->GetMoneyForCharacter(character.specifier);
}
