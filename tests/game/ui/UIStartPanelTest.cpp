// The start panel on the main scene, driven through the real pointer routing: buying, the tap
// that starts the battle, and picking fighters up on the board.
#include "game/ui/UIStartPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/ActiveRagdollCharacter.h"
#include "game/controls/UIButton.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/LevelMaster.h"
#include "game/flow/PartyManager.h"
#include "game/phases/main/UIManager.h"
#include "game/soundbank/SoundHolder.h"
#include "game/ui/StartPanelSpawner.h"
#include "game/ui/UIAddCharacterButton.h"
#include "game/ui/UIButtonAnimation.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

using test_support::kFrame;

class UIStartPanelTest : public test_support::MainSceneFixture {
protected:
    // Loads the main scene on a fresh install holding `money`, then buys `fighters` fighters
    // by tapping the add button.
    void Open(int money, int fighters = 0) {
        prefs->SetInt(MoneyService::PREFS_KEY_MONEY, money);
        LoadMainScene();
        // A run that has advanced two levels: the first levels' lessons stay away, so the
        // panel is seen on its own (the lessons have their own tests).
        LevelManager::Default()->localCounter = 2;
        Run(0.2f);
        panel = world->FindObjectOfType<UIStartPanel>();
        ASSERT_NE(panel, nullptr);
        engine::GameObject* root = LevelManager::Default()->CurrentLevelRoot();
        ASSERT_NE(root, nullptr);
        master = root->GetComponentInChildren<LevelMaster>();
        ASSERT_NE(master, nullptr);
        area = master->PlayerBattlefield();
        mover = master->BattleMover();
        ASSERT_TRUE(area && mover);
        for (int i = 0; i < fighters; ++i) TapAdd();
        for (int i = 0; i < fighters; ++i) ASSERT_TRUE(area->GetCell(i)->hasCharacter);
    }

    int Money() { return MoneyService::Default()->GetMoney(); }
    GameData& Data() { return *GameData::Default(); }
    UIAddCharacterButton& AddButton() {
        return *dynamic_cast<UIAddCharacterButton*>(panel->AddButton());
    }
    std::string Label() { return AddButton().money->text; }

    void TapAdd() {
        test_support::HoldTap(
            *world, engine::RectTransform::ScreenRectOf(AddButton().gameObject()).center());
        Run(0.05f);
    }

    glm::vec2 ScreenOfCell(int id) {
        return glm::vec2(
            engine::Camera::main(*world)->WorldToScreenPoint(area->GetCell(id)->position));
    }
    // Above the board, where the camera ray meets no ground.
    glm::vec2 Sky() { return {world->screenSize().x * 0.5f, world->screenSize().y * 0.92f}; }

    ActiveRagdollCharacter& FighterOn(int id) {
        return *dynamic_cast<ActiveRagdollCharacter*>(area->GetCell(id)->character.Get());
    }
    engine::SpriteRenderer& Marker() { return *mover->selectIndicator; }
    bool MarkerIs(const engine::Color& c) {
        const engine::Color m = Marker().color;
        const glm::vec4 diff(m.r - c.r, m.g - c.g, m.b - c.b, m.a - c.a);
        return Marker().enabled() && glm::length(diff) < 1e-5f;
    }
    engine::LayerMask Layer(const char* name) {
        const int layer = world->layers().NameToLayer(name);
        EXPECT_GE(layer, 0) << name;
        return engine::LayerMask(1u << layer);
    }

    UIStartPanel* panel = nullptr;
    LevelMaster* master = nullptr;
    BattlefieldArea* area = nullptr;
    BattleMover* mover = nullptr;
};

class UIAddCharacterButtonTest : public UIStartPanelTest {};

TEST_F(UIAddCharacterButtonTest, PricesRiseAndTheLabelShowsTheNextOne) {
    ASSERT_NO_FATAL_FAILURE(Open(1000));
    EXPECT_EQ(Label(), "ADD 10 <sprite index=0>");
    TapAdd();
    EXPECT_EQ(Money(), 990);
    EXPECT_EQ(Label(), "ADD 138 <sprite index=0>");
    TapAdd();
    EXPECT_EQ(Money(), 990 - 138);
    EXPECT_EQ(Label(), "ADD 266 <sprite index=0>");
    EXPECT_EQ(PartyManager::Default()->GetCharacterBuyCount(), 2);
    EXPECT_EQ(panel->MoneyForCharacter(), AddButton().Money());
    // Bought fighters fill the cells in order and the purchase is saved at once.
    EXPECT_TRUE(area->GetCell(0)->hasCharacter);
    EXPECT_TRUE(area->GetCell(1)->hasCharacter);
    EXPECT_FALSE(area->GetCell(2)->hasCharacter);
    EXPECT_EQ(prefs->GetInt(PartyManager::PREFS_BUY_COUNT), 2);
    const std::string kind = Data().startCharacter->specifier;
    EXPECT_EQ(prefs->GetString(PartyManager::PREFS_PARTY), "0." + kind + ",1." + kind + ",");
    EXPECT_EQ(State(), UIState::Start) << "a tap on the add button is not a tap to start";
}

TEST_F(UIAddCharacterButtonTest, BuyingNeedsThePriceInHand) {
    struct Case {
        int money;
        int buyCount;
        bool interactable;
        int moneyAfterTap;
    };
    const Case cases[] = {
        {10, 0, true, 0},  // exactly the first price
        {9, 0, false, 9},
        {138, 1, true, 0},     // exactly the second price
        {137, 1, false, 137},  // one short of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("money " + std::to_string(c.money) + " bought " + std::to_string(c.buyCount));
        prefs->DeleteAll();
        prefs->SetInt(PartyManager::PREFS_BUY_COUNT, c.buyCount);
        // A fighter already owned, so being short of the price is no dead end.
        prefs->SetString(PartyManager::PREFS_PARTY, "5.thrower_1,");
        ASSERT_NO_FATAL_FAILURE(Open(c.money));
        EXPECT_EQ(Label(), "ADD " + std::to_string(10 + 128 * c.buyCount) + " <sprite index=0>");
        EXPECT_EQ(AddButton().Interactable(), c.interactable);
        TapAdd();
        EXPECT_EQ(Money(), c.moneyAfterTap);
        EXPECT_EQ(area->GetCell(0)->hasCharacter, c.interactable);
        EXPECT_EQ(PartyManager::Default()->GetCharacterBuyCount(),
                  c.buyCount + (c.interactable ? 1 : 0));
        EXPECT_FALSE(AddButton().Interactable()) << "nothing left to buy the next one";
    }
}

// A player who owns no fighter and cannot pay for one would have nothing left to do: the
// bankrupt check tops them up to the price.
TEST_F(UIAddCharacterButtonTest, OwningNoFighterAndShortOfThePriceIsToppedUpToIt) {
    struct Case {
        int money;
        int buyCount;
        int moneyAfterLoad;
    };
    const Case cases[] = {
        {9, 0, 29},     // the plain top-up of 20 is enough
        {10, 1, 138},   // a purchase whose fighter never reached the board
        {0, 3, 394},    // bankrupt, and the plain top-up would not be enough
        {500, 1, 500},  // can pay: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("money " + std::to_string(c.money) + " bought " + std::to_string(c.buyCount));
        prefs->DeleteAll();
        prefs->SetInt(PartyManager::PREFS_BUY_COUNT, c.buyCount);
        ASSERT_NO_FATAL_FAILURE(Open(c.money));
        EXPECT_EQ(Money(), c.moneyAfterLoad);
        EXPECT_TRUE(AddButton().Interactable());
        TapAdd();
        EXPECT_TRUE(area->GetCell(0)->hasCharacter);
    }
}

// Stored counts outside the valid range (damage, or a hostile edit) read as the nearest bound:
// the price never overflows, never goes negative and buying never pays.
TEST_F(UIAddCharacterButtonTest, AbsurdSavedBuyCountsKeepThePriceSane) {
    struct Case {
        int stored;
        int price;
    };
    const Case cases[] = {
        {2147483647, 10 + 128 * PartyManager::kMaxBuyCount},
        {16777216, 10 + 128 * PartyManager::kMaxBuyCount},
        {-1, 10},
        {-2147483647 - 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        prefs->DeleteAll();
        prefs->SetInt(PartyManager::PREFS_BUY_COUNT, c.stored);
        prefs->SetString(PartyManager::PREFS_PARTY, "5.thrower_1,");
        ASSERT_NO_FATAL_FAILURE(Open(1000));
        EXPECT_EQ(panel->MoneyForCharacter(), c.price);
        EXPECT_EQ(Label(), "ADD " + std::to_string(c.price) + " <sprite index=0>");
        const int before = Money();
        TapAdd();
        EXPECT_LE(Money(), before) << "buying never adds money";
        EXPECT_GE(Money(), 0);
    }
}

TEST_F(UIStartPanelTest, EachPlacedLevelHandsItselfToThePanelBeforeItsLoadEvent) {
    ASSERT_NO_FATAL_FAILURE(Open(1000));
    EXPECT_EQ(panel->Level(), master);
    EXPECT_EQ(panel->Manager(), UIManager::Default());

    LevelManager* levels = LevelManager::Default();
    // What a subscriber of the load event finds, whatever its place among the subscribers.
    LevelMaster* seenAtLoad = nullptr;
    auto loaded = levels->OnLevelLoaded.Connect([&] { seenAtLoad = panel->Level(); });
    levels->NextLevel();
    LevelMaster* next = levels->CurrentLevelRoot()->GetComponentInChildren<LevelMaster>();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, master);
    EXPECT_EQ(seenAtLoad, next);
    EXPECT_EQ(panel->Level(), next);
    Run(0.1f);
    // The board the panel buys onto is the new level's.
    const int before = next->PlayerBattlefield()->GetAliveCount();
    TapAdd();
    EXPECT_EQ(next->PlayerBattlefield()->GetAliveCount(), before + 1);
}

TEST_F(UIStartPanelTest, DesignerAidsFillTheBoardWithoutSpending) {
    ASSERT_NO_FATAL_FAILURE(Open(1000));
    ASSERT_FALSE(panel->StartButton()->Interactable()) << "nobody on the board yet";
    panel->SpawnAll();
    for (int i = 0; i < area->CellCount(); ++i) EXPECT_TRUE(area->GetCell(i)->hasCharacter) << i;
    EXPECT_FALSE(AddButton().Interactable());
    EXPECT_TRUE(panel->StartButton()->Interactable());
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(PartyManager::Default()->GetCharacterBuyCount(), 0);

    prefs->DeleteAll();
    ASSERT_NO_FATAL_FAILURE(Open(0));
    engine::GameObject* aid = world->CreateGameObject("Spawner", nullptr);
    auto* spawner = aid->AddComponent<StartPanelSpawner>();
    spawner->character = Data().startCharacter.Get();
    spawner->count = 2;
    world->Tick(kFrame);
    spawner->Spawn();
    EXPECT_TRUE(area->GetCell(0)->hasCharacter);
    EXPECT_TRUE(area->GetCell(1)->hasCharacter);
    EXPECT_FALSE(area->GetCell(2)->hasCharacter);
    EXPECT_EQ(PartyManager::Default()->GetCharacterBuyCount(), 0);
}

TEST_F(UIStartPanelTest, AnOrdinaryTapStartsTheBattleAndARestPicksInstead) {
    struct Case {
        const char* what;
        int heldMs;
        bool onFighter;
        bool starts;
        bool picks;
    };
    // Real taps last about 60 to 200 ms; resting the finger is how a fighter is picked up.
    const Case cases[] = {
        {"tap of 30 ms", 30, false, true, false},
        {"tap of 80 ms", 80, false, true, false},
        {"tap of 120 ms", 120, false, true, false},
        {"tap of 180 ms", 180, false, true, false},
        {"hold of 350 ms", 350, false, false, false},
        {"hold of 600 ms", 600, false, false, false},
        {"hold of 350 ms on a fighter", 350, true, false, true},
        {"hold of 600 ms on a fighter", 600, true, false, true},
        {"tap of 120 ms on a fighter", 120, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs->DeleteAll();
        ASSERT_NO_FATAL_FAILURE(Open(10, 1));
        ASSERT_TRUE(panel->StartButton()->Interactable());
        ActiveRagdollCharacter& fighter = FighterOn(0);
        const glm::vec2 at = c.onFighter ? ScreenOfCell(0) : Sky();
        input().Press(at);
        const int frames = static_cast<int>(std::lround(c.heldMs / 1000.0f / kFrame));
        for (int i = 0; i < frames; ++i) world->Tick(kFrame);
        EXPECT_EQ(fighter.inSelect, c.picks);
        input().Release(at);
        world->Tick(kFrame);
        EXPECT_EQ(State(), c.starts ? UIState::Process : UIState::Start);
        EXPECT_FALSE(fighter.inSelect);
    }
}

TEST_F(UIStartPanelTest, ASwipeAcrossTwoFightersPicksNothingAndStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(Open(1000, 2));
    ActiveRagdollCharacter* fighters[] = {&FighterOn(0), &FighterOn(1)};
    const glm::vec2 from = ScreenOfCell(0) + (ScreenOfCell(0) - ScreenOfCell(1)) * 0.5f;
    const glm::vec2 to = ScreenOfCell(1) + (ScreenOfCell(1) - ScreenOfCell(0)) * 0.5f;
    ASSERT_GT(glm::length((to - from) / 15.0f / glm::vec2(world->screenSize())),
              Data().distanceToRecast)
        << "each sample must recast";
    // A quick stroke of a finger: 0.25 s over both fighters, a sample every frame.
    input().Press(from);
    world->Tick(kFrame);
    for (int i = 1; i <= 15; ++i) {
        input().Move(from + (to - from) * (static_cast<float>(i) / 15.0f));
        world->Tick(kFrame);
        for (ActiveRagdollCharacter* fighter : fighters) ASSERT_FALSE(fighter->inSelect) << i;
    }
    input().Release(to);
    Run(0.5f);
    for (ActiveRagdollCharacter* fighter : fighters) EXPECT_FALSE(fighter->inSelect);
    EXPECT_EQ(&FighterOn(0), fighters[0]);
    EXPECT_EQ(&FighterOn(1), fighters[1]);
    EXPECT_FALSE(mover->InDirect());
    EXPECT_EQ(State(), UIState::Start);
}

// Short of the price, a tap on the add button is heard and refused: the button shakes and the
// denied sound plays instead of the click, and nothing is bought.
TEST_F(UIAddCharacterButtonTest, ARefusedTapShakesTheButtonAndSaysNo) {
    prefs->SetInt(PartyManager::PREFS_BUY_COUNT, 1);
    prefs->SetString(PartyManager::PREFS_PARTY, "5.thrower_1,");
    ASSERT_NO_FATAL_FAILURE(Open(100));
    ASSERT_FALSE(AddButton().Interactable());
    auto started = [](const char* pack) {
        const auto& counts = SoundHolder::Default()->startedCounts();
        const auto it = counts.find(pack);
        return it == counts.end() ? 0 : it->second;
    };
    const int denied = started("UIDenied");
    const int clicks = started("UIClick");
    auto* rect = AddButton().GetComponent<engine::RectTransform>();
    const glm::vec2 home = rect->anchoredPosition;
    TapAdd();
    EXPECT_NE(rect->anchoredPosition.x, home.x) << "no shake";
    EXPECT_EQ(started("UIDenied"), denied + 1);
    EXPECT_EQ(started("UIClick"), clicks);
    EXPECT_EQ(Money(), 100);
    EXPECT_FALSE(area->GetCell(0)->hasCharacter);
    Run(0.5f);
    EXPECT_EQ(rect->anchoredPosition, home);
}

TEST_F(UIStartPanelTest, ATapWithNobodyOnTheBoardPulsesTheAddButton) {
    ASSERT_NO_FATAL_FAILURE(Open(10));
    ASSERT_FALSE(panel->StartButton()->Interactable());
    engine::Transform& button = AddButton().transform();
    const glm::vec3 rest(1.0f);  // the resting size of the button's animation
    test_support::HoldTap(*world, Sky());
    EXPECT_EQ(panel->AddButtonPulses(), 1);
    EXPECT_GT(button.localScale().x, rest.x) << "the pulse is under way";
    // Quick taps restart the pulse from the resting size rather than growing the button.
    test_support::HoldTap(*world, Sky());
    test_support::HoldTap(*world, Sky());
    EXPECT_EQ(panel->AddButtonPulses(), 3);
    EXPECT_LE(button.localScale().x, rest.x * 1.151f);
    // The pulse goes through the button's own animation, which then takes up its idle pulse.
    Run(0.5f);
    const auto* animation = AddButton().GetComponent<UIButtonAnimation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->CurrentTween().IsActive());
    EXPECT_EQ(animation->CurrentTween().Duration(), std::numeric_limits<float>::infinity())
        << "not back on its idle pulse";
    EXPECT_EQ(State(), UIState::Start);

    // A hold is no tap, and once somebody stands on the board a tap starts the battle instead.
    input().Press(Sky());
    Run(0.5f);
    input().Release(Sky());
    world->Tick(kFrame);
    EXPECT_EQ(panel->AddButtonPulses(), 3);
    TapAdd();
    test_support::HoldTap(*world, Sky());
    EXPECT_EQ(panel->AddButtonPulses(), 3);
    EXPECT_EQ(State(), UIState::Process);
}

TEST_F(UIStartPanelTest, TapsDuringTheBattleDoNotStartItAgain) {
    ASSERT_NO_FATAL_FAILURE(Open(10, 1));
    auto levelsStarted = [&] {
        int n = 0;
        for (const auto& e : analytics.Events()) n += e.event == "level_started";
        return n;
    };
    test_support::HoldTap(*world, Sky());
    ASSERT_EQ(State(), UIState::Process);
    const float end = world->time().time + 3.0f;
    while (levelsStarted() == 0 && world->time().time < end) world->Tick(kFrame);
    ASSERT_EQ(levelsStarted(), 1) << "the battle starts once the camera has arrived";
    for (int i = 0; i < 4; ++i) {
        test_support::HoldTap(*world, Sky());
        Run(0.1f);
    }
    EXPECT_EQ(levelsStarted(), 1);
    EXPECT_EQ(State(), UIState::Process);
}

TEST_F(UIStartPanelTest, HoldingStillOnAFighterPicksItUp) {
    struct Case {
        const char* what;
        float holdSeconds;
        bool active = true;
        bool selectOnGround = true;
        bool moveOnGround = true;
        bool picked = false;
    };
    const float pick = 0.3f;  // timeToSelect of the configuration
    const Case cases[] = {
        {"held for timeToSelect", pick + 0.05f, true, true, true, true},
        {"released before timeToSelect", pick - 0.1f, true, true, true, false},
        {"panel inactive", pick + 0.2f, false, true, true, false},
        // The first cast of a touch goes against selectLayer: a miss there finds nothing, and a
        // moveLayer that hits nothing does not matter until a fighter is found.
        {"selectLayer hits nothing", pick + 0.2f, true, false, true, false},
        {"moveLayer hits nothing", pick + 0.05f, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs->DeleteAll();
        ASSERT_NO_FATAL_FAILURE(Open(1000, 1));
        ASSERT_FLOAT_EQ(Data().timeToSelect, pick);
        ASSERT_TRUE(AddButton().Interactable());
        panel->SetIsActive(c.active);
        panel->selectLayer = c.selectOnGround ? Layer("Ground") : engine::LayerMask(0);
        panel->moveLayer = c.moveOnGround ? Layer("Ground") : engine::LayerMask(0);
        ActiveRagdollCharacter& fighter = FighterOn(0);
        const glm::vec3 home = fighter.activeRagdoll->GetTargetPosition();
        const glm::vec3 cell = area->GetCell(0)->position + mover->selectIndicatorOffset;

        input().Press(ScreenOfCell(0));
        world->Tick(kFrame);
        // The first frame of the touch casts and finds the fighter's cell.
        EXPECT_EQ(MarkerIs(engine::Color::Yellow()), c.active && c.selectOnGround);
        if (c.active && c.selectOnGround) {
            EXPECT_LT(glm::distance(Marker().transform().position(), cell), 1e-4f);
        }
        Run(c.holdSeconds - kFrame);

        EXPECT_EQ(fighter.inSelect, c.picked);
        const glm::vec3 lifted = c.picked ? home + Data().selectOffset : home;
        EXPECT_LT(glm::distance(fighter.activeRagdoll->GetTargetPosition(), lifted), 1e-4f);
        EXPECT_EQ(MarkerIs(engine::Color::Green()), c.picked);
        EXPECT_EQ(AddButton().Interactable(), !c.picked);
        EXPECT_FALSE(mover->InDirect()) << "picked up, not yet dragged";

        input().Release(ScreenOfCell(0));
        world->Tick(kFrame);
        EXPECT_FALSE(fighter.inSelect);
        EXPECT_LT(glm::distance(fighter.activeRagdoll->GetTargetPosition(), home), 1e-4f);
        EXPECT_FALSE(Marker().enabled());
        EXPECT_EQ(&FighterOn(0), &fighter) << "a release without a drag leaves it on its cell";
        EXPECT_EQ(State(), UIState::Start);
    }
}

TEST_F(UIStartPanelTest, ASwipePicksNothingUntilTheFingerRests) {
    struct Case {
        const char* what;
        float restBeforeRelease;
        bool picked;
    };
    const Case cases[] = {
        {"swipe, short rest", 0.15f, false},
        // The fighter found first stays the candidate, so resting off it still lifts it.
        {"swipe, then resting on another fighter", 0.4f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs->DeleteAll();
        ASSERT_NO_FATAL_FAILURE(Open(1000, 3));
        const glm::vec2 from = ScreenOfCell(0);
        const glm::vec2 step = (ScreenOfCell(2) - from) / 8.0f;
        const glm::vec2 screen = glm::vec2(world->screenSize());
        ASSERT_GT(glm::length(step / screen), Data().distanceToRecast) << "each move must recast";
        ActiveRagdollCharacter* fighters[] = {&FighterOn(0), &FighterOn(1), &FighterOn(2)};

        // Touch samples at 30 Hz, out to the third fighter and back to the second: longer than
        // timeToSelect in all, with frames between the casts where the pick-up is tried.
        input().Press(from);
        world->Tick(kFrame);
        for (int i = 1; i <= 12; ++i) {
            input().Move(from + step * static_cast<float>(i <= 8 ? i : 16 - i));
            for (int f = 0; f < 2; ++f) {
                world->Tick(kFrame);
                for (ActiveRagdollCharacter* fighter : fighters)
                    ASSERT_FALSE(fighter->inSelect) << "sample " << i;
                ASSERT_FALSE(MarkerIs(engine::Color::Green())) << "sample " << i;
            }
        }
        ASSERT_GT(24 * kFrame, Data().timeToSelect);
        Run(c.restBeforeRelease);
        EXPECT_EQ(fighters[0]->inSelect, c.picked);
        EXPECT_FALSE(fighters[1]->inSelect || fighters[2]->inSelect);
        EXPECT_EQ(MarkerIs(engine::Color::Green()), c.picked);
        EXPECT_FALSE(mover->InDirect()) << "no cast since the pick-up, so no drag";

        input().Release(from + step * 4.0f);
        Run(0.5f);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(&FighterOn(i), fighters[i]);
        EXPECT_FALSE(fighters[0]->inSelect);
        EXPECT_EQ(State(), UIState::Start);
    }
}

}  // namespace
