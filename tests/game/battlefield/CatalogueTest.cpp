#include <gtest/gtest.h>

#include "engine/core/ContentError.h"
#include "engine/core/ContentLoader.h"
#include "game/battlefield/BattleTestSupport.h"
#include "game/battlefield/CharacterListAsset.h"
#include "game/battlefield/CharacterSpawner.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "support/MainSceneFixture.h"

namespace {

using battle_test::BattleTest;

class CatalogueTest : public BattleTest {};

// A variant whose name starts with another kind's (a recruit of a kind) is paid and made as
// itself, never as the kind its name contains, whatever the list order.
TEST_F(CatalogueTest, LookupMatchesTheSpecifierExactly) {
    Character* archer = Template("archer");
    Character* archer2 = Template("archer2");
    struct Case {
        bool shorterFirst;
        const char* specifier;
        int worth;
    } cases[] = {
        {true, "archer", 1},   {true, "archer2", 2}, {false, "archer", 1}, {false, "archer2", 2},
        {true, "archer22", 0}, {true, "knight", 0},  {true, "", 0},
    };
    for (const Case& c : cases) {
        catalogue->characters.clear();
        AddCatalogue(c.shorterFirst ? archer : archer2, c.shorterFirst ? 1 : 2);
        AddCatalogue(c.shorterFirst ? archer2 : archer, c.shorterFirst ? 2 : 1);
        EXPECT_EQ(catalogue->GetMoneyForCharacter(c.specifier), c.worth)
            << c.specifier << " " << c.shorterFirst;
    }
    Character* spawned = archer;
    EXPECT_FALSE(
        catalogue->TrySpawnWithSpecifier(spawned, "knight", {1, 0, 2}, glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(spawned, archer);
    ASSERT_TRUE(
        catalogue->TrySpawnWithSpecifier(spawned, "archer2", {1, 0, 2}, glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(spawned->specifier, "archer2");
    EXPECT_EQ(spawned->transform().position(), glm::vec3(1, 0, 2));
    EXPECT_FALSE(catalogue->HasKind("archer22"));
}

// Kinds are found by their exact name, so one name inside another is fine; a name listed twice
// would leave its second entry unused and is refused.
TEST_F(CatalogueTest, ANameListedTwiceIsRefusedAndOneInsideAnotherIsNot) {
    Character* archer = Template("archer");
    Character* archer2 = Template("archer2");
    catalogue->characters.clear();
    AddCatalogue(archer, 1);
    AddCatalogue(archer2, 2);
    EXPECT_NO_THROW(catalogue->OnLoaded());
    AddCatalogue(archer, 3);
    try {
        catalogue->OnLoaded();
        ADD_FAILURE() << "a name listed twice was accepted";
    } catch (const engine::FieldProblem& problem) {
        EXPECT_EQ(problem.field, "characters/2/character");
        EXPECT_NE(problem.problem.find("'archer' is listed already (entry 0)"), std::string::npos)
            << problem.problem;
    }
}

TEST_F(CatalogueTest, WorthGrowsWithEveryCompletedLevel) {
    AddCatalogue(Template("archer"), 10, 5);
    {
        flow_test::LogLines quiet;  // an empty level list is reported
        Create<LevelManager>("Levels");
    }
    struct Case {
        int completed, worth;
    } cases[] = {{0, 10}, {4, 30}};
    for (const Case& c : cases) {
        prefs().SetInt(LevelManager::PREFS_KEY_LEVEL_ID, c.completed);
        EXPECT_EQ(catalogue->GetMoneyForCharacter("archer"), c.worth)
            << "level " << c.completed + 1;
    }
}

TEST_F(CatalogueTest, RecipesMatchExactlyAndAFailedLookupLeavesTheLastResult) {
    Character* archer = Template("archer");
    Character* archer2 = Template("archer2");
    Character* knight = Template("knight");
    Character* mage = Template("mage");
    Character* result = nullptr;
    EXPECT_FALSE(recipes->TryFindReceptResult(*archer, result));
    EXPECT_EQ(result, nullptr) << "an empty list leaves the previous value";

    AddRecipe(archer, knight);
    AddRecipe(knight, mage);
    EXPECT_TRUE(recipes->ContainRecept(*archer));
    EXPECT_FALSE(recipes->ContainRecept(*archer2)) << "containment is not enough";
    EXPECT_TRUE(recipes->TryFindReceptResult(*archer, result));
    EXPECT_EQ(result, knight);
    EXPECT_FALSE(recipes->TryFindReceptResult(*archer2, result));
    EXPECT_EQ(result, mage);
}

class MainCatalogueTest : public test_support::MainSceneFixture {};

// Every kind a level of the main list sends into battle is in the catalogue under its own
// name: a kill of it pays its own worth, never nothing and never a stronger kind's.
TEST_F(MainCatalogueTest, EveryEnemyKindOfTheLevelListHasItsOwnWorth) {
    LoadMainScene();
    const CharacterListAsset* catalogue = GameData::Default()->characterList.Get();
    ASSERT_NE(catalogue, nullptr);
    const LevelManager* levels = LevelManager::Default();
    ASSERT_NE(levels, nullptr);
    int kinds = 0;
    for (std::size_t i = 0; i < levels->Levels.size(); ++i) {
        std::vector<CharacterSpawner*> markers;
        levels->Levels[i].LevelTemplate->GetComponentsInChildren(markers, true);
        for (const CharacterSpawner* marker : markers) {
            ASSERT_TRUE(marker->template_);
            const std::string& kind = marker->template_->specifier;
            EXPECT_TRUE(catalogue->HasKind(kind)) << "level " << i + 1 << ": " << kind;
            EXPECT_GT(catalogue->GetMoneyForCharacter(kind), 0) << kind;
            ++kinds;
        }
    }
    EXPECT_GT(kinds, 0);
}

}  // namespace
