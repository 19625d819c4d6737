#include "game/battlefield/BattleMover.h"

#include <gtest/gtest.h>

#include "game/battlefield/BattleTestSupport.h"

namespace {

using battle_test::BattleTest;

class BattleMoverTest : public BattleTest {
protected:
    BattleMoverTest() {
        a = Template("A");
        b = Template("B");
        c = Template("C");
        AddRecipe(a, b);
        NewBoard();
    }

    // The 3 x 2 board (spacing 2 and 3) with a fresh mover.
    void NewBoard(glm::vec3 position = glm::vec3(0.0f)) {
        area = Field("Player", {3, 2}, {2, 0, 3}, position);
        mover = Create<BattleMover>("Level", [this](BattleMover& m) { m.area = area; });
        merges = 0;
        mover->OnMergeComplete.Add([this](Character* result, BattlefieldCell* cell) {
            ++merges;
            merged = result;
            mergedCell = cell;
        });
    }

    Character* Place(Character* fighterTemplate, int cell) {
        Character* fighter = Pop(fighterTemplate);
        area->AddCharacter(fighter, cell);
        return fighter;
    }

    BattlefieldCell* Cell(int id) { return area->GetCell(id); }

    // The finger rests at `hit` for some frames, offering the nearest cell each frame, as the
    // start panel does (it offers nothing while the mover is merging).
    void Hold(Character* fighter, int fromCell, glm::vec3 hit, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (!mover->InMerge())
                mover->DirectMove(fighter, hit, Cell(fromCell), area->GetClosestCell(hit));
            Frames(1);
        }
    }
    // The finger is off: the panel calls DirectStop every frame while a drag lasts.
    void Lift(int maxFrames = 120) {
        for (int i = 0; i < maxFrames && mover->InDirect(); ++i) {
            mover->DirectStop();
            Frames(1);
        }
    }

    Character* a = nullptr;
    Character* b = nullptr;
    Character* c = nullptr;
    BattlefieldArea* area = nullptr;
    BattleMover* mover = nullptr;
    int merges = 0;
    Character* merged = nullptr;
    BattlefieldCell* mergedCell = nullptr;
};

TEST_F(BattleMoverTest, DraggedBackToItsOwnCellItLandsThereOnLift) {
    Character* fighter = Place(a, 0);
    Hold(fighter, 0, Cell(1)->position, 1);
    // Follows the finger at 5 units per second.
    EXPECT_NEAR(fighter->transform().position().x, -2.0f + 5.0f * flow_test::kFrame, 1e-4f);
    EXPECT_FALSE(Cell(0)->hasCharacter);
    EXPECT_TRUE(mover->InDirect());
    Hold(fighter, 0, Cell(1)->position, 40);
    EXPECT_EQ(fighter->transform().position(), Cell(1)->position);
    EXPECT_FALSE(Cell(1)->hasCharacter);  // hovering waits for the lift

    Hold(fighter, 0, Cell(0)->position, 40);
    Lift();
    EXPECT_FALSE(mover->InDirect());
    EXPECT_EQ(Cell(0)->character.Get(), fighter);
    EXPECT_FALSE(Cell(1)->hasCharacter);
    EXPECT_EQ(fighter->transform().position(), Cell(0)->position);
    Frames(1);
    EXPECT_FALSE(mover->enabled());
}

TEST_F(BattleMoverTest, TheFingerIsFollowedAtTheDirectSpeedAndTheLiftGlidesAtTheAutoSpeed) {
    // Unequal speeds, so a swap of the two shows.
    data->directMoveSpeed = 2.0f;
    data->directAutoMoveSpeed = 8.0f;
    Character* fighter = Place(a, 0);
    Hold(fighter, 0, Cell(1)->position, 1);
    EXPECT_NEAR(fighter->transform().position().x, -2.0f + 2.0f * flow_test::kFrame, 1e-4f);
    const float held = fighter->transform().position().x;
    mover->DirectStop();
    Frames(1);
    EXPECT_NEAR(fighter->transform().position().x, held + 8.0f * flow_test::kFrame, 1e-4f);
}

TEST_F(BattleMoverTest, OverADifferentKindTheLastAcceptableCellIsKept) {
    Character* fighter = Place(a, 0);
    Character* other = Place(c, 2);
    Hold(fighter, 0, Cell(1)->position, 30);
    Hold(fighter, 0, Cell(2)->position,
         30);  // refused as a target, but the fighter follows the finger
    EXPECT_EQ(mover->directTo, Cell(1));
    Lift();
    EXPECT_EQ(Cell(1)->character.Get(), fighter);
    EXPECT_EQ(fighter->transform().position(), Cell(1)->position);
    EXPECT_EQ(Cell(2)->character.Get(), other);
    EXPECT_FALSE(Cell(0)->hasCharacter);
    EXPECT_EQ(merges, 0);
}

TEST_F(BattleMoverTest, EqualKindWithoutRecipeIsRefused) {
    Character* fighter = Place(c, 0);
    Character* other = Place(c, 1);
    // Refused from the first offer: no drag starts and nothing moves.
    Hold(fighter, 0, Cell(1)->position, 5);
    EXPECT_FALSE(mover->InDirect());
    EXPECT_EQ(Cell(0)->character.Get(), fighter);

    Hold(fighter, 0, Cell(0)->position, 5);
    Hold(fighter, 0, Cell(1)->position, 40);
    Lift();
    EXPECT_EQ(Cell(0)->character.Get(), fighter);
    EXPECT_EQ(Cell(1)->character.Get(), other);
    EXPECT_EQ(merges, 0);
}

TEST_F(BattleMoverTest, EqualKindWithRecipeMergesOnArrivalBeforeTheLift) {
    Character* fighter = Place(a, 0);
    Character* partner = Place(a, 1);
    for (int i = 0; i < 60 && merges == 0; ++i) Hold(fighter, 0, Cell(1)->position, 1);
    ASSERT_EQ(merges, 1);
    EXPECT_TRUE(mover->InMerge());
    EXPECT_TRUE(mover->InDirect());
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->specifier, "B");
    EXPECT_EQ(mergedCell, Cell(1));
    EXPECT_EQ(Cell(1)->character.Get(), merged);
    EXPECT_FALSE(Cell(0)->hasCharacter);
    ASSERT_EQ(area->CharactersCount(), 1);
    EXPECT_EQ(area->GetCharacter(0), merged);
    EXPECT_EQ(HealthOf(merged)->Team(), area->Team());
    EXPECT_TRUE(Probe(merged)->locked);
    EXPECT_FALSE(fighter->gameObject().activeSelf());
    EXPECT_FALSE(partner->gameObject().activeSelf());

    Hold(fighter, 0, Cell(1)->position, 10);  // the finger stays down a while
    Lift();
    EXPECT_FALSE(mover->InDirect());
    EXPECT_FALSE(mover->InMerge());
    EXPECT_EQ(merges, 1);
    EXPECT_EQ(Cell(1)->character.Get(), merged);
}

// The finger may lift before the dragged fighter reaches its partner; afterwards the mover's
// step and the panel's DirectStop may come in either order. The merged fighter must stay. The
// partner's cell lies at the world origin, where the pool parks the consumed fighter, so a
// landing step would find it already on its goal.
TEST_F(BattleMoverTest, NoLandingAfterADirectMergeWhateverTheOrderOfTheSteps) {
    struct Case {
        bool liftBeforeArrival;
        bool panelStepsFirst;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "lift first " << k.liftBeforeArrival << ", panel first "
                                        << k.panelStepsFirst);
        NewBoard({0, 0, -1.5f});
        ASSERT_EQ(Cell(1)->position, glm::vec3(0.0f));
        Character* fighter = Place(a, 0);
        Place(a, 1);
        if (k.liftBeforeArrival) {
            mover->DirectMove(fighter, Cell(1)->position, Cell(0), Cell(1));
            mover->DirectStop();
            for (int i = 0; i < 120 && merges == 0; ++i) Frames(1);
        } else {
            for (int i = 0; i < 60 && merges == 0; ++i) Hold(fighter, 0, Cell(1)->position, 1);
        }
        ASSERT_EQ(merges, 1);
        if (k.panelStepsFirst && mover->InDirect())
            mover->DirectStop();
        Frames(1);
        Lift();
        Frames(30);
        EXPECT_EQ(merges, 1);
        EXPECT_FALSE(mover->IsWork());
        EXPECT_TRUE(Cell(1)->hasCharacter);
        EXPECT_EQ(Cell(1)->character.Get(), merged);
        EXPECT_FALSE(Cell(0)->hasCharacter);
        EXPECT_EQ(area->CharactersCount(), 1);
        EXPECT_TRUE(merged->gameObject().activeSelf());
        EXPECT_EQ(merged->transform().position(), Cell(1)->position);
    }
}

TEST_F(BattleMoverTest, TweenedMoveAndMergeFinishOnTheTargetCell) {
    Character* fighter = Place(a, 0);
    int moves = 0;
    mover->OnMoveComplete.Add([&](BattlefieldCell*, BattlefieldCell*) { ++moves; });
    ASSERT_TRUE(mover->CanMove(Cell(0), Cell(2)));
    mover->Move(Cell(0), Cell(2));
    EXPECT_TRUE(mover->InMove());
    Frames(40);  // 0.5 s
    EXPECT_EQ(moves, 1);
    EXPECT_FALSE(mover->InMove());
    EXPECT_EQ(Cell(2)->character.Get(), fighter);
    EXPECT_FALSE(Cell(0)->hasCharacter);
    EXPECT_EQ(fighter->transform().position(), Cell(2)->position);

    Place(c, 3);
    Place(c, 4);
    EXPECT_TRUE(mover->CanMerge(Cell(3), Cell(4)));  // the recipe list is not asked
    mover->Merge(Cell(3), Cell(4));
    EXPECT_FALSE(mover->InMove());  // no recipe for C: nothing happens

    Place(a, 5);
    mover->Merge(Cell(5), Cell(2));
    EXPECT_TRUE(mover->InMerge());
    Frames(40);
    EXPECT_EQ(merges, 1);
    EXPECT_FALSE(mover->IsWork());
    EXPECT_EQ(Cell(2)->character->specifier, "B");
    EXPECT_FALSE(Cell(5)->hasCharacter);
}

}  // namespace
