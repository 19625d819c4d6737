// The two lessons of the start screen on the main scene, driven through the real pointer
// routing: when they run, what they do to the board, the money and the controls, and how the
// merge lesson moves from "BUY" to "MERGE" and hides for good.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/controls/UIButton.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/core/PoolManager.h"
#include "game/flow/LevelMaster.h"
#include "game/flow/PartyManager.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/UIAddCharacterButton.h"
#include "game/ui/UIStartPanel.h"
#include "game/ui/UITutorialCharacterBuy.h"
#include "game/ui/UITutorialCharacterMerge.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIState;
using test_support::kFrame;

constexpr const char* kStart = "thrower_1";
constexpr const char* kOther = "archer_1";

std::string Party(std::initializer_list<const char*> kinds) {
    std::string text;
    int cell = 0;
    for (const char* kind : kinds) text += std::to_string(cell++) + "." + kind + ",";
    return text;
}

class UITutorialTest : public test_support::MainSceneFixture {
protected:
    // The saved state of a player who completed `completed` levels, then the main scene up to
    // just before its first frame.
    void Load(int completed, const std::string& party, int bought, int money) {
        prefs->DeleteAll();
        prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, completed);
        prefs->SetString(PartyManager::PREFS_PARTY, party);
        prefs->SetInt(PartyManager::PREFS_BUY_COUNT, bought);
        prefs->SetInt(MoneyService::PREFS_KEY_MONEY, money);
        LoadMainScene();
        panel = world->FindObjectOfType<UIStartPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NO_FATAL_FAILURE(FindLevel());
    }
    void FindLevel() {
        engine::GameObject* root = LevelManager::Default()->CurrentLevelRoot();
        ASSERT_NE(root, nullptr);
        auto* master = root->GetComponentInChildren<LevelMaster>();
        ASSERT_NE(master, nullptr);
        area = master->PlayerBattlefield();
        mover = master->BattleMover();
        ASSERT_TRUE(area && mover);
    }
    // The same and its first frames: the level's own lessons have set up.
    void Open(int completed, const std::string& party, int bought, int money) {
        ASSERT_NO_FATAL_FAILURE(Load(completed, party, bought, money));
        Run(0.5f);
    }

    // A copy of a lesson's overlay placed into the current level, as content would place it.
    template <class T>
    T* Place(const char* prefab) {
        engine::GameObject* root = LevelManager::Default()->CurrentLevelRoot();
        engine::GameObject* copy =
            world->Instantiate(world->assets().LoadPrefab(prefab), &root->transform());
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    // Removes the lessons the placed level brought, so a test places exactly the one it means.
    void RemoveLevelLessons() {
        engine::GameObject* root = LevelManager::Default()->CurrentLevelRoot();
        std::vector<UITutorialCharacterBuy*> buys;
        std::vector<UITutorialCharacterMerge*> merges;
        root->GetComponentsInChildren(buys, true);
        root->GetComponentsInChildren(merges, true);
        std::vector<engine::Ref<engine::GameObject>> lessons;
        for (auto* buy : buys) lessons.emplace_back(&buy->gameObject());
        for (auto* merge : merges) lessons.emplace_back(&merge->gameObject());
        for (auto& lesson : lessons)
            if (lesson)
                world->DestroyImmediate(lesson.Get());
    }

    UIButton& Start() { return *panel->StartButton(); }
    UIAddCharacterButton& Add() { return *dynamic_cast<UIAddCharacterButton*>(panel->AddButton()); }
    int Money() { return MoneyService::Default()->GetMoney(); }
    int Bought() { return PartyManager::Default()->GetCharacterBuyCount(); }
    int Price() { return GameData::Default()->PriceForPurchase(Bought()); }
    int Occupied() {
        int n = 0;
        for (int i = 0; i < area->CellCount(); ++i) n += area->GetCell(i)->hasCharacter;
        return n;
    }

    void TapAdd() {
        test_support::HoldTap(*world,
                              engine::RectTransform::ScreenRectOf(Add().gameObject()).center());
        Run(0.05f);
    }
    // Press on a cell, hold until the fighter is picked up, and drag it to another cell.
    void PickUpAndDrag(int fromCell, int toCell) {
        const glm::vec2 from = ScreenOf(area->GetCell(fromCell)->position);
        const glm::vec2 to = ScreenOf(area->GetCell(toCell)->position);
        input().Press(from);
        Run(GameData::Default()->timeToSelect + 0.2f);
        for (int i = 1; i <= 12; ++i) {
            input().Move(from + (to - from) * (static_cast<float>(i) / 12));
            world->Tick(kFrame);
        }
        Run(0.8f);
    }
    void Drop(int cell) {
        input().Release(ScreenOf(area->GetCell(cell)->position));
        Run(1.0f);
    }
    void TapTheField() {
        test_support::HoldTap(*world,
                              {world->screenSize().x * 0.5f, world->screenSize().y * 0.92f});
    }

    UIStartPanel* panel = nullptr;
    BattlefieldArea* area = nullptr;
    BattleMover* mover = nullptr;
};

TEST_F(UITutorialTest, LessonsRunOnTheFirstTwoLevelsUntilTwoLevelsWereAdvancedThisRun) {
    struct Case {
        int levelCount;  // the one-based level number, completed levels + 1
        int advanced;    // levels advanced since launch
        bool runs;
    };
    const Case cases[] = {
        {1, 0, true},  {2, 0, true},  {2, 1, true},  {1, 1, true},
        {3, 0, false}, {2, 2, false}, {1, 2, false}, {3, 1, false},
    };
    for (const bool buyLesson : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(buyLesson ? "buy" : "merge") + " lesson, level " +
                         std::to_string(c.levelCount) + ", advanced " + std::to_string(c.advanced));
            ASSERT_NO_FATAL_FAILURE(Load(c.levelCount - 1, Party({kStart}), 1, 1000));
            LevelManager::Default()->localCounter = c.advanced;
            RemoveLevelLessons();
            engine::Behaviour* lesson =
                buyLesson ? static_cast<engine::Behaviour*>(
                                Place<UITutorialCharacterBuy>("prefabs/ui/tutorial_buy.json"))
                          : Place<UITutorialCharacterMerge>("prefabs/ui/tutorial_merge.json");
            ASSERT_NE(lesson, nullptr);
            Run(0.5f);
            EXPECT_EQ(lesson->gameObject().activeSelf(), c.runs);
            // Skipped, the lesson leaves the board and the controls to the start panel.
            EXPECT_EQ(Occupied(), buyLesson && c.runs ? 0 : 1);
            EXPECT_EQ(Start().Lock(), c.runs);
            EXPECT_EQ(Start().Interactable(), !c.runs);
        }
    }
}

TEST_F(UITutorialTest, BuyLessonEmptiesTheBoardAndLowersTheBoughtCountNeverBelowZero) {
    struct Case {
        int bought;
        int boughtAfter;
    };
    const Case cases[] = {{3, 0}, {1, 0}, {0, 0}, {5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bought " + std::to_string(c.bought));
        ASSERT_NO_FATAL_FAILURE(Open(0, Party({kStart, kStart, kOther}), c.bought, 5000));
        EXPECT_EQ(Occupied(), 0);
        EXPECT_EQ(area->CharactersCount(), 0);
        EXPECT_EQ(Bought(), c.boughtAfter);
        EXPECT_EQ(Money(), 5000) << "a balance that can pay is not credited";
        EXPECT_EQ(Add().money->text, "ADD " + std::to_string(Price()) + " <sprite index=0>");
        EXPECT_TRUE(Add().Interactable());
        // The emptied board is saved with the lowered count, so a game killed now comes back
        // consistent instead of lowering the count again for the same fighters.
        EXPECT_EQ(prefs->GetString(PartyManager::PREFS_PARTY), Party({}));
        TapAdd();
        EXPECT_EQ(prefs->GetString(PartyManager::PREFS_PARTY), Party({kStart}));
    }
}

// The start money tops an empty balance up before any lesson looks, so the lesson is placed
// again on a board that was refilled and a balance spent to 0 meanwhile.
TEST_F(UITutorialTest, BuyLessonWithNoMoneyCreditsExactlyTheNewPrice) {
    ASSERT_NO_FATAL_FAILURE(Open(0, "", 0, 0));
    RemoveLevelLessons();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(area->SpawnCharacter(GameData::Default()->startCharacter.Get()));
        PartyManager::Default()->AddCharacterBuyCount();
    }
    MoneyService::Default()->SpendMoney(Money());
    ASSERT_EQ(Money(), 0);
    ASSERT_EQ(Bought(), 3);
    auto* lesson = Place<UITutorialCharacterBuy>("prefabs/ui/tutorial_buy.json");
    ASSERT_NE(lesson, nullptr);
    Run(0.3f);
    ASSERT_TRUE(lesson->Updated());
    EXPECT_EQ(Occupied(), 0);
    EXPECT_EQ(Bought(), 0);
    EXPECT_EQ(Money(), GameData::Default()->PriceForPurchase(0));
    TapAdd();
    EXPECT_EQ(Occupied(), 1);
    EXPECT_EQ(Money(), 0);
}

TEST_F(UITutorialTest, BuyLessonHoldsTheStartControlUntilThePurchase) {
    ASSERT_NO_FATAL_FAILURE(Open(0, "", 0, 0));
    auto* lesson = world->FindObjectOfType<UITutorialCharacterBuy>();
    ASSERT_TRUE(lesson && lesson->gameObject().activeSelf());
    EXPECT_EQ(lesson->_title->text, "BUY");
    EXPECT_NEAR(lesson->_mainGroup->alpha, 1.0f, 1e-4f);
    EXPECT_FALSE(Start().Interactable());
    // A fighter placed behind the lesson's back, and the panel shown again: the panel would
    // enable the start control now, the lock keeps it off.
    ASSERT_TRUE(area->SpawnCharacter(GameData::Default()->startCharacter.Get()));
    panel->ShowPanel(false);
    Start().SetInteractable(true);
    Run(0.5f);
    EXPECT_FALSE(Start().Interactable());
    EXPECT_TRUE(Add().Interactable());
    TapTheField();
    EXPECT_EQ(State(), UIState::Start) << "a tap on the field starts nothing during the lesson";

    TapAdd();
    EXPECT_TRUE(Start().Interactable()) << "the purchase hands the start control back at once";
    EXPECT_FALSE(Start().Lock());
    EXPECT_FALSE(Add().Lock());
    EXPECT_FALSE(Add().gameObject().activeSelf()) << "the add button rests until the battle";
    Run(0.5f);
    EXPECT_NEAR(lesson->_mainGroup->alpha, 0.0f, 1e-4f);
    TapTheField();
    EXPECT_EQ(State(), UIState::Process);
    Run(0.5f);
    EXPECT_TRUE(Add().gameObject().activeSelf()) << "leaving the start phase brings it back";
}

// Where the hand is at a moment of a pass: appearing at its start, then resting at its end.
glm::vec2 HandAt(engine::CanvasGroup& hand) {
    return engine::RectTransform::Of(hand.gameObject()).ScreenPosition();
}

TEST_F(UITutorialTest, TheHandsLoopAtTheirPaceBetweenTheirPoints) {
    ASSERT_NO_FATAL_FAILURE(Load(1, Party({kStart}), 1, 1000));
    world->Tick(kFrame);  // the set-up
    auto* lesson = world->FindObjectOfType<UITutorialCharacterMerge>();
    ASSERT_NE(lesson, nullptr);
    ASSERT_TRUE(lesson->Updated());
    EXPECT_NEAR(lesson->_anim.Duration(false), 2.35f, 1e-3f);
    const glm::vec2 button = engine::RectTransform::Of(Add().gameObject()).ScreenPosition();
    const engine::Canvas* canvas = engine::RectTransform::Of(lesson->hand->gameObject()).canvas();
    ASSERT_NE(canvas, nullptr);
    const glm::vec2 appear = button + glm::vec2(200.0f * canvas->ScaleFactor(), 0.0f);
    // One pass: pop-in 0.75 s at the start point, 0.25 s travel, 0.2 s rest on the button.
    Run(0.4f);
    EXPECT_LT(glm::distance(HandAt(*lesson->hand), appear), 1.0f);
    EXPECT_NEAR(lesson->hand->alpha, 1.0f, 1e-4f);
    Run(0.7f);
    EXPECT_LT(glm::distance(HandAt(*lesson->hand), button), 1.0f);
    // The title breathes between full and nine tenths of its size.
    const float titleScale = lesson->_title->transform().localScale().x;
    EXPECT_LT(titleScale, 1.0f);
    EXPECT_GE(titleScale, 0.9f - 1e-4f);
    // The second pass begins where the first did.
    Run(2.35f - 1.1f + 0.4f);
    EXPECT_LT(glm::distance(HandAt(*lesson->hand), appear), 1.0f);

    TapAdd();
    ASSERT_EQ(lesson->_title->text, "MERGE");
    // The dragging hand presses, rests as long as a pick-up takes (and a little), lifts and
    // only then drags: 1.96 s plus the rest.
    const float rest = GameData::Default()->timeToSelect + 0.1f;
    EXPECT_NEAR(lesson->_anim.Duration(false), 1.96f + rest, 1e-3f);
    const glm::vec2 from = ScreenOf(area->GetCharacter(1)->Center());
    const glm::vec2 to = ScreenOf(area->GetCharacter(0)->Center());
    // The points were taken once, when the new fighter had just popped in, so it has grown a
    // little since; the two fighters stand far further apart than that on the screen.
    ASSERT_GT(glm::distance(from, to), 120.0f);
    Run(0.4f - 0.05f);
    EXPECT_LT(glm::distance(HandAt(*lesson->hand), from), 40.0f);
    // Still there after the press, through the rest: the hand holds like a finger must.
    Run(0.75f + 0.12f + rest - 0.05f - 0.35f);
    EXPECT_LT(glm::distance(HandAt(*lesson->hand), from), 40.0f);
    EXPECT_LT(lesson->hand->transform().localScale().x, 0.95f) << "pressed down";
    Run(0.05f + 0.12f + 0.25f + 0.1f);
    EXPECT_LT(glm::distance(HandAt(*lesson->hand), to), 40.0f);
}

TEST_F(UITutorialTest, MergeLessonNeedsAStartFighterFirstOnTheBoard) {
    struct Case {
        const char* name;
        std::string party;
        int occupied;
    };
    const Case cases[] = {
        {"empty board", "", 0},
        {"another kind first", Party({kOther}), 1},
        {"another kind first, a start fighter after it", Party({kOther, kStart}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Open(1, c.party, 2, 1000));
        auto* lesson = world->FindObjectOfType<UITutorialCharacterMerge>();
        EXPECT_EQ(lesson, nullptr) << "its object deactivated itself";
        EXPECT_EQ(Occupied(), c.occupied);
        EXPECT_EQ(Bought(), 2);
        EXPECT_FALSE(Start().Lock());
        EXPECT_TRUE(Start().gameObject().activeSelf() || c.occupied == 0);
    }
}

TEST_F(UITutorialTest, MergeLessonKeepsOnlyTheFirstOfThreeStartFighters) {
    ASSERT_NO_FATAL_FAILURE(Load(1, Party({kStart, kStart, kStart}), 3, 1000));
    Run(0.05f);
    Character* first = area->GetCharacter(0);
    ASSERT_NE(first, nullptr);
    Run(0.5f);
    EXPECT_EQ(area->CharactersCount(), 1);
    EXPECT_EQ(area->GetCharacter(0), first);
    EXPECT_EQ(Occupied(), 1);
    EXPECT_TRUE(area->GetCell(0)->hasCharacter);
    EXPECT_EQ(Bought(), 1);
    EXPECT_EQ(Money(), 1000);
    EXPECT_FALSE(Start().gameObject().activeSelf());
    EXPECT_TRUE(Start().Lock());
    // The kept board is saved with the lowered count: a game killed now and started again
    // meets one fighter and keeps the count, instead of taking the same two off it twice.
    EXPECT_EQ(prefs->GetString(PartyManager::PREFS_PARTY), Party({kStart}));
    LoadMainScene();
    ASSERT_NO_FATAL_FAILURE(FindLevel());
    Run(0.5f);
    EXPECT_EQ(area->CharactersCount(), 1);
    EXPECT_EQ(Bought(), 1);
}

TEST_F(UITutorialTest, MergeLessonTurnsToMergeAtTheSecondLivingFighter) {
    ASSERT_NO_FATAL_FAILURE(Open(1, Party({kStart}), 1, 0));
    auto* lesson = world->FindObjectOfType<UITutorialCharacterMerge>();
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->_title->text, "BUY");
    EXPECT_GE(Money(), Price()) << "the lesson makes the purchase affordable";
    EXPECT_NEAR(lesson->hole->color.a, 0.0f, 1e-4f);
    // A fallen fighter joining the board is not the second one the lesson waits for.
    PoolManager* pool = PoolManager::Default();
    auto* fallen = dynamic_cast<Character*>(pool->Pop(GameData::Default()->startCharacter.Get(),
                                                      area->GetCell(5)->position,
                                                      area->GetCell(5)->rotation, true));
    ASSERT_NE(fallen, nullptr);
    Run(0.05f);  // a new fighter's first frame fills its health
    fallen->Health()->Kill();
    ASSERT_FALSE(fallen->Health()->IsAlive());
    area->AddCharacter(fallen, 5);
    Run(0.5f);
    EXPECT_EQ(lesson->_title->text, "BUY");
    EXPECT_NEAR(lesson->hole->color.a, 0.0f, 1e-4f);

    TapAdd();
    EXPECT_EQ(area->GetAliveCount(), 2);
    EXPECT_EQ(lesson->_title->text, "MERGE");
    Run(0.5f);
    EXPECT_NEAR(lesson->hole->color.a, 0.9375f, 1e-4f);
    EXPECT_NEAR(lesson->background->color.a, 0.0f, 1e-4f);
    EXPECT_FALSE(Start().Interactable());
    EXPECT_FALSE(Start().gameObject().activeSelf());
}

TEST_F(UITutorialTest, APickUpHidesTheMergeLessonUntilTheDropAndOnlyAMergeBringsTheStartBack) {
    for (const bool duringMerge : {false, true}) {
        SCOPED_TRACE(duringMerge ? "merge stage" : "buy stage");
        ASSERT_NO_FATAL_FAILURE(Open(1, Party({kStart}), 1, 1000));
        auto* lesson = world->FindObjectOfType<UITutorialCharacterMerge>();
        ASSERT_NE(lesson, nullptr);
        if (duringMerge) {
            TapAdd();
            ASSERT_EQ(lesson->_title->text, "MERGE");
            Run(0.5f);
        }
        // Picked up and put down on a free cell: no merge.
        PickUpAndDrag(0, 4);
        EXPECT_NEAR(lesson->_mainGroup->alpha, 0.0f, 1e-4f) << "hidden while the finger works";
        Drop(4);
        EXPECT_NEAR(lesson->_mainGroup->alpha, 1.0f, 1e-4f) << "back once the fighter is down";
        EXPECT_EQ(lesson->_title->text, duringMerge ? "MERGE" : "BUY");
        EXPECT_NEAR(lesson->hole->color.a, duringMerge ? 0.9375f : 0.0f, 1e-4f);
        EXPECT_FALSE(Start().gameObject().activeSelf());
        EXPECT_FALSE(Start().Interactable());
        if (!duringMerge)
            TapAdd();
        ASSERT_EQ(area->GetAliveCount(), 2);
        Run(0.5f);
        EXPECT_EQ(lesson->_title->text, "MERGE");
        // The hand shows the fighters where they stand now.
        ASSERT_TRUE(lesson->HandFrom() && lesson->HandTo());
        EXPECT_TRUE(area->GetCell(4)->character.Get() == lesson->HandFrom() ||
                    area->GetCell(4)->character.Get() == lesson->HandTo());
        // The merge itself gives the start control back and ends the lesson.
        const int a = area->GetCell(4)->hasCharacter ? 4 : 0;
        const int b = area->GetCell(1)->hasCharacter ? 1 : 0;
        ASSERT_NE(a, b);
        PickUpAndDrag(a, b);
        Drop(b);
        EXPECT_EQ(area->GetAliveCount(), 1);
        EXPECT_TRUE(lesson->Merged());
        EXPECT_NEAR(lesson->_mainGroup->alpha, 0.0f, 1e-4f);
        EXPECT_TRUE(Start().Interactable());
        EXPECT_TRUE(Start().gameObject().activeSelf());
        TapTheField();
        EXPECT_EQ(State(), UIState::Process);
    }
}

// What a new player may do on the start screen of a lesson, in any order.
enum class Step { Buy, Merge, ToEmpty, DragBack, Restart };

const char* NameOf(Step step) {
    switch (step) {
        case Step::Buy:
            return "buy";
        case Step::Merge:
            return "merge";
        case Step::ToEmpty:
            return "to an empty cell";
        case Step::DragBack:
            return "drag back";
        case Step::Restart:
            return "quit and start again";
    }
    return "?";
}

class UITutorialPathTest : public UITutorialTest {
protected:
    int CellOf(const Character* fighter) {
        for (int i = 0; i < area->CellCount(); ++i)
            if (area->GetCell(i)->hasCharacter && area->GetCell(i)->character.Get() == fighter)
                return i;
        return -1;
    }
    int FirstEmptyCell() {
        for (int i = 0; i < area->CellCount(); ++i)
            if (!area->GetCell(i)->hasCharacter)
                return i;
        return -1;
    }
    // The newest fighter on the board, the one a player just bought.
    int NewestCell() {
        return area->CharactersCount() > 0 ? CellOf(area->GetCharacter(area->CharactersCount() - 1))
                                           : -1;
    }
    // The first two fighters of one kind, as cells.
    bool Twins(int& from, int& to) {
        for (int j = 1; j < area->CharactersCount(); ++j)
            for (int i = 0; i < j; ++i)
                if (area->GetCharacter(i)->specifier == area->GetCharacter(j)->specifier) {
                    from = CellOf(area->GetCharacter(j));
                    to = CellOf(area->GetCharacter(i));
                    return from >= 0 && to >= 0;
                }
        return false;
    }

    void Do(Step step) {
        SCOPED_TRACE(NameOf(step));
        switch (step) {
            case Step::Buy:
                TapAdd();
                break;
            case Step::Merge: {
                int from = -1, to = -1;
                if (Twins(from, to)) {
                    PickUpAndDrag(from, to);
                    Drop(to);
                }
                break;
            }
            case Step::ToEmpty: {
                const int from = NewestCell(), to = FirstEmptyCell();
                if (from >= 0 && to >= 0) {
                    PickUpAndDrag(from, to);
                    Drop(to);
                }
                break;
            }
            case Step::DragBack: {
                const int from = NewestCell(), by = FirstEmptyCell();
                if (from >= 0 && by >= 0) {
                    // Out over a free cell and back onto its own before letting go.
                    PickUpAndDrag(from, by);
                    PickUpAndDragOn(by, from);
                    Drop(from);
                }
                break;
            }
            case Step::Restart:
                LoadMainScene();
                ASSERT_NO_FATAL_FAILURE(FindLevel());
                panel = world->FindObjectOfType<UIStartPanel>();
                Run(0.5f);
                break;
        }
        Run(0.5f);
    }
    // The finger, still down, slides on from one cell to another.
    void PickUpAndDragOn(int fromCell, int toCell) {
        const glm::vec2 from = ScreenOf(area->GetCell(fromCell)->position);
        const glm::vec2 to = ScreenOf(area->GetCell(toCell)->position);
        for (int i = 1; i <= 12; ++i) {
            input().Move(from + (to - from) * (static_cast<float>(i) / 12));
            world->Tick(test_support::kFrame);
        }
        Run(0.8f);
    }

    // Until the battle can start, a lesson is on the screen saying what to do, and that is what
    // the board needs: "MERGE" with two twins on it, "BUY" otherwise.
    void ExpectGuided() {
        if (Start().Interactable())
            return;
        auto* buy = world->FindObjectOfType<UITutorialCharacterBuy>();
        auto* merge = world->FindObjectOfType<UITutorialCharacterMerge>();
        engine::CanvasGroup* overlay = buy     ? buy->_mainGroup.Get()
                                       : merge ? merge->_mainGroup.Get()
                                               : nullptr;
        engine::RichTextLabel* title = buy     ? buy->_title.Get()
                                       : merge ? merge->_title.Get()
                                               : nullptr;
        ASSERT_TRUE(overlay && title) << "the battle cannot start and no lesson is there";
        EXPECT_NEAR(overlay->alpha, 1.0f, 1e-3f) << "the lesson is hidden";
        int from = -1, to = -1;
        EXPECT_EQ(title->text, !buy && Twins(from, to) ? "MERGE" : "BUY");
    }
    // Does what the lesson shows until the battle can start; a player who follows it gets there.
    void FollowTheLesson() {
        for (int i = 0; i < 4 && !Start().Interactable(); ++i) {
            ASSERT_NO_FATAL_FAILURE(ExpectGuided());
            int from = -1, to = -1;
            Do(Twins(from, to) ? Step::Merge : Step::Buy);
        }
        EXPECT_TRUE(Start().Interactable());
        EXPECT_TRUE(Start().gameObject().activeSelf());
    }
};

TEST_F(UITutorialPathTest, EveryPathThroughTheLessonsEndsWithTheBattleReadyToStart) {
    struct Case {
        bool mergeLesson;
        std::vector<Step> steps;
    };
    using S = Step;
    const Case cases[] = {
        {false, {}},
        {false, {S::Buy}},
        {false, {S::Restart}},
        {false, {S::Buy, S::Restart}},
        {false, {S::Buy, S::ToEmpty}},
        {false, {S::Buy, S::DragBack}},
        {false, {S::Buy, S::Buy}},
        {false, {S::Buy, S::ToEmpty, S::Restart}},
        {true, {}},
        {true, {S::Buy, S::Merge}},
        {true, {S::Buy, S::ToEmpty}},
        {true, {S::Buy, S::DragBack}},
        {true, {S::Buy, S::Buy}},
        {true, {S::Buy, S::Buy, S::Merge}},
        {true, {S::ToEmpty}},
        {true, {S::DragBack}},
        {true, {S::ToEmpty, S::Buy, S::DragBack}},
        {true, {S::Buy, S::ToEmpty, S::DragBack, S::ToEmpty}},
        {true, {S::Restart}},
        {true, {S::Buy, S::Restart}},
        {true, {S::Buy, S::ToEmpty, S::Restart}},
        {true, {S::Buy, S::Merge, S::Restart}},
        {true, {S::Buy, S::Buy, S::Restart, S::Buy}},
    };
    for (const Case& c : cases) {
        std::string path = c.mergeLesson ? "merge lesson:" : "buy lesson:";
        for (Step step : c.steps) path += std::string(" ") + NameOf(step) + ",";
        SCOPED_TRACE(path);
        // The save: level 2 with one start fighter on cell 0 and 71 coins; a fresh
        // install for the buy lesson.
        if (c.mergeLesson)
            ASSERT_NO_FATAL_FAILURE(Open(1, Party({kStart}), 1, 71));
        else
            ASSERT_NO_FATAL_FAILURE(Open(0, "", 0, 0));
        for (Step step : c.steps) {
            ASSERT_NO_FATAL_FAILURE(Do(step));
            ASSERT_NO_FATAL_FAILURE(ExpectGuided()) << "after " << NameOf(step);
        }
        ASSERT_NO_FATAL_FAILURE(FollowTheLesson());
        TapTheField();
        EXPECT_EQ(State(), UIState::Process);
    }
}

TEST_F(UITutorialTest, ALessonGoesDownWithItsLevelMidWay) {
    ASSERT_NO_FATAL_FAILURE(Open(1, Party({kStart}), 1, 1000));
    TapAdd();
    ASSERT_NE(world->FindObjectOfType<UITutorialCharacterMerge>(), nullptr);
    // The level is replaced while the lesson listens to its mover and board.
    LevelManager::Default()->RestartLevel();
    ASSERT_NO_FATAL_FAILURE(FindLevel());
    Run(0.5f);
    auto* again = world->FindObjectOfType<UITutorialCharacterMerge>();
    ASSERT_NE(again, nullptr) << "the replayed level teaches again";
    EXPECT_EQ(again->_title->text, "BUY");
    EXPECT_EQ(area->GetAliveCount(), 1) << "the replay keeps only the first start fighter";
    EXPECT_TRUE(Start().Lock());
    // The phases move on with only the new lesson listening.
    Orlath::UI::Main::UIManager::Default()->SetCurentState(UIState::Process);
    Run(0.5f);
    EXPECT_NEAR(again->_mainGroup->alpha, 0.0f, 1e-4f);
}

// Nothing in the game replaces a level during the start phase today, but a lesson that goes
// early must not leave the controls it holds locked or hidden for the levels after it.
TEST_F(UITutorialTest, ALessonThatGoesEarlyReleasesTheControlsItHeld) {
    {
        SCOPED_TRACE("buy lesson before the purchase");
        ASSERT_NO_FATAL_FAILURE(Open(0, "", 0, 1000));
        auto* lesson = world->FindObjectOfType<UITutorialCharacterBuy>();
        ASSERT_NE(lesson, nullptr);
        ASSERT_TRUE(Start().Lock() && Add().Lock());
        world->DestroyImmediate(&lesson->gameObject());
        EXPECT_FALSE(Start().Lock());
        EXPECT_FALSE(Add().Lock());
    }
    {
        SCOPED_TRACE("buy lesson after the purchase, add button resting");
        ASSERT_NO_FATAL_FAILURE(Open(0, "", 0, 1000));
        auto* lesson = world->FindObjectOfType<UITutorialCharacterBuy>();
        ASSERT_NE(lesson, nullptr);
        TapAdd();
        ASSERT_FALSE(Add().gameObject().activeSelf());
        world->DestroyImmediate(&lesson->gameObject());
        EXPECT_TRUE(Add().gameObject().activeSelf());
    }
    {
        SCOPED_TRACE("merge lesson before the merge");
        ASSERT_NO_FATAL_FAILURE(Open(1, Party({kStart}), 1, 1000));
        ASSERT_TRUE(Start().Lock());
        // The next level replaces this one and its lesson; it has no lesson of its own.
        LevelManager::Default()->NextLevel();
        ASSERT_NO_FATAL_FAILURE(FindLevel());
        Run(0.5f);
        EXPECT_FALSE(Start().Lock());
        panel->ShowPanel(false);
        EXPECT_EQ(Start().Interactable(), area->HasAlive());
    }
}

TEST_F(UITutorialTest, ASceneWhoseAddButtonIsNotTheBuyButtonFailsTheSetUpWithAnError) {
    std::vector<std::string> errors;
    engine::LogHandler previous =
        engine::SetLogHandler([&](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Error)
                errors.emplace_back(m);
        });
    ASSERT_NO_FATAL_FAILURE(Load(0, Party({kStart}), 1, 1000));
    panel->addButton = panel->startButton;
    Run(0.5f);
    engine::SetLogHandler(previous);
    auto* lesson =
        LevelManager::Default()->CurrentLevelRoot()->GetComponentInChildren<UITutorialCharacterBuy>(
            true);
    ASSERT_NE(lesson, nullptr);
    EXPECT_FALSE(lesson->gameObject().activeSelf());
    EXPECT_EQ(Occupied(), 1) << "the board is left as it was";
    bool named = false;
    for (const std::string& e : errors)
        named |= e.find("UIAddCharacterButton") != std::string::npos;
    EXPECT_TRUE(named) << errors.size() << " errors";
}

}  // namespace
