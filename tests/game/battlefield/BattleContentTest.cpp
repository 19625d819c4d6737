#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattleTestSupport.h"
#include "game/battlefield/CharacterSpawner.h"
#include "game/characters/ActiveRagdollCharacter.h"
#include "game/combat/ActiveRagdollAIController.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/LevelMaster.h"

namespace {

// The authored catalogue, recipes and battle levels, as the game loads them.
class BattleContentTest : public battle_test::BattleTest {
protected:
    BattleContentTest() {
        world().GetSystem<engine::PhysicsWorld>();  // the game's layer names
        data->characterList = world().assets().LoadAs<CharacterListAsset>("data/characters.json");
        data->mergeRecipeList = world().assets().LoadAs<RecipeListAsset>("data/recipes.json");
    }

    LevelMaster* Place(const std::string& path) {
        engine::GameObject& levelTemplate = world().assets().LoadPrefab(path);
        engine::GameObject* placed = world().Instantiate(levelTemplate);
        return placed->GetComponent<LevelMaster>();
    }
};

TEST_F(BattleContentTest, EveryKindMergesUpTheLadderAndIsWorthMoreTheHigherItIs) {
    const CharacterListAsset* list = data->characterList.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->characters.size(), 3u);
    const char* ladder[] = {"rookie", "veteran", "champion"};
    int previousWorth = 0;
    for (int i = 0; i < 3; ++i) {
        Character* kind = list->characters[i].character.Get();
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->specifier, ladder[i]);
        EXPECT_NE(kind->GetComponent<ActiveRagdollAIController>(), nullptr);
        const int worth = list->GetMoneyForCharacter(kind->specifier);
        EXPECT_GT(worth, previousWorth);
        previousWorth = worth;
        Character* result = nullptr;
        EXPECT_EQ(data->mergeRecipeList->TryFindReceptResult(*kind, result), i < 2);
        if (i < 2)
            EXPECT_EQ(result->specifier, ladder[i + 1]);
    }
}

TEST_F(BattleContentTest, BattleLevelsHoldAPlayerBoardAndAFilledEnemyBoard) {
    for (const char* path : {"levels/level_battle_01.json", "levels/level_battle_02.json",
                             "levels/level_battle_03.json"}) {
        SCOPED_TRACE(path);
        LevelMaster* level = Place(path);
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->BattleMaster(), nullptr);
        ASSERT_EQ(level->BattleMaster()->GetBattlefieldCount(), 2);
        BattlefieldArea* player = level->PlayerBattlefield();
        BattlefieldArea* enemy = level->GetBattlefield(1);
        ASSERT_NE(level->BattleMover(), nullptr);
        EXPECT_EQ(level->BattleMover()->area.Get(), player);
        EXPECT_NE(level->BattleMover()->selectIndicator.Get(), nullptr);
        EXPECT_EQ(player->CellCount(), 6);
        EXPECT_EQ(player->CharactersCount(), 0);
        EXPECT_EQ(player->Team(), TeamEnum::team0);
        EXPECT_EQ(enemy->Team(), TeamEnum::team1);
        std::vector<CharacterSpawner*> markers;
        enemy->GetComponentsInChildren(markers);
        EXPECT_EQ(enemy->CharactersCount(), static_cast<int>(markers.size()));
        EXPECT_GT(enemy->CharactersCount(), 0);
        // Both boards lie apart and face each other.
        EXPECT_GT(enemy->GetCell(0)->position.z, player->GetCell(0)->position.z + 3.0f);
        world().DestroyImmediate(&level->gameObject());
    }
}

// Short in game time: two ragdoll fighters face each other and shoot until one falls.
TEST_F(BattleContentTest, AHitscanDuelEndsTheBattle) {
    LevelMaster* level = Place("levels/level_battle_01.json");
    BattlefieldArea* player = level->PlayerBattlefield();
    Character* fighter = nullptr;
    ASSERT_TRUE(data->characterList->TrySpawnWithSpecifier(
        fighter, "rookie", player->GetCell(1)->position, player->transform().rotation()));
    player->AddCharacter(fighter, 1);
    std::vector<int> winners;
    level->BattleMaster()->OnBattleFinished.Add([&](int winner) { winners.push_back(winner); });
    world().RunFor(0.5f);
    level->BattleMaster()->StartBattle();
    EXPECT_TRUE(AiOf(fighter)->HasTarget());
    for (int i = 0; i < 8 * 60 && winners.empty(); ++i) Frames(1);
    ASSERT_EQ(winners.size(), 1u);
    EXPECT_TRUE(level->BattleMaster()->battleFinished);
    // The first level's enemy takes three hits of 25 a second apart: no win before two seconds.
    EXPECT_GT(world().time().time, 2.0f);
}

}  // namespace
