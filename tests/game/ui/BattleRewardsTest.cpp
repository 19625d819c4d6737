// The money the battle and result panels pay, on the real main scene: the hit reward and its
// rounding, which battlefields pay, and the result screen's coins, instant credits and skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/RichTextLabel.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/CharacterListAsset.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/core/GameData.h"
#include "game/core/MoneyService.h"
#include "game/core/PoolManager.h"
#include "game/effects/EffectInfoDynamic.h"
#include "game/flow/BattleMaster.h"
#include "game/phases/main/UIManager.h"
#include "game/soundbank/SoundHolder.h"
#include "game/ui/CurrentBattle.h"
#include "game/ui/MoneyAnimation.h"
#include "game/ui/PlayerHealthBar.h"
#include "game/ui/PlayerTeamHealth.h"
#include "game/ui/UIEndBattlePanel.h"
#include "game/ui/UIProcessPanel.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

// One row of the reward table. The expected pay fits share * value * percent rounded to a whole
// number, with an exact half going to the even neighbour: 0.5 * 12 * 1.0 pays 6, and 0.5 * 10 *
// 0.5 = 2.5 pays 2.
struct RewardCase {
    const char* name;
    float share;
    int value;
    float percent;
    int expected;
};

// Readable in test listings: the case's name, not its bytes.
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class HitRewardTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(HitRewardTest, RoundsHalvesToEvenInSinglePrecision) {
    const RewardCase& c = GetParam();
    EXPECT_EQ(UIProcessPanel::HitReward(c.share, c.value, c.percent), c.expected);
}

// The products are 1.5, 2.5, 0.5, 3.5, 6 and 0. Rounding halves up would turn the second into 3
// and the third into 1. Float precision matters too: 5 * 0.7f is exactly 3.5 as a float and pays
// 4, but in double it stays just under 3.5 and would pay 3; likewise 5 * 0.1f would end just above
// 0.5 and pay 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitRewardTest,
    ::testing::Values(RewardCase{"ThirtyPercentOfTenPaysTwo", 0.5f, 10, 0.3f, 2},
                      RewardCase{"FiftyPercentOfTenPaysTwo", 0.5f, 10, 0.5f, 2},
                      RewardCase{"TenPercentOfTenPaysNothing", 0.5f, 10, 0.1f, 0},
                      RewardCase{"SeventyPercentOfTenPaysFour", 0.5f, 10, 0.7f, 4},
                      RewardCase{"WholeHealthOfTwelvePaysSix", 0.5f, 12, 1.0f, 6},
                      RewardCase{"UnknownKindPaysNothing", 0.5f, 0, 1.0f, 0}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

// Every component of a type in the world, inactive ones included.
template <class T>
std::vector<T*> All(engine::World& world) {
    std::vector<T*> found;
    for (engine::GameObject* root : world.RootObjects()) {
        // Each root fills a list of its own which is then appended, so the result does not depend
        // on whether the call clears or extends the list it is given.
        std::vector<T*> some;
        root->GetComponentsInChildren(some, true);
        found.insert(found.end(), some.begin(), some.end());
    }
    return found;
}

int ActiveTexts(engine::World& world) {
    int n = 0;
    // All also returns texts whose object is switched off, so the active flag decides what counts
    // as shown.
    for (EffectInfoDynamic* text : All<EffectInfoDynamic>(world))
        n += text->gameObject().activeSelf() ? 1 : 0;
    return n;
}

// Runs on the loaded main scene, where battlefield 0 is the player's own and battlefield 1 the
// enemies'. Each test compares the money with an amount it read itself, so none depends on the
// starting balance.
class BattleRewardsTest : public test_support::MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        // Stored before the scene loads, so that the balance is already there when the scene's
        // objects start.
        prefs->SetInt(MoneyService::PREFS_KEY_MONEY, 100);
        LoadMainScene();
        Run(0.2f);
        master = CurrentBattleMaster();
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests may
        // use master, enemies and the first enemy without checking them again.
        ASSERT_NE(master, nullptr);
        ASSERT_GE(master->GetBattlefieldCount(), 2);
        enemies = master->GetBattlefield(1);
        ASSERT_NE(enemies, nullptr);
        ASSERT_GE(enemies->CharactersCount(), 1);
    }

    int Money() { return MoneyService::Default()->GetMoney(); }

    // How often a sound pack has been started so far.
    int Played(const std::string& pack) {
        const auto& counts = SoundHolder::Default()->startedCounts();
        // A pack that was never started has no entry and counts as 0. The counts are running
        // totals, so the tests compare two readings.
        auto it = counts.find(pack);
        return it == counts.end() ? 0 : it->second;
    }

    // Every catalogue entry worth exactly `value` at any level.
    void PriceEveryKind(int value) {
        // Taken by reference, so the prices are written into the loaded catalogue itself. The
        // tests call this before any hit, kill or result screen, so that every reward is worked
        // out from the flat price.
        for (auto& setting : GameData::Default()->characterList->characters) {
            setting.moneyForKill = value;
            setting.moneyForEachLevel = 0;
        }
    }

    // Kills the first `count` enemy fighters (all with -1) and leaves only as many alive.
    void KillEnemies(int count = -1) {
        const int n = count < 0 ? enemies->CharactersCount() : count;
        for (int i = 0; i < n; ++i) {
            Health* health = enemies->GetCharacter(i)->Health();
            DamageStruct ds(nullptr, TeamEnum::world, 1e6f, 1.0f, glm::vec3(0, 0, 1));
            // The blow is given the side opposite to its victim's, so it comes from an opponent: a
            // team0 fighter is hit by team1, any other by team0.
            ds.team = health->Team() == TeamEnum::team0 ? TeamEnum::team1 : TeamEnum::team0;
            health->Hurt(ds);
            ASSERT_FALSE(health->IsAlive());
        }
    }

    // Switches the state first and then looks the panel up by its object's name, since the scene
    // may hold several panels of this type. Returns null if none matches, so callers assert the
    // result before using it.
    UIEndBattlePanel* ShowWin() {
        UIManager::Default()->SetCurentState(UIState::Win);
        for (UIEndBattlePanel* panel : All<UIEndBattlePanel>(*world))
            if (panel->gameObject().name() == "WinPanel")
                return panel;
        return nullptr;
    }

    BattleMaster* master = nullptr;
    BattlefieldArea* enemies = nullptr;
};

// Raises the battlefield's events by hand, so the percentage is exactly the one set here and no
// real blow has to be tuned to it. At a price of 10 the hits are worth 5 * percent, rounded.
TEST_F(BattleRewardsTest, EnemyHitsPayWithAFloatingTextAndOwnFightersPayNothing) {
    PriceEveryKind(10);
    UIManager::Default()->SetCurentState(UIState::Process);
    Character* enemy = enemies->GetCharacter(0);
    const int before = Money();

    DamageStruct ds;
    ds.percent = 0.3f;
    enemies->OnHurt.Invoke(enemy, ds);
    EXPECT_EQ(Money(), before + 2);
    // Exactly one text must be active here, otherwise the loop below could finish without having
    // compared anything.
    ASSERT_EQ(ActiveTexts(*world), 1);
    for (EffectInfoDynamic* text : All<EffectInfoDynamic>(*world)) {
        if (text->gameObject().activeSelf() && text->info) {
            EXPECT_EQ(text->info->text, "+2 <sprite index=0>");
        }
    }

    // A killing blow pays by its own size, whatever health was left.
    ds.percent = 0.7f;
    // 5 * 0.7 = 3.5 rounds to 4, which brings the total to 6 together with the 2 from the first
    // hit.
    enemies->OnDeath.Invoke(enemy, ds);
    EXPECT_EQ(Money(), before + 2 + 4);

    // A tenth pays 0.5, which rounds to nothing and shows nothing.
    const int shown = ActiveTexts(*world);
    ds.percent = 0.1f;
    enemies->OnHurt.Invoke(enemy, ds);
    EXPECT_EQ(Money(), before + 6);
    EXPECT_EQ(ActiveTexts(*world), shown);

    // The same fighter and a full percentage are used on purpose: on the enemy field this would
    // pay 5, so only the battlefield that raises the event makes the difference.
    BattlefieldArea* own = master->GetBattlefield(0);
    ds.percent = 1.0f;
    own->OnHurt.Invoke(enemy, ds);
    own->OnDeath.Invoke(enemy, ds);
    EXPECT_EQ(Money(), before + 6);
}

// Brackets the first wait: the sequence still runs after 0.25 s and is over after 0.35 s. The two
// further seconds would reveal a credit that came late.
TEST_F(BattleRewardsTest, NoDeadEnemyCreditsNothingAndTheSequenceEndsAfterItsFirstWait) {
    const int before = Money();
    UIEndBattlePanel* panel = ShowWin();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->SequenceRunning());
    Run(0.25f);
    EXPECT_TRUE(panel->SequenceRunning());
    Run(0.1f);
    EXPECT_FALSE(panel->SequenceRunning());
    Run(2.0f);
    EXPECT_EQ(Money(), before);
}

// The value splits into coins and atOnce: up to five coins worth 1 each, and whatever is left over
// is credited without a coin. So 3 gives 3 + 0 and 12 gives 5 + 7.
struct CoinCase {
    const char* name;
    int value;
    int coins;
    int atOnce;
};

// Readable in test listings: the case's name, not its bytes.
void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class ResultCoinsTest : public BattleRewardsTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(ResultCoinsTest, LaunchesAtMostFiveCoinsAndCreditsTheRestAtOnce) {
    const CoinCase& c = GetParam();
    PriceEveryKind(c.value);
    KillEnemies(1);
    const int before = Money();
    UIEndBattlePanel* panel = ShowWin();
    ASSERT_NE(panel, nullptr);
    // Past the launches (each wait ends on a frame), before the first coin lands.
    Run(0.7f);
    // At this moment every coin is in the air and none has paid, so the balance shows the instant
    // part alone: 0 for a value of 3 and 7 for 12.
    EXPECT_EQ(panel->moneyInAnim, c.coins);
    EXPECT_EQ(Money(), before + c.atOnce);
    EXPECT_FALSE(enemies->GetCharacter(0)->gameObject().activeSelf())
        << "the dead enemy stays on the field";
    // Read after the launches and before the landings, so the differences below count arrivals
    // only: one credit sound and one ding for each coin.
    const int coinSounds = Played("UICoin");
    const int dings = Played("CoinDing");
    Run(2.0f);
    EXPECT_EQ(panel->moneyInAnim, 0);
    EXPECT_EQ(panel->totalMoney, 0);
    EXPECT_EQ(Money(), before + c.value);
    EXPECT_EQ(Played("UICoin") - coinSounds, c.coins);
    EXPECT_EQ(Played("CoinDing") - dings, c.coins);
}

INSTANTIATE_TEST_SUITE_P(Values, ResultCoinsTest,
                         ::testing::Values(CoinCase{"WorthThree", 3, 3, 0},
                                           CoinCase{"WorthTwelve", 12, 5, 7}),
                         [](const ::testing::TestParamInfo<CoinCase>& info) {
                             // The name becomes part of the test's name, so it may hold only
                             // letters, digits and underscores and must be unique within the
                             // table.
                             return std::string(info.param.name);
                         });

TEST_F(BattleRewardsTest, NextDuringTheSequenceCreditsTheRestAndLaterCoinsCreditNothing) {
    PriceEveryKind(3);
    KillEnemies();
    const int dead = enemies->CharactersCount();
    const int before = Money();
    UIEndBattlePanel* panel = ShowWin();
    ASSERT_NE(panel, nullptr);
    // Early enough that the sequence still runs, late enough that at least one coin is flying. The
    // two asserts below hold this timing; without them the skip would be tested on nothing.
    Run(0.33f);
    ASSERT_TRUE(panel->SequenceRunning());
    ASSERT_GT(panel->moneyInAnim, 0);
    // Read before the click, because these are the coins that still have to land and ding
    // afterwards.
    const int inFlight = panel->moneyInAnim;
    const int coinSounds = Played("UICoin");
    const int dings = Played("CoinDing");
    panel->OnNextButtonClick();
    // The skip settles the whole amount at once, 3 for each dead enemy, coins in flight included.
    // The same total two seconds later shows that no landing coin paid a second time.
    EXPECT_EQ(Money(), before + 3 * dead);
    EXPECT_FALSE(panel->SequenceRunning());
    Run(2.0f);
    EXPECT_EQ(Money(), before + 3 * dead);
    EXPECT_EQ(Played("UICoin"), coinSounds) << "a coin after the skip made the credit sound";
    EXPECT_EQ(Played("CoinDing") - dings, inFlight) << "the coins still land with their ding";
}

TEST_F(BattleRewardsTest, NextAfterEveryCoinHasArrivedCreditsNothing) {
    PriceEveryKind(4);
    KillEnemies();
    const int before = Money();
    UIEndBattlePanel* panel = ShowWin();
    ASSERT_NE(panel, nullptr);
    // Long enough for the sequence and all flights to end, so nothing is left for the button to
    // credit.
    Run(3.0f);
    const int settled = Money();
    EXPECT_EQ(settled, before + 4 * enemies->CharactersCount());
    panel->OnNextButtonClick();
    EXPECT_EQ(Money(), settled);
}

TEST_F(BattleRewardsTest, ABodyBelowTheStageStillPaysItsCoinsFromTheCounter) {
    PriceEveryKind(2);
    KillEnemies(1);
    Character* fallen = enemies->GetCharacter(0);
    fallen->SetPosition(glm::vec3(0.0f, -30.0f, 0.0f));
    // Makes sure the move took effect and the body really is far down, or the test would pass with
    // an ordinary one.
    ASSERT_LT(fallen->Center().y, -2.0f);
    const int before = Money();
    UIEndBattlePanel* panel = ShowWin();
    ASSERT_NE(panel, nullptr);
    Run(3.0f);
    EXPECT_EQ(Money(), before + 2);
}

// The bar is hidden by its horizontal scale: 0 before the battle, 1 within 0.6 s of its start, and
// 0 again within 0.6 s of the result.
TEST_F(BattleRewardsTest, TheTeamHealthBarSlidesInWithTheBattleFullOfThePlayersHealth) {
    auto* bar = Orlath::UI::Elements::PlayerHealthBar::Default();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->Slider(), nullptr);
    EXPECT_EQ(bar->transform().localScale().x, 0.0f);
    float current = 0.0f;
    float maximum = 0.0f;
    ASSERT_TRUE(PlayerTeamHealth::Measure(current, maximum));
    UIManager::Default()->SetCurentState(UIState::Process);
    Run(0.6f);
    EXPECT_FLOAT_EQ(bar->transform().localScale().x, 1.0f);
    // The slider's range never drops below 1, even if the team's measured maximum were smaller.
    EXPECT_FLOAT_EQ(bar->Slider()->maxValue, std::max(maximum, 1.0f));
    UIManager::Default()->SetCurentState(UIState::Win);
    Run(0.6f);
    EXPECT_FLOAT_EQ(bar->transform().localScale().x, 0.0f);
}

}  // namespace
