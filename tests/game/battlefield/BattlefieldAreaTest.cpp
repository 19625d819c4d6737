/*
 * Checks the battlefield grid and the fighters on it: cell layout and lookup, spawning, team
 * shots, deaths, removal and the search for living fighters. Most tests build a prepared field,
 * fill it from a template and then raise the fighters' own events by hand, so no real combat runs.
 * Counters subscribed to the field's events show how it reacts. Tests with markers or a turned
 * field create the area themselves, because markers and pose must be in place before Prepare.
 */
#include "game/battlefield/BattlefieldArea.h"

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "game/battlefield/BattleTestSupport.h"
#include "game/battlefield/CharacterSpawner.h"

namespace {

using battle_test::BattleTest;

class BattlefieldAreaTest : public BattleTest {
protected:
    // The 3 x 2 example: spacing 2 between columns, 3 between rows, at the origin.
    BattlefieldArea* Example() { return Field("Player", {3, 2}, {2, 0, 3}); }

    // Adds a spawn marker as a child of the field. Call it before Prepare, which is what turns
    // markers into fighters.
    CharacterSpawner* Marker(BattlefieldArea* area, Character* fighterTemplate,
                             glm::vec3 position) {
        auto* marker = Create<CharacterSpawner>(
            "Marker", [&](CharacterSpawner& s) { s.template_ = fighterTemplate; },
            &area->transform());
        marker->transform().SetPosition(position);
        return marker;
    }
};

TEST_F(BattlefieldAreaTest, GridIsCentredRowMajorFromTheMinusXPlusZCorner) {
    BattlefieldArea* area = Example();
    ASSERT_EQ(area->CellCount(), 6);
    // Columns are centred on x = 0 with spacing 2, giving -2, 0 and 2. The two rows sit half a
    // spacing of 3 either side of z = 0, with the +z row first.
    const glm::vec3 expected[] = {{-2, 0, 1.5f},  {0, 0, 1.5f},  {2, 0, 1.5f},
                                  {-2, 0, -1.5f}, {0, 0, -1.5f}, {2, 0, -1.5f}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(area->GetCell(i)->position, expected[i]) << "cell " << i;
    // An index equal to the cell count is already out of range and yields null.
    EXPECT_EQ(area->GetCell(6), nullptr);
}

TEST_F(BattlefieldAreaTest, GridFollowsTheBattlefieldsPoseWhenBuilt) {
    auto* area = Create<BattlefieldArea>("Turned", [](BattlefieldArea& a) {
        a.gridSize = {3, 2};
        a.cellSize = {2, 0, 3};
    });
    // The pose is set before Prepare because the cells take it over at that moment.
    area->transform().SetPosition({10, 1, 0});
    area->transform().SetRotation(engine::Euler(0, 90, 0));
    area->Prepare();
    // A quarter turn about y maps local (x, z) to world (z, -x).
    const glm::vec3 cell0 = area->GetCell(0)->position;
    // Cell 0 is at local (-2, 0, 1.5). The turn makes that (1.5, 0, 2), and adding the position
    // (10, 1, 0) gives (11.5, 1, 2).
    EXPECT_NEAR(cell0.x, 11.5f, 1e-4f);
    EXPECT_NEAR(cell0.y, 1.0f, 1e-4f);
    EXPECT_NEAR(cell0.z, 2.0f, 1e-4f);
    EXPECT_NEAR(engine::Angle(area->GetCell(5)->rotation, engine::Euler(0, 90, 0)), 0.0f, 1e-3f);
    // Built once: moving the battlefield later leaves the cells where they were.
    area->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(area->GetCell(0)->position.x, 11.5f, 1e-4f);
}

TEST_F(BattlefieldAreaTest, ClosestCellTiesGoToTheHigherIndexAndCountHeight) {
    BattlefieldArea* area = Example();
    struct Case {
        glm::vec3 point;
        int cell;
    } cases[] = {
        {{-1, 0, 1.5f}, 1},                      // exactly between 0 and 1
        {{-1.01f, 0, 1.5f}, 0}, {{0, 0, 0}, 4},  // between 1 and 4 (and equidistant from none else)
        {{2, 50, -1.5f}, 5},                     // far above still resolves by full 3-D distance
        {{-100, 0, 100}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(area->GetClosestCell(c.point), area->GetCell(c.cell))
            << c.point.x << "," << c.point.z;
        // Both lookups must agree on the cell, including on ties and for points outside the grid.
        EXPECT_EQ(area->GetClosestPoint(c.point), area->GetCell(c.cell)->position);
    }
}

// The area reaches one full spacing beyond the outermost cell centres: 2 + 2 = 4 along x and 1.5 +
// 3 = 4.5 along z. The limits themselves count as outside.
TEST_F(BattlefieldAreaTest, ContainsPointUsesStrictMarginsOfOneSpacing) {
    BattlefieldArea* area = Example();
    struct Case {
        float x, z;
        bool inside;
    } cases[] = {
        {0, 0, true},     {-3.99f, 0, true}, {-4, 0, false},    {3.99f, 0, true},  {4, 0, false},
        {0, 4.49f, true}, {0, 4.5f, false},  {0, -4.49f, true}, {0, -4.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(area->ContainsPoint({c.x, 7.0f, c.z}), c.inside) << c.x << "," << c.z;
}

TEST_F(BattlefieldAreaTest, SpawnFillsFreeCellsInIndexOrderAndRefusesAFullBoard) {
    BattlefieldArea* area = Field("Small", {2, 1}, {2, 0, 2});
    Character* archer = Template("archer");
    std::vector<Character*> spawned;
    // Collects the fighters in spawn order, so each can be matched to the cell it should have
    // taken.
    area->OnSpawn.Add([&](Character* c) { spawned.push_back(c); });
    ASSERT_TRUE(area->SpawnCharacter(archer));
    ASSERT_TRUE(area->SpawnCharacter(archer));
    // Both cells are taken, so the third call fails. The size check below shows that it raises no
    // spawn event either.
    EXPECT_FALSE(area->SpawnCharacter(archer));
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(area->GetCell(0)->character.Get(), spawned[0]);
    EXPECT_EQ(area->GetCell(1)->character.Get(), spawned[1]);
    EXPECT_EQ(spawned[1]->transform().position(), area->GetCell(1)->position);
    EXPECT_TRUE(Probe(spawned[0])->locked);
    EXPECT_EQ(HealthOf(spawned[0])->Team(), area->Team());

    // Removal leaves the cell marked; the caller frees it, and the next spawn takes it.
    area->RemoveCharacter(spawned[0]);
    EXPECT_TRUE(area->GetCell(0)->hasCharacter);
    EXPECT_FALSE(Probe(spawned[0])->locked);
    area->GetCell(0)->Clear();
    // Cell 0 is free again and comes before the occupied cell 1, so the third fighter lands there
    // and the count returns to 2.
    ASSERT_TRUE(area->SpawnCharacter(archer));
    EXPECT_EQ(area->GetCell(0)->character.Get(), spawned[2]);
    EXPECT_EQ(area->CharactersCount(), 2);
}

TEST_F(BattlefieldAreaTest, MarkersSpawnOncePerCellAndOnlyWhenActive) {
    Character* knight = Template("knight");
    auto* area = Create<BattlefieldArea>("Enemy", [](BattlefieldArea& a) {
        a.gridSize = {3, 2};
        a.cellSize = {2, 0, 3};
    });
    // The nearest cell centre is (-2, 0, 1.5), so a marker needs only to be near its cell.
    Marker(area, knight, {-2.2f, 0, 1.4f});  // cell 0
    Marker(area, knight, {-1.8f, 0, 1.6f});  // cell 0 again: nothing
    Marker(area, knight, {2, 0, -1.5f});     // cell 5
    // This marker would fill cell 4 if it were active. It is switched off before Prepare looks at
    // the markers.
    Marker(area, knight, {0, 0, -1.5f})->gameObject().SetActive(false);
    area->Prepare();
    EXPECT_EQ(area->CharactersCount(), 2);
    EXPECT_TRUE(area->GetCell(0)->hasCharacter);
    EXPECT_TRUE(area->GetCell(5)->hasCharacter);
    EXPECT_FALSE(area->GetCell(4)->hasCharacter);
    // The fighter stands on the cell, not on the marker.
    EXPECT_EQ(area->GetCell(0)->character->transform().position(), area->GetCell(0)->position);
}

// The threshold is 0.75 times the living count, with halves going to the even number: 2 living
// give 1.5, so 2 shots; 6 give 4.5, so 4; 10 give 7.5, so 8.
TEST_F(BattlefieldAreaTest, TeamShotNeedsThreeQuartersOfTheLivingRoundedHalfToEven) {
    Character* archer = Template("archer");
    struct Case {
        int living, shots;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {6, 4}, {10, 8}};
    for (const Case& c : cases) {
        // A new field for each case starts with its own fighters and a shot counter at zero.
        BattlefieldArea* area = Field("Shooters", {10, 1}, {1, 0, 1});
        for (int i = 0; i < c.living; ++i) area->SpawnCharacter(archer);
        int teamShots = 0;
        area->OnTeamShoot.Add([&] { ++teamShots; });
        // One fighter fires every shot, so the field counts shots and not distinct shooters.
        WeaponHolder* holder = HolderOf(area->GetCharacter(0));
        int shots = 0;
        // The limit of 20 ends the loop if the team event never comes; the largest case needs 8.
        while (teamShots == 0 && shots < 20) {
            holder->OnShoot.Invoke();
            ++shots;
        }
        EXPECT_EQ(shots, c.shots) << c.living << " living";
        // Reaching the threshold resets the counter, so the next team shot starts from nothing.
        EXPECT_EQ(area->characterShootCounter, 0);
    }
}

TEST_F(BattlefieldAreaTest, DeadFighterStaysListedRaisesDeathOnceAndNeverAsksForATarget) {
    BattlefieldArea* area = Field("Four", {4, 1}, {1, 0, 1});
    Character* archer = Template("archer");
    for (int i = 0; i < 4; ++i) area->SpawnCharacter(archer);
    Frames(1);
    int deaths = 0, needTargets = 0, hurts = 0, teamShots = 0;
    area->OnDeath.Add([&](Character*, DamageStruct) { ++deaths; });
    area->OnNeedTarget.Add([&](Character*) { ++needTargets; });
    area->OnHurt.Add([&](Character*, DamageStruct) { ++hurts; });
    area->OnTeamShoot.Add([&] { ++teamShots; });

    Character* victim = area->GetCharacter(1);
    HolderOf(victim)->OnShoot.Invoke();  // 1 of 3 needed with four living
    // The death lowers the living count from 4 to 3, and so the threshold from 3 shots to 2. The
    // shot already counted is kept.
    Kill(victim);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(needTargets, 0);
    EXPECT_EQ(area->CharactersCount(), 4);
    EXPECT_EQ(area->GetAliveCount(), 3);
    EXPECT_EQ(area->GetCell(1)->character.Get(), victim);

    // The dead one's shots no longer count; with three living the next shot is the second of 2.
    HolderOf(victim)->OnShoot.Invoke();
    // Still the one shot fired before the death. The next living shot makes 2, which meets the
    // lowered threshold.
    EXPECT_EQ(area->characterShootCounter, 1);
    HolderOf(area->GetCharacter(0))->OnShoot.Invoke();
    EXPECT_EQ(teamShots, 1);

    // The hurt subscription survives the death (it ends with removal).
    AiOf(victim)->OnCharacterHurt.Invoke(victim, DamageStruct());
    EXPECT_EQ(hurts, 1);
}

TEST_F(BattlefieldAreaTest, AddIsIgnoredTwiceAndRemovalOrDestructionEndsEverySubscription) {
    BattlefieldArea* area = Field("Two", {2, 1}, {1, 0, 1});
    // Taken straight from the pool, so the fighter belongs to no field until AddCharacter is
    // called.
    Character* fighter = Pop(Template("archer"));
    int adds = 0, removes = 0;
    area->OnAdd.Add([&](Character*) { ++adds; });
    area->OnRemove.Add([&](Character*) { ++removes; });
    area->AddCharacter(fighter, 0);
    // The fighter is already listed, so asking for another cell changes nothing: no second event,
    // no second lock, and cell 1 stays free.
    area->AddCharacter(fighter, 1);
    EXPECT_EQ(adds, 1);
    EXPECT_FALSE(area->GetCell(1)->hasCharacter);
    EXPECT_EQ(Probe(fighter)->lockCount, 1);
    area->RemoveCharacter(fighter);
    // Removing a fighter that is no longer listed is ignored and raises no second event.
    area->RemoveCharacter(fighter);
    EXPECT_EQ(removes, 1);
    // A handler left behind would keep reporting this fighter to a field it has left, so all four
    // events must be empty.
    EXPECT_FALSE(AiOf(fighter)->OnCharacterDeath.HasSubscribers());
    EXPECT_FALSE(AiOf(fighter)->OnCharacterHurt.HasSubscribers());
    EXPECT_FALSE(AiOf(fighter)->OnTargetLost.HasSubscribers());
    EXPECT_FALSE(HolderOf(fighter)->OnShoot.HasSubscribers());

    // A cell-less placement turns the fighter but leaves it where it stands.
    fighter->transform().SetPosition({9, 0, 9});
    area->transform().SetRotation(engine::Euler(0, 180, 0));
    // Adding again after a removal works and subscribes anew, which gives the destruction check
    // below something to end.
    area->AddCharacter(fighter);
    EXPECT_EQ(fighter->transform().position(), glm::vec3(9, 0, 9));
    EXPECT_NEAR(engine::Angle(fighter->transform().rotation(), engine::Euler(0, 180, 0)), 0.0f,
                1e-3f);

    // Fighters outlive their battlefield in the pool: it must let go of them.
    world().DestroyImmediate(&area->gameObject());
    EXPECT_FALSE(AiOf(fighter)->OnCharacterDeath.HasSubscribers());
    EXPECT_FALSE(HolderOf(fighter)->OnShoot.HasSubscribers());
}

TEST_F(BattlefieldAreaTest, ClosestAndRandomLivingFighterSkipTheDead) {
    BattlefieldArea* area = Field("Row", {3, 1}, {2, 0, 2});
    Character* archer = Template("archer");
    for (int i = 0; i < 3; ++i) area->SpawnCharacter(archer);
    Character* left = area->GetCharacter(0);
    Character* middle = area->GetCharacter(1);
    Character* right = area->GetCharacter(2);

    Character* found = nullptr;
    // The row stands at x = -2, 0 and 2, so left and middle are both 1 away. The tie goes to the
    // higher index, as it does for cells.
    ASSERT_TRUE(area->GetClossestAliveCharacter(found, {-1, 0, 0}));  // tie left/middle
    EXPECT_EQ(found, middle);
    Kill(middle);
    ASSERT_TRUE(area->GetClossestAliveCharacter(found, {-1, 0, 0}));
    EXPECT_EQ(found, left);

    Kill(left);
    // The pick is random, so it is repeated. With one fighter alive, every draw must return that
    // one.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(area->GetRandomAliveCharacter(found));
        EXPECT_EQ(found, right);
    }
    Kill(right);
    // Starts with a non-null value to show that a failed search leaves the caller's variable as it
    // was.
    Character* untouched = middle;
    EXPECT_FALSE(area->GetClossestAliveCharacter(untouched, {0, 0, 0}));
    EXPECT_EQ(untouched, middle);
    EXPECT_FALSE(area->GetRandomAliveCharacter(untouched));
    EXPECT_FALSE(area->HasAlive());
}

}  // namespace
