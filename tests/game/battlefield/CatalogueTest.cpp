#include <gtest/gtest.h>

#include <limits>

#include "game/battlefield/BattleTestSupport.h"
#include "game/core/LevelManager.h"

namespace {

using battle_test::BattleTest;

class CatalogueTest : public BattleTest {};

TEST_F(CatalogueTest, LookupTakesTheFirstKeyContainedInTheSpecifierInListOrder) {
    Character* archer = Template("archer");
    Character* archer2 = Template("archer2");
    struct Case {
        bool shorterFirst;
        const char* specifier;
        int worth;
    } cases[] = {
        {true, "archer", 1},  {true, "archer2", 1},  // the shorter key swallows the longer one
        {false, "archer", 1}, {false, "archer2", 2}, {true, "knight", 0}, {true, "", 0},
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
    EXPECT_EQ(spawned->specifier, "archer");
    EXPECT_EQ(spawned->transform().position(), glm::vec3(1, 0, 2));
}

TEST_F(CatalogueTest, WorthGrowsWithEveryCompletedLevel) {
    AddCatalogue(Template("archer"), 10, 5);
    {
        flow_test::LogLines quiet;  // an empty level list is reported
        Create<LevelManager>("Levels");
    }
    struct Case {
        int completed, worth;
    } cases[] = {{0, 10},
                 {4, 30},
                 // A store at the top of the range saturates instead of overflowing.
                 {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()},
                 {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                 {LevelManager::kMaxCompletedLevels, std::numeric_limits<int>::max()}};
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

}  // namespace
