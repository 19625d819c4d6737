// The capture overlays on the main scene: the group merge gesture and the result overlays.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/characters/ActiveRagdollCharacter.h"
#include "game/controls/UIButton.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/PoolManager.h"
#include "game/flow/LevelMaster.h"
#include "game/tools/UICreative.h"
#include "game/tools/UICreativeMerge.h"
#include "game/ui/UIStartPanel.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;
using test_support::kFrame;

// Each test calls Open with the capture flags it needs, which replaces the world, so pointers
// taken before that call are no longer valid. Open uses fatal assertions, and these leave only the
// helper itself; callers therefore wrap it in ASSERT_NO_FATAL_FAILURE.
class CreativeTest : public test_support::MainSceneFixture {
protected:
    // The main scene with the capture flags as given, `fighters` bought on a fresh install.
    void Open(bool merge, bool winFail, int fighters = 0) {
        // Clearing comes first, otherwise it would wipe the money that pays for the fighters.
        prefs->DeleteAll();
        prefs->SetInt("MoneyCount", 5000);
        // Destroys the old world before the new one is built; assigning alone would have both
        // alive for a moment.
        world.reset();
        world = std::make_unique<engine::World>(engine::WorldSettings{RAGMERGE_CONTENT_DIR, 7});
        auto* data = world->assets().LoadAs<GameData>("data/GameData.json");
        ASSERT_NE(data, nullptr);
        // The flags are set on the loaded asset before the scene loads, so they are in place when
        // the scene's objects start.
        data->enableCreativeMerge = merge;
        data->enableCreativeWinFail = winFail;
        std::string error;
        ASSERT_TRUE(engine::LoadScene(*world, "scenes/main.json", error)) << error;
        // A run that has advanced two levels: the first levels' lessons stay away and the add
        // button keeps buying.
        LevelManager::Default()->localCounter = 2;
        Run(1.5f);
        panel = world->FindObjectOfType<UIStartPanel>();
        creativeMerge = world->FindObjectOfType<UICreativeMerge>();
        creative = world->FindObjectOfType<UICreative>();
        ASSERT_TRUE(panel && creativeMerge && creative);
        area = LevelManager::Default()
                   ->CurrentLevelRoot()
                   ->GetComponentInChildren<LevelMaster>()
                   ->PlayerBattlefield();
        // Buys through the real add button, with a pause after each tap. The tests count on
        // purchases filling the cells from 0 upwards.
        for (int i = 0; i < fighters; ++i) {
            test_support::HoldTap(
                *world,
                engine::RectTransform::ScreenRectOf(panel->AddButton()->gameObject()).center());
            Run(0.3f);
        }
    }
    glm::vec2 ScreenOfCell(int id) { return ScreenOf(area->GetCell(id)->position); }
    // Null when the cell is empty.
    Character* On(int id) { return area->GetCell(id)->character.Get(); }
    // Puts a fighter of the prefab on a cell, as a purchase would.
    Character* Place(const char* prefab, int cell) {
        // Skips the shop, so a test can choose both the kind and the cell. The fighter comes from
        // the pool and is then registered with the area, which ties it to the cell; the callers
        // pass cells that are still free.
        auto* shape = world->assets().LoadPrefab(prefab).GetComponent<Character>();
        auto* fighter = dynamic_cast<Character*>(PoolManager::Default()->Pop(
            shape, area->GetCell(cell)->position, area->GetCell(cell)->rotation, true));
        area->AddCharacter(fighter, *area->GetCell(cell));
        return fighter;
    }
    // A swipe through the given screen points, a few frames between each, then release.
    void Swipe(std::initializer_list<glm::vec2> points) {
        // Needs at least one point. The finger is still down when this returns, so a test can look
        // at the selection before it calls Release.
        auto it = points.begin();
        input().Press(*it);
        world->Tick(kFrame);
        glm::vec2 last = *it;
        for (++it; it != points.end(); ++it) {
            for (int i = 1; i <= 6; ++i) {
                input().Move(last + (*it - last) * (static_cast<float>(i) / 6.0f));
                world->Tick(kFrame);
            }
            last = *it;
        }
    }
    void Release(glm::vec2 at) {
        input().Release(at);
        world->Tick(kFrame);
    }
    // Returns true at once when no move is under way, so a true result alone does not prove a
    // merge; callers also check LastMerged. The limit is in game time, and running out of it
    // returns false.
    bool RunUntilMerged(float limit) {
        const float end = world->time().time + limit;
        while (creativeMerge->inMove && world->time().time < end) world->Tick(kFrame);
        return !creativeMerge->inMove;
    }

    UIStartPanel* panel = nullptr;
    UICreativeMerge* creativeMerge = nullptr;
    UICreative* creative = nullptr;
    BattlefieldArea* area = nullptr;
};

// The same still press is made with the flag off and on. Off, the start panel is active and lifts
// the fighter; on, the panel is inactive and the press puts the fighter in the merge selection
// without lifting it.
TEST_F(CreativeTest, TheMergeFlagDecidesWhoHandlesTouches) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "flag on" : "flag off");
        ASSERT_NO_FATAL_FAILURE(Open(on, false, 1));
        EXPECT_EQ(creativeMerge->enabled(), on);
        EXPECT_EQ(panel->IsActive(), !on);
        auto* fighter = dynamic_cast<ActiveRagdollCharacter*>(On(0));
        input().Press(ScreenOfCell(0));
        Run(0.6f);
        EXPECT_EQ(fighter->inSelect, !on) << "a rest picks up only through the start panel";
        EXPECT_EQ(creativeMerge->selected.size(), on ? 1u : 0u);
        Release(ScreenOfCell(0));
    }
}

TEST_F(CreativeTest, ASwipeAddsEachFighterOnceWithAMarkerAndATrailUnderTheFinger) {
    ASSERT_NO_FATAL_FAILURE(Open(true, false, 2));
    Character* first = On(0);
    Character* second = On(1);
    // Passes over each fighter twice. The selection keeps the order of first touch, and each
    // selected fighter gets one marker.
    Swipe({ScreenOfCell(0), ScreenOfCell(1), ScreenOfCell(0), ScreenOfCell(1)});
    ASSERT_EQ(creativeMerge->selected.size(), 2u) << "twice over each, added once";
    EXPECT_EQ(creativeMerge->selected[0].Get(), first);
    EXPECT_EQ(creativeMerge->selected[1].Get(), second);
    EXPECT_EQ(creativeMerge->indicators.size(), 2u);
    engine::LineRenderer& line = *creativeMerge->selectLine;
    // Two fixed points and the free end are the least that give the loop below a pair to compare.
    // The loop leaves out the last point, which follows the finger and may be closer than half a
    // unit.
    ASSERT_GE(line.positionCount(), 3);
    // Every fixed point is at least half a unit from the one before it.
    for (int i = 1; i + 1 < line.positionCount(); ++i)
        EXPECT_GE(glm::distance(line.GetPosition(i), line.GetPosition(i - 1)), 0.5f - 1e-4f) << i;
    const glm::vec3 under =
        area->GetCell(1)->position + creativeMerge->selectLineOffset;  // finger over cell 1
    EXPECT_LT(glm::distance(line.GetPosition(line.positionCount() - 1), under), 0.3f);
    Release(ScreenOfCell(1));
    EXPECT_EQ(line.positionCount(), 0) << "the trail goes on release";
    EXPECT_TRUE(creativeMerge->indicators.empty());
}

// Feeds hits straight into LineRender, without any touch. Distance is measured from the last fixed
// point, not from the previous hit: 0 is fixed, 0.2 and 0.4 are too near, 0.55 is fixed, 0.7 and
// 1.0 are too near to that, and 1.2 is fixed. Three fixed points and the end make four.
// Neighbouring hits are never more than 0.3 apart, so comparing those would fix nothing after the
// first.
TEST_F(CreativeTest, TheTrailFixesAPointEveryHalfUnitAndItsEndFollows) {
    ASSERT_NO_FATAL_FAILURE(Open(true, false));
    engine::LineRenderer& line = *creativeMerge->selectLine;
    creativeMerge->selectLineOffset = {0, 0.1f, 0};
    engine::RaycastHit hit;
    for (float x : {0.0f, 0.2f, 0.4f, 0.55f, 0.7f, 1.0f, 1.2f}) {
        hit.point = {x, 0, 0};
        creativeMerge->LineRender(hit);
    }
    ASSERT_EQ(line.positionCount(), 4);
    EXPECT_EQ(line.GetPosition(0), glm::vec3(0, 0.1f, 0));
    EXPECT_EQ(line.GetPosition(1), glm::vec3(0.55f, 0.1f, 0));
    EXPECT_EQ(line.GetPosition(2), glm::vec3(1.2f, 0.1f, 0)) << "1.2 is 0.65 past 0.55";
    EXPECT_EQ(line.GetPosition(3), glm::vec3(1.2f, 0.1f, 0)) << "the end under the finger";
}

TEST_F(CreativeTest, TheGroupMeetsAtHeightZeroAndTheNewFighterStandsThere) {
    ASSERT_NO_FATAL_FAILURE(Open(true, false, 2));
    const std::string kind = On(0)->specifier;
    Swipe({ScreenOfCell(0), ScreenOfCell(1)});
    ASSERT_EQ(creativeMerge->selected.size(), 2u);
    // One of them lifted off the ground: the meeting point stays on it.
    On(1)->SetPosition(area->GetCell(1)->position + glm::vec3(0, 1.5f, 0));
    // Taken from the cells and not from the fighters, one of which is now 1.5 higher. A plain
    // average of the two would lift the meeting point by 0.75.
    const glm::vec3 expected = (area->GetCell(0)->position + area->GetCell(1)->position) * 0.5f;
    Release(ScreenOfCell(1));
    EXPECT_TRUE(creativeMerge->inMove);
    EXPECT_NEAR(creativeMerge->center.y, 0.0f, 1e-5f);
    EXPECT_NEAR(creativeMerge->center.x, expected.x, 1e-3f);
    ASSERT_TRUE(RunUntilMerged(5.0f));
    Character* merged = creativeMerge->LastMerged();
    ASSERT_NE(merged, nullptr);
    EXPECT_NE(merged->specifier, kind);
    EXPECT_LT(glm::distance(merged->transform().position(), glm::vec3(expected.x, 0, expected.z)),
              1e-3f)
        << "at the meeting point, not at its cell's centre";
    EXPECT_EQ(area->CharactersCount(), 1);
    int holders = 0;
    // Looks through every cell, because a fighter entered in two cells would still look right from
    // either one.
    for (int i = 0; i < area->CellCount(); ++i) holders += On(i) == merged;
    EXPECT_EQ(holders, 1) << "it holds exactly one cell";
}

TEST_F(CreativeTest, AGroupWithNothingToBecomeIsLetGo) {
    ASSERT_NO_FATAL_FAILURE(Open(true, false));
    // Placed directly, because the test needs these particular kinds.
    Character* top = Place("prefabs/fighters/cannoneer_3.json", 0);  // the last of the line
    Character* other = Place("prefabs/fighters/thrower_1.json", 1);
    Swipe({ScreenOfCell(0), ScreenOfCell(1)});
    ASSERT_EQ(creativeMerge->selected.size(), 2u);
    Release(ScreenOfCell(1));
    // Gives a move that was wrongly started time to show itself before the cells are checked.
    Run(1.0f);
    EXPECT_FALSE(creativeMerge->inMove);
    EXPECT_TRUE(creativeMerge->selected.empty());
    EXPECT_EQ(On(0), top) << "nobody lost, everyone on their own cell";
    EXPECT_EQ(On(1), other);
    EXPECT_EQ(area->CharactersCount(), 2);
}

// Fighters 0 and 2 are merged around fighter 1, so their average position falls on a cell that is
// taken. The new fighter must then be registered in cell 0 or 2, the ones its own group freed, and
// the count drops from three to two.
TEST_F(CreativeTest, TheNewFighterNeverTakesTheCellOfAFighterOutsideTheGroup) {
    ASSERT_NO_FATAL_FAILURE(Open(true, false, 3));  // cells 0, 1 and 2 in a row
    Character* outsider = On(1);
    const glm::vec3 middle = area->GetCell(1)->position;
    // Around the one in the middle: the group meets right on its cell.
    const glm::vec2 below = ScreenOfCell(4);
    // Going straight from cell 0 to cell 2 would cross the middle fighter and select it, so the
    // path dips through cell 4.
    Swipe({ScreenOfCell(0), below, ScreenOfCell(2)});
    ASSERT_EQ(creativeMerge->selected.size(), 2u) << "the middle fighter was not touched";
    Release(ScreenOfCell(2));
    EXPECT_NEAR(glm::distance(creativeMerge->center, middle), 0.0f, 1e-3f);
    ASSERT_TRUE(RunUntilMerged(5.0f));
    Character* merged = creativeMerge->LastMerged();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(On(1), outsider) << "the outsider keeps its cell";
    EXPECT_TRUE(On(0) == merged || On(2) == merged) << "the new one has a freed cell";
    EXPECT_EQ(area->CharactersCount(), 2);
}

TEST_F(CreativeTest, TheWinTitleNamesTheLevelJustWon) {
    ASSERT_NO_FATAL_FAILURE(Open(false, true, 1));
    EXPECT_TRUE(creative->enabled());
    EXPECT_FLOAT_EQ(creative->win->alpha, 0.0f);
    // Read before the battle, because the title must name the level that was played even if the
    // counter has moved on by the time it shows.
    const int level = LevelManager::Default()->CurrentLevelCount();
    test_support::HoldTap(*world, {world->screenSize().x * 0.5f, world->screenSize().y * 0.92f});
    const float end = world->time().time + 40.0f;
    // Stops on a loss as well, so a lost battle fails the next check at once and does not wait out
    // the 40 seconds.
    while (State() != UIState::Win && State() != UIState::Fail && world->time().time < end)
        world->Tick(kFrame);
    ASSERT_EQ(State(), UIState::Win) << "the first level is won by one fighter";
    // Leaves the overlay a second to fade in and grow; the scale is compared loosely because a
    // spring may still be settling.
    Run(1.0f);
    EXPECT_EQ(creative->winText->text, "LEVEL " + std::to_string(level) + " PASSED!");
    EXPECT_FLOAT_EQ(creative->win->alpha, 1.0f);
    EXPECT_NEAR(creative->win->transform().localScale().x, 1.0f, 0.02f) << "sprung to full size";
    EXPECT_FALSE(creative->winPanel->activeSelf()) << "the ordinary panel stays hidden";
}

// Calls the state handler directly, so no battle has to be lost. The resting position is read
// before the shake begins and serves as the reference for both its reach and its end.
TEST_F(CreativeTest, TheFailShakeEndsWhereItStarted) {
    ASSERT_NO_FATAL_FAILURE(Open(false, true));
    auto& rect = *creative->fail->GetComponent<engine::RectTransform>();
    const glm::vec2 start = rect.anchoredPosition;
    creative->OnStateChanged(UIState::Process, UIState::Fail);
    world->Tick(kFrame);
    EXPECT_FLOAT_EQ(creative->fail->color.a, 1.0f);
    float farthest = 0.0f;
    for (int i = 0; i < 66; ++i) {  // 1.1 s
        world->Tick(kFrame);
        // Keeps the largest offset over all frames, since a shake can pass through its start in
        // any single frame.
        farthest = std::max(farthest, glm::distance(rect.anchoredPosition, start));
    }
    EXPECT_GT(farthest, 10.0f) << "it shook";
    // About 1.3 s after the change to Fail the image must be back in place, to within a thousandth
    // of a unit.
    Run(0.2f);
    EXPECT_LT(glm::distance(rect.anchoredPosition, start), 1e-3f);
    EXPECT_FALSE(creative->failPanel->activeSelf());
    // Leaving Fail for Start hides the image again.
    creative->OnStateChanged(UIState::Fail, UIState::Start);
    EXPECT_FLOAT_EQ(creative->fail->color.a, 0.0f);
}

}  // namespace
