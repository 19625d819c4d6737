// A win counts at its verdict: a game closed on the victory screen, at any moment of its coin
// shower, comes back on the next level with the win's reward credited exactly once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/CurrentLevel.h"
#include "game/flow/PartyManager.h"
#include "game/flow/WonLevel.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/UIEndBattlePanel.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIState;

// Plays one battle to its verdict, then closes and restarts the game on the same store. The two
// numbers kept here are plain copies, so they outlive the world they were read from and can be
// compared with the purse of the next one.
class WonLevelTest : public test_support::MainSceneFixture {
protected:
    // Level 3 (no lessons) with a party, its battle started and every enemy killed.
    void WinLevelThree() {
        // The store is emptied first because the cases run one after another on it. All values
        // must be in place before the scene loads, as the level and party are built from them; the
        // stored 2 is a count of completed levels and leads to index 2, the third level.
        prefs->DeleteAll();
        prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, 2);
        prefs->SetString(PartyManager::PREFS_PARTY, "0.thrower_2,1.thrower_2,");
        prefs->SetInt(PartyManager::PREFS_BUY_COUNT, 4);
        prefs->SetInt(MoneyService::PREFS_KEY_MONEY, 50);
        ASSERT_NO_FATAL_FAILURE(LoadMainScene());
        Run(0.5f);
        ASSERT_EQ(LevelManager::Default()->CurrentLevelIndex, 2);
        // Given as fractions of the screen, so the tap lands on the same spot of the layout at any
        // resolution.
        test_support::HoldTap(*world,
                              {world->screenSize().x * 0.5f, world->screenSize().y * 0.92f});
        ASSERT_EQ(State(), UIState::Process);
        Run(2.0f);
        BattleMaster* master = CurrentBattleMaster();
        ASSERT_NE(master, nullptr);
        // Starts at 1 because battlefield 0 is the player's own.
        for (int id = 1; id < master->GetBattlefieldCount(); ++id) {
            BattlefieldArea* enemies = master->GetBattlefield(id);
            for (int i = 0; i < enemies->CharactersCount(); ++i)
                if (Character* enemy = enemies->GetCharacter(i); enemy && enemy->Health())
                    enemy->Health()->Kill();
        }
        // No time runs between the last kill and this check: the verdict has to fall within the
        // Kill calls themselves. The purse is read at once, before any coin can arrive.
        ASSERT_EQ(State(), UIState::Win);
        moneyAtVerdict = MoneyService::Default()->GetMoney();
        auto* panel = dynamic_cast<UIEndBattlePanel*>(
            Orlath::UI::Main::UIManager::Default()->PanelOf(UIState::Win));
        ASSERT_NE(panel, nullptr);
        reward = panel->RewardShown();
        // With a reward of 0 the later sum would hold even if nothing were ever credited.
        ASSERT_GT(reward, 0);
    }
    // The game closed (the world and its scene go down, the store stays) and started again.
    void CloseAndStart() {
        // The order is that of a real exit: the store is committed, the world goes down, and only
        // then is the scene loaded anew. Pointers into the old scene are dead after this, so
        // callers fetch the services again.
        prefs->Commit();
        world.reset();
        ASSERT_NO_FATAL_FAILURE(LoadMainScene());
        Run(0.5f);
    }

    int moneyAtVerdict = 0;
    int reward = 0;
};

TEST_F(WonLevelTest, ClosingOnTheVictoryScreenPlaysTheNextLevelWithTheWinCountedOnce) {
    struct Case {
        const char* moment;
        float seconds;  // on the victory screen before the game closes
        bool next;      // Next pressed first (its cover still closing when the game closes)
    };
    const Case cases[] = {
        {"at the verdict", 0.0f, false},
        {"while coins fly", 0.45f, false},
        {"after every coin arrived", 4.0f, false},
        {"just after Next", 0.45f, true},
        {"after Next carried the win out", 2.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        ASSERT_NO_FATAL_FAILURE(WinLevelThree());
        // Two numbers differ on purpose here: the won level is recorded as 3 while the completed
        // count still says 2. The next start has to bring them together.
        EXPECT_EQ(prefs->GetInt(won_level::PREFS_WON_LEVEL), 3) << "kept at the verdict";
        EXPECT_EQ(prefs->GetInt(LevelManager::PREFS_KEY_LEVEL_ID), 2)
            << "the completed count keeps its meaning until the win is carried out";
        // The button's position is looked up on the live panel shortly after the verdict, and the
        // case's waiting time counts from the end of the tap.
        if (c.next) {
            Run(0.1f);
            const glm::vec2 next =
                engine::RectTransform::ScreenRectOf(*world->Find("Canvas/WinPanel/NextButton"))
                    .center();
            test_support::HoldTap(*world, next);
        }
        Run(c.seconds);
        ASSERT_NO_FATAL_FAILURE(CloseAndStart());
        // Whatever the moment of closing, the outcome is the same: index 3, shown as level number
        // 4, and a purse of verdict money plus one reward. With 50 coins at the verdict and a
        // reward of 30 that is 80, never 50 or 110.
        EXPECT_EQ(LevelManager::Default()->CurrentLevelIndex, 3) << "the next level";
        EXPECT_EQ(LevelManager::Default()->CurrentLevelCount(), 4);
        EXPECT_EQ(MoneyService::Default()->GetMoney(), moneyAtVerdict + reward);
        // Both records must be gone once they have been settled, or the following start would
        // settle them again.
        EXPECT_FALSE(prefs->HasKey(won_level::PREFS_WON_LEVEL));
        EXPECT_FALSE(prefs->HasKey(won_level::PREFS_REWARD_OWED));
        int completed = 0;
        for (const auto& record : analytics.Events())
            completed += record.event == "level_completed";
        EXPECT_EQ(completed, 1) << "one completed report per win";
        // Emptied so that this case's report does not add to the next one's expected count of 1.
        analytics.Clear();
        // A second start changes nothing more.
        ASSERT_NO_FATAL_FAILURE(CloseAndStart());
        EXPECT_EQ(LevelManager::Default()->CurrentLevelIndex, 3);
        EXPECT_EQ(MoneyService::Default()->GetMoney(), moneyAtVerdict + reward);
    }
}

// A defeat keeps the level; closing on its screen still credits the fallen enemies once.
TEST_F(WonLevelTest, ClosingOnTheDefeatScreenReplaysTheLevelWithItsRewardCountedOnce) {
    prefs->DeleteAll();
    prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, 2);
    ASSERT_NO_FATAL_FAILURE(LoadMainScene());
    Run(0.5f);
    auto* panel = dynamic_cast<UIEndBattlePanel*>(
        Orlath::UI::Main::UIManager::Default()->PanelOf(UIState::Fail));
    ASSERT_NE(panel, nullptr);
    Orlath::UI::Main::UIManager::Default()->SetCurentState(UIState::Process);
    // Set before the Fail phase opens the panel, so the defeat itself brings no reward of its own
    // and the 7 recorded below is the amount under test.
    panel->totalMoney = 0;
    Orlath::UI::Main::UIManager::Default()->SetCurentState(UIState::Fail);
    const int before = MoneyService::Default()->GetMoney();
    // Written after the phase change, so this is the debt the store holds when the game closes.
    won_level::SetRewardOwed(7);
    ASSERT_NO_FATAL_FAILURE(CloseAndStart());
    EXPECT_EQ(LevelManager::Default()->CurrentLevelIndex, 2);
    EXPECT_EQ(MoneyService::Default()->GetMoney(), before + 7);
    // The second start finds the debt already paid: from 20 coins the purse goes to 27 and stays
    // there, rather than reaching 34.
    ASSERT_NO_FATAL_FAILURE(CloseAndStart());
    EXPECT_EQ(MoneyService::Default()->GetMoney(), before + 7);
}

}  // namespace
