// Over a real seeded battle played by the scripted player, every unit of money is credited
// exactly once: the balance after the result screen is the balance at the battle's start plus
// every hit reward plus every dead enemy's worth, whenever the player presses the button.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/controls/UIButton.h"
#include "game/core/GameData.h"
#include "game/core/MoneyService.h"
#include "game/flow/BattleMaster.h"
#include "game/phases/main/UIManager.h"
#include "game/tools/Autoplayer.h"
#include "game/ui/CurrentBattle.h"
#include "game/ui/UIEndBattlePanel.h"
#include "game/ui/UIProcessPanel.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;
using test_support::kFrame;

struct SkipCase {
    const char* name;
    // Seconds after the result screen appears; negative: never pressed.
    float pressAfter;
};

// Readable in test listings: the case's name, not its bytes.
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}

class MoneyCreditedOnceTest : public test_support::MainSceneFixture,
                              public ::testing::WithParamInterface<SkipCase> {
protected:
    // Hit rewards as the battlefields report them, computed from the events alone.
    void CountHit(Character* character, DamageStruct ds) {
        hits += UIProcessPanel::HitReward(GameData::Default()->moneyPercentFromCharacterPriceByHit,
                                          MoneyValueOf(*character), ds.percent);
    }

    long long hits = 0;
};

TEST_P(MoneyCreditedOnceTest, BalanceIsStartPlusHitsPlusTheDead) {
    prefs->SetInt(MoneyService::PREFS_KEY_MONEY, 400);
    LoadMainScene(7);
    Autoplayer player(*world);
    MoneyService* money = MoneyService::Default();
    int atStart = -1;
    BattleMaster* battle = nullptr;
    // Play until the battle begins, then watch its enemy battlefields.
    for (int frame = 0; frame < 60 * 60 && State() != UIState::Process; ++frame) {
        player.BeforeFrame();
        world->Tick(kFrame);
    }
    ASSERT_EQ(State(), UIState::Process);
    atStart = money->GetMoney();
    battle = CurrentBattleMaster();
    ASSERT_NE(battle, nullptr);
    for (int id = 1; id < battle->GetBattlefieldCount(); ++id) {
        battle->GetBattlefield(id)->OnHurt.Add(
            [this](Character* c, DamageStruct ds) { CountHit(c, ds); });
        battle->GetBattlefield(id)->OnDeath.Add(
            [this](Character* c, DamageStruct ds) { CountHit(c, ds); });
    }
    for (int frame = 0; frame < 60 * 240 && State() == UIState::Process; ++frame)
        world->Tick(kFrame);
    const UIState result = State();
    ASSERT_TRUE(result == UIState::Win || result == UIState::Fail);
    EXPECT_GT(hits, 0) << "a battle without a paying hit proves little";
    long long dead = 0;
    for (int id = 1; id < battle->GetBattlefieldCount(); ++id) {
        BattlefieldArea* area = battle->GetBattlefield(id);
        for (int i = 0; i < area->CharactersCount(); ++i)
            if (!area->GetCharacter(i)->Health()->IsAlive())
                dead += MoneyValueOf(*area->GetCharacter(i));
    }
    // The fail screen tops up an empty purse; a purse this full is never empty.
    ASSERT_GT(money->GetMoney(), 0);
    const long long expected = atStart + hits + dead;

    UIEndBattlePanel* panel = nullptr;
    for (engine::GameObject* root : world->RootObjects()) {
        std::vector<UIEndBattlePanel*> panels;
        root->GetComponentsInChildren(panels, true);
        for (UIEndBattlePanel* p : panels)
            if (p->gameObject().activeSelf())
                panel = p;
    }
    ASSERT_NE(panel, nullptr);
    const SkipCase& c = GetParam();
    if (c.pressAfter >= 0.0f) {
        world->RunFor(c.pressAfter, kFrame);
        // The button's own listeners, as a click runs them: the switch, then the skip.
        panel->nextButton->button()->onClick.Invoke();
    }
    world->RunFor(4.0f, kFrame);
    EXPECT_EQ(money->GetMoney(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    PressTimes, MoneyCreditedOnceTest,
    ::testing::Values(SkipCase{"AtOnce", 0.0f}, SkipCase{"DuringTheFirstWait", 0.15f},
                      SkipCase{"WhileCoinsLaunch", 0.33f}, SkipCase{"WhileCoinsFly", 0.8f},
                      SkipCase{"AfterEveryCoin", 3.0f}, SkipCase{"Never", -1.0f}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

}  // namespace
