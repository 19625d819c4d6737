#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/AssetDatabase.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattleTestSupport.h"
#include "game/battlefield/CharacterSpawner.h"
#include "game/characters/ActiveRagdollAIController.h"
#include "game/characters/ActiveRagdollCharacter.h"
#include "game/combat/Health.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/LevelMaster.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponHolder.h"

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

const CharacterListAsset::CharacterSetting* EntryOf(const CharacterListAsset& list,
                                                    const std::string& specifier) {
    for (const auto& entry : list.characters)
        if (entry.character && entry.character->specifier == specifier)
            return &entry;
    return nullptr;
}

TEST_F(BattleContentTest, EveryKindMergesUpTheLadderAndIsWorthMoreTheHigherItIs) {
    const CharacterListAsset* list = data->characterList.Get();
    ASSERT_NE(list, nullptr);
    const char* ladder[] = {"thrower_1",  "thrower_2",   "archer_1",    "archer_2",   "spearman_1",
                            "spearman_2", "cannoneer_1", "cannoneer_2", "cannoneer_3"};
    constexpr int kKinds = 9;
    int previousWorth = 0;
    float previousScale = 0.0f, previousStrength = 0.0f;
    for (int i = 0; i < kKinds; ++i) {
        SCOPED_TRACE(ladder[i]);
        const auto* entry = EntryOf(*list, ladder[i]);
        ASSERT_NE(entry, nullptr);
        Character* kind = entry->character.Get();
        EXPECT_NE(kind->GetComponent<ActiveRagdollAIController>(), nullptr);
        const int worth = list->GetMoneyForCharacter(kind->specifier);
        EXPECT_GT(worth, previousWorth);
        previousWorth = worth;
        // Each step up is bigger, and its health times its damage per second at least doubles:
        // more than what the two fighters it is made of bring on paper. Whether it beats them
        // is measured in seeded duels (the balance tool's duel table), as weapons differ.
        const float scale = kind->transform().localScale().x;
        const float health = kind->GetComponent<Health>()->maxHealth;
        ASSERT_NE(kind->WeaponHolder(), nullptr);
        const Weapon* weapon = kind->WeaponHolder()->weapon.Get();
        ASSERT_NE(weapon, nullptr);
        const float strength = health * weapon->damage * weapon->fireRate;
        EXPECT_GT(scale, previousScale);
        EXPECT_GT(strength, 2.0f * previousStrength);
        previousScale = scale;
        previousStrength = strength;
        Character* result = nullptr;
        EXPECT_EQ(data->mergeRecipeList->TryFindReceptResult(*kind, result), i < kKinds - 1);
        if (i < kKinds - 1) {
            EXPECT_EQ(result->specifier, ladder[i + 1]);
        }
    }
}

// Variants and bosses carry names that contain a ladder kind's: each must still be paid by its
// own entry, not by the kind its name starts with.
TEST_F(BattleContentTest, EveryCatalogueEntryIsPaidByItsOwnWorth) {
    const CharacterListAsset* list = data->characterList.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->characters.size(), 9u);
    for (const auto& entry : list->characters) {
        ASSERT_NE(entry.character.Get(), nullptr);
        SCOPED_TRACE(entry.character->specifier);
        EXPECT_EQ(list->GetMoneyForCharacter(entry.character->specifier), entry.moneyForKill);
    }
}

TEST_F(BattleContentTest, BattleLevelsHoldAPlayerBoardThatNeverShrinksAndAFilledEnemyBoard) {
    int previousCells = 0;
    int largestEnemyTeam = 0;
    for (int n = 1; n <= 60; ++n) {
        char path[40];
        std::snprintf(path, sizeof path, "levels/level_battle_%02d.json", n);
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
        EXPECT_GE(player->CellCount(), previousCells);
        previousCells = player->CellCount();
        EXPECT_EQ(player->CharactersCount(), 0);
        EXPECT_EQ(player->Team(), TeamEnum::team0);
        EXPECT_EQ(enemy->Team(), TeamEnum::team1);
        std::vector<CharacterSpawner*> markers;
        enemy->GetComponentsInChildren(markers);
        EXPECT_EQ(enemy->CharactersCount(), static_cast<int>(markers.size()));
        EXPECT_GT(enemy->CharactersCount(), 0);
        largestEnemyTeam = std::max(largestEnemyTeam, enemy->CharactersCount());
        // Every tenth level is a boss level, and only those hold a boss.
        bool holdsBoss = false;
        for (int i = 0; i < enemy->CharactersCount(); ++i)
            holdsBoss |= enemy->GetCharacter(i)->specifier.rfind("boss_", 0) == 0;
        EXPECT_EQ(level->boss, n % 10 == 0);
        EXPECT_EQ(holdsBoss, n % 10 == 0);
        // Both boards lie apart and face each other.
        EXPECT_GT(enemy->GetCell(0)->position.z, player->GetCell(0)->position.z + 3.0f);
        world().DestroyImmediate(&level->gameObject());
    }
    // The last boards hold the top tier, whose building needs nine fighters at once.
    EXPECT_GE(previousCells, 9);
    EXPECT_GE(largestEnemyTeam, 8);
}

// Short in game time: two ragdoll fighters face each other and throw rocks until one falls.
TEST_F(BattleContentTest, ADuelOfTheCheapestKindEndsTheBattle) {
    LevelMaster* level = Place("levels/level_battle_01.json");
    BattlefieldArea* player = level->PlayerBattlefield();
    Character* fighter = nullptr;
    ASSERT_TRUE(data->characterList->TrySpawnWithSpecifier(
        fighter, "thrower_1", player->GetCell(1)->position, player->transform().rotation()));
    player->AddCharacter(fighter, 1);
    std::vector<int> winners;
    level->BattleMaster()->OnBattleFinished.Add([&](int winner) { winners.push_back(winner); });
    world().RunFor(0.5f);
    level->BattleMaster()->StartBattle();
    EXPECT_TRUE(AiOf(fighter)->HasTarget());
    for (int i = 0; i < 40 * 60 && winners.empty(); ++i) Frames(1);
    ASSERT_EQ(winners.size(), 1u);
    EXPECT_TRUE(level->BattleMaster()->battleFinished);
    // Either side needs at least two rocks, a wind-up and a cool-down apart.
    EXPECT_GT(world().time().time, 2.5f);
}

}  // namespace
