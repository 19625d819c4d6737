/*
 * Looks the placed level's masters up afresh on each call, searching from the level manager's
 * current root, and reaches the player's battlefield through the level master; a missing link on
 * the way gives null.
 */
#include "game/flow/CurrentLevel.h"

#include "game/core/LevelManager.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/LevelMaster.h"

LevelMaster* CurrentLevelMaster() {
    LevelManager* levels = LevelManager::Default();
    engine::GameObject* root = levels ? levels->CurrentLevelRoot() : nullptr;
    return root ? root->GetComponentInChildren<LevelMaster>() : nullptr;
}

BattleMaster* CurrentBattleMaster() {
    LevelManager* levels = LevelManager::Default();
    engine::GameObject* root = levels ? levels->CurrentLevelRoot() : nullptr;
    return root ? root->GetComponentInChildren<BattleMaster>() : nullptr;
}

BattlefieldArea* CurrentPlayerArea() {
    LevelMaster* master = CurrentLevelMaster();
    return master ? master->PlayerBattlefield() : nullptr;
}
