/*
 * Drives fighters through a small battle world and checks how the AI controller takes, keeps and
 * drops a target, turns toward it, and decides when and from where to fire. Each test spawns
 * fighters through the fixture, gives one a target with SetTarget, and reads the target, the look
 * direction or the shots a recording weapon stored. Frames must pass between setting a target and
 * checking shots or facing, because the controller acts on the target as the world advances.
 * Damage events, by contrast, arrive within the Hurt call itself, so the test for them runs no
 * frames after the hits.
 */
#include "game/characters/AIController.h"

#include <map>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "game/battlefield/BattleTestSupport.h"

namespace {

using battle_test::BattleTest;
using battle_test::FighterOptions;
using battle_test::RecordingWeapon;

class AIControllerTest : public BattleTest {
protected:
    // Alive from the next frame on (Health fills up on its first frame).
    Character* Fighter(const std::string& specifier, glm::vec3 position,
                       FighterOptions options = {}) {
        Character* fighter = Pop(Template(specifier, options), position);
        Frames(1);
        return fighter;
    }
    // Gives null when the weapon held is not a RecordingWeapon, so callers use it only on fighters
    // made with options.recording set.
    static RecordingWeapon* RecorderOf(Character* c) {
        return dynamic_cast<RecordingWeapon*>(HolderOf(c)->Weapon());
    }
};

// The dead and the inactive fighter are offered twice: first while no target is held, where
// nothing may be taken, and then while a live one is held, which must survive both refusals.
TEST_F(AIControllerTest, SetTargetRefusesDeadOrInactiveFightersAndKeepsThePreviousOne) {
    Character* self = Fighter("self", {0, 0, 0});
    Character* first = Fighter("first", {0, 0, 5});
    Character* dead = Fighter("dead", {0, 0, 6});
    Character* inactive = Fighter("inactive", {0, 0, 7});
    Kill(dead);
    inactive->gameObject().SetActive(false);

    AIController* ai = AiOf(self);
    ai->SetTarget(dead);
    ai->SetTarget(inactive);
    ai->SetTarget(nullptr);
    EXPECT_FALSE(ai->HasTarget());
    ai->SetTarget(first);
    ai->SetTarget(dead);
    ai->SetTarget(inactive);
    EXPECT_TRUE(ai->HasTarget());
    EXPECT_EQ(ai->target.Get(), first);
}

// A death is noticed by a later check and not through an event at the kill: right after Kill both
// trackers still hold the dead target. Three frames then pass, more than one check needs, so a
// loss raised again on each check would push the count above 1.
TEST_F(AIControllerTest, DeadTargetIsDroppedAtTheNextCheckWithOneLossPerTracker) {
    Character* target = Fighter("target", {0, 0, 5});
    Character* trackers[] = {Fighter("one", {-1, 0, 0}), Fighter("two", {1, 0, 0})};
    std::map<Character*, int> losses;
    for (Character* t : trackers) {
        AiOf(t)->SetTarget(target);
        AiOf(t)->OnTargetLost.Add([&losses](Character* who) { ++losses[who]; });
    }
    Kill(target);
    for (Character* t : trackers) EXPECT_TRUE(AiOf(t)->HasTarget()) << "not at the moment of death";
    Frames(3);
    for (Character* t : trackers) {
        EXPECT_FALSE(AiOf(t)->HasTarget());
        // A tracker that raised no loss has no entry in the map; the lookup then creates one with
        // 0, which fails the comparison as it should.
        EXPECT_EQ(losses[t], 1);
    }
}

TEST_F(AIControllerTest, FiresOnlyWhenFacingTheTargetClosely) {
    struct Case {
        float degrees;
        bool fires;
    } cases[] = {{0.0f, true}, {60.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        FighterOptions options;
        options.recording = true;
        options.turnsInstantly = false;  // the body has not followed its facing yet
        Character* self = Fighter("self", {0, 0, 0}, options);
        const float rad = glm::radians(c.degrees);
        // Zero degrees lies straight ahead on +z and the angle opens toward +x, so 60 degrees puts
        // the target at about (4.33, 0, 2.5), still 5 away. Only the facing differs between the
        // two cases.
        Character* target = Fighter("target", glm::vec3(std::sin(rad), 0.0f, std::cos(rad)) * 5.0f);
        AiOf(self)->SetTarget(target);
        Frames(3);
        EXPECT_EQ(RecorderOf(self)->IsFire(), c.fires);
        EXPECT_EQ(RecorderOf(self)->targets.size(), c.fires ? 1u : 0u);  // then the cool-down runs
        // Both fighters are switched off so that they take no part in the next case, which spawns
        // a new pair around the same spot.
        self->gameObject().SetActive(false);
        target->gameObject().SetActive(false);
    }
}

// Two fighters jammed against each other often cannot turn: a target nearer than the own
// muzzle is struck without facing it, the shot starting between the two; one farther away
// still waits for the body to turn.
TEST_F(AIControllerTest, ATargetCloserThanTheMuzzleIsStruckWithoutFacingIt) {
    struct Case {
        float distance;  // straight to the side, with the muzzle 2 ahead
        bool fires;
    } cases[] = {{1.0f, true}, {1.9f, true}, {2.5f, false}, {5.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        FighterOptions options;
        options.recording = true;
        options.turnsInstantly = false;
        Character* self = Fighter("self", {0, 0, 0}, options);
        HolderOf(self)->Weapon()->transform().SetLocalPosition({0, 0, 2});
        // The target stands at a right angle to the body's facing, further off than the 60 degrees
        // that already hold fire in the test above. A shot here can therefore come only from the
        // rule about distance.
        Character* target = Fighter("target", {c.distance, 0, 0});
        AiOf(self)->SetTarget(target);
        Frames(3);
        RecordingWeapon* weapon = RecorderOf(self);
        ASSERT_EQ(weapon->targets.size(), c.fires ? 1u : 0u);
        if (c.fires) {
            const glm::vec3 from = weapon->origins[0];
            // At a distance of 1.9 the shot has to start with x between 0.19 and 1.71. The muzzle
            // sits at z = 2, so a z near 0 tells that the origin was moved onto the line between
            // the fighters.
            EXPECT_GT(from.x, 0.1f * c.distance) << "out of the own body";
            EXPECT_LT(from.x, 0.9f * c.distance) << "short of the target";
            EXPECT_NEAR(from.z, 0.0f, 1e-4f) << "not from the muzzle";
        }
        self->gameObject().SetActive(false);
        target->gameObject().SetActive(false);
    }
}

// The target is 3 higher, so a look direction straight at it would have a y of about 0.51 and an x
// of about 0.86. Expecting x = 1 as well as y = 0 shows that the height is dropped before the
// direction is normalised.
TEST_F(AIControllerTest, TurnsTowardTheTargetOnTheFlat) {
    Character* self = Fighter("self", {0, 0, 0});
    Character* target = Fighter("target", {5, 3, 0});
    AiOf(self)->SetTarget(target);
    Frames(1);
    const glm::vec3 look = self->LookDirection();
    EXPECT_NEAR(look.x, 1.0f, 1e-4f);
    EXPECT_NEAR(look.y, 0.0f, 1e-4f);
}

TEST_F(AIControllerTest, AimPointsSpreadEvenlyOverCentreBodyAndHead) {
    FighterOptions options;
    options.recording = true;
    options.fireRate = 1000.0f;  // ready every frame
    Character* self = Fighter("self", {0, 0, 0}, options);
    Character* target = Fighter("target", {0, 0, 5});
    AiOf(self)->SetTarget(target);
    Frames(600);
    const auto& shots = RecorderOf(self)->targets;
    // Up to ten of the 600 frames may pass without a shot, which leaves room for the first frames
    // of taking aim.
    ASSERT_GE(shots.size(), 590u);
    int counts[3] = {0, 0, 0};
    for (const glm::vec3& p : shots) {
        // Doubling turns the three heights into whole numbers, so rounding accepts a point up to
        // about a quarter of a unit off and the assertion below keeps the array index in range.
        const int which = engine::RoundToInt(p.y * 2.0f);  // centre 0, body 0.5, head 1
        ASSERT_TRUE(which >= 0 && which <= 2) << p.y;
        ++counts[which];
    }
    // With 600 shots each point should get about 200. If the points are drawn evenly at random,
    // the spread is about 11.5, so a margin of 60 is some five times that and does not hang on one
    // lucky sequence.
    for (int n : counts) EXPECT_NEAR(n, static_cast<int>(shots.size()) / 3, 60);
}

// A hit of 60 counts as 0.6 of full health, so the first is survived and the second, an equal one,
// kills. The second raises death in place of hurt, which is why "hurt" appears once in the order.
TEST_F(AIControllerTest, OwnDeathRaisesDeathThenTargetLostAndHurtOnlyForSurvivedHits) {
    Character* self = Fighter("self", {0, 0, 0});
    Character* target = Fighter("target", {0, 0, 5});
    AIController* ai = AiOf(self);
    ai->SetTarget(target);
    std::vector<std::string> order;
    ai->OnCharacterHurt.Add([&](Character* who, DamageStruct ds) {
        EXPECT_EQ(who, self);
        EXPECT_FLOAT_EQ(ds.percent, 0.6f);
        order.push_back("hurt");
    });
    ai->OnCharacterDeath.Add([&](Character* who, DamageStruct) {
        EXPECT_EQ(who, self);
        // HasTarget already answers false inside the death handler, although the loss itself is
        // announced after it.
        EXPECT_FALSE(ai->HasTarget());
        order.push_back("death");
    });
    ai->OnTargetLost.Add([&](Character*) { order.push_back("lost"); });
    HealthOf(self)->Hurt(DamageStruct(nullptr, TeamEnum::team1, 60.0f, 1.0f, {0, 0, 1}));
    HealthOf(self)->Hurt(DamageStruct(nullptr, TeamEnum::team1, 60.0f, 1.0f, {0, 0, 1}));
    EXPECT_EQ(order, (std::vector<std::string>{"hurt", "death", "lost"}));
    EXPECT_FALSE(ai->HasTarget());
}

}  // namespace
