/*
 * Checks how a hit weakens a fighter's limbs and how their strength returns. DamageRig sends hits
 * through Health, the handler answers by writing the five limb scales, and ticking the world lets
 * them recover so that they can be read at set times. Light hits recover over one second; heavy
 * ones first hold the scales at 0 for two seconds and ignore further hits until the fighter is up.
 * Death and deactivation put the scales back to 1.
 */
#include "game/characters/ActiveRagdollDamageHandler.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/FighterTestWorld.h"
#include "game/combat/Health.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Health, a bodiless ragdoll and the handler on one object: the handler only writes scales and
// switches the ragdoll, so its timing can be read without physics.
class DamageRig {
public:
    engine::World world{engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {1080, 1920}}};
    engine::GameObject* root = nullptr;
    Health* health = nullptr;
    ActiveRagdoll* ragdoll = nullptr;
    ActiveRagdollDamageHandler* handler = nullptr;

    DamageRig() {
        root = world.CreateGameObject("Fighter");
        health = root->AddComponent<Health>();
        // Far more than the default hit of 1 takes away, so a fighter dies only where a test deals
        // a deadly blow.
        health->maxHealth = 1000.0f;
        ragdoll = root->AddComponent<ActiveRagdoll>();
        handler = root->AddComponent<ActiveRagdollDamageHandler>();
        // One frame lets Health fill up and the handler switch itself off, so that each test
        // starts from rest.
        world.Tick(kFrame);
    }

    void Hit(float mass, float damage = 1.0f) {
        health->Hurt(DamageStruct(nullptr, TeamEnum::team1, damage, mass, glm::vec3(0, 0, 1)));
    }

    // Frames of 1/60 s until `seconds` more of game time has passed.
    void Run(float seconds) {
        // Rounded and not cut off, since 0.45 s divided by the frame time may come out just below
        // 27 and would then lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }

    std::array<float, 5> Scales() const {
        return {ragdoll->spineScale, ragdoll->handLScale, ragdoll->handRScale, ragdoll->footLScale,
                ragdoll->footRScale};
    }
    // All five limbs at `value`.
    void ExpectScales(float value, float tolerance, const char* when) const {
        // A tolerance of 0 asks for the exact value, which is used where the scales are set to 0
        // or 1 and not worked out from the clock.
        for (float s : Scales()) EXPECT_NEAR(s, value, tolerance) << when;
    }
};

TEST(ActiveRagdollDamageHandler, IdleHandlerKeepsItselfDisabled) {
    DamageRig rig;
    EXPECT_FALSE(rig.handler->enabled());
    rig.ExpectScales(1.0f, 0.0f, "idle");
}

TEST(ActiveRagdollDamageHandler, HitMassSetsTheScaleOfAllFiveLimbs) {
    struct Case {
        float mass;
        float scale;
        bool knockedDown;
    };
    // The scale is 1 - mass / 5 with a floor of 0.25: mass 2.5 gives 0.5, and 3.75 reaches the
    // floor, where 7.49 still is. From 7.5 on the scale drops to 0 and the fighter is knocked
    // down.
    for (const Case& c :
         {Case{0.001f, 0.9998f, false}, Case{1.0f, 0.8f, false}, Case{2.5f, 0.5f, false},
          Case{3.75f, 0.25f, false}, Case{7.49f, 0.25f, false}, Case{7.5f, 0.0f, true},
          Case{10.0f, 0.0f, true}}) {
        DamageRig rig;
        rig.Hit(c.mass);
        rig.ExpectScales(c.scale, 1e-5f, "right after the hit");
        EXPECT_EQ(rig.handler->waitToGetUp, c.knockedDown) << "mass " << c.mass;
        EXPECT_TRUE(rig.handler->enabled()) << "mass " << c.mass;
    }
}

TEST(ActiveRagdollDamageHandler, LightHitRecoversLinearlyThenResets) {
    DamageRig rig;
    rig.Hit(1.0f);
    rig.Run(0.5f);
    // Recovery runs from 0.8 to 1 in one second, so half of it gives 0.9. One frame changes the
    // scale by about 0.0033, which the tolerance covers.
    rig.ExpectScales(0.9f, 0.005f, "half a second later");
    rig.Run(0.45f);
    EXPECT_TRUE(rig.handler->enabled());
    rig.Run(0.1f);
    rig.ExpectScales(1.0f, 0.0f, "a little over a second later");
    EXPECT_FALSE(rig.handler->enabled());
    EXPECT_FALSE(rig.handler->hasHurt);
}

TEST(ActiveRagdollDamageHandler, KnockdownLiesTwoSecondsIgnoringHitsThenGetsUp) {
    DamageRig rig;
    rig.Hit(10.0f);
    rig.Run(1.0f);
    // Hit while lying, one second in. If it counted, the scale would jump to 0.8 and the check at
    // 1.9 s would fail.
    rig.Hit(1.0f);
    rig.Run(0.9f);
    rig.ExpectScales(0.0f, 0.0f, "still lying at 1.9 s");
    rig.Run(0.6f);
    rig.ExpectScales(0.5f, 0.02f, "half way up at 2.5 s");
    // Neither a second heavy hit nor a lighter one may interrupt getting up: the scale goes on to
    // 0.95 at 2.95 s as if nothing had happened.
    rig.Hit(10.0f);
    rig.Hit(2.5f);
    rig.Run(0.45f);
    rig.ExpectScales(0.95f, 0.02f, "hits while getting up change nothing");
    EXPECT_TRUE(rig.handler->waitToGetUp);
    rig.Run(0.1f);
    rig.ExpectScales(1.0f, 0.0f, "up after 3 s");
    EXPECT_FALSE(rig.handler->waitToGetUp);
    rig.Hit(2.5f);
    rig.ExpectScales(0.5f, 1e-5f, "hits count again");
}

TEST(ActiveRagdollDamageHandler, NewHitRestartsRecoveryFromItsOwnScale) {
    DamageRig rig;
    rig.Hit(5.0f);
    rig.Run(0.5f);
    // Mass 5 would give 0 but stops at the floor of 0.25, and half a second covers half of the
    // remaining 0.75: 0.25 + 0.375 = 0.625.
    rig.ExpectScales(0.625f, 0.015f, "recovering from 0.25");
    rig.Hit(1.0f);
    rig.ExpectScales(0.8f, 1e-5f, "the second hit's scale, though higher");
    EXPECT_EQ(rig.handler->rebalanceTime, 0.0f);
    rig.Run(0.5f);
    rig.ExpectScales(0.9f, 0.005f, "recovering from 0.8");
}

TEST(ActiveRagdollDamageHandler, KillingBlowCausesNoStaggerAndResurrectionRestoresTheRagdoll) {
    DamageRig rig;
    // Leaves the scales at 0.4, so that the return to 1 after the kill is a real change.
    rig.Hit(3.0f);
    rig.Hit(10.0f, 5000.0f);
    EXPECT_FALSE(rig.ragdoll->enabled());
    EXPECT_FALSE(rig.handler->enabled());
    rig.ExpectScales(1.0f, 0.0f, "after the kill");
    rig.health->Resurrect();
    EXPECT_TRUE(rig.ragdoll->enabled());
    rig.ExpectScales(1.0f, 0.0f, "after resurrection");
}

TEST(ActiveRagdollDamageHandler, DeactivationDuringRecoveryResets) {
    DamageRig rig;
    rig.Hit(10.0f);
    rig.root->SetActive(false);
    rig.ExpectScales(1.0f, 0.0f, "parked");
    rig.root->SetActive(true);
    EXPECT_FALSE(rig.handler->waitToGetUp);
    // A knockdown left over from before the deactivation would make the handler ignore this hit.
    rig.Hit(1.0f);
    rig.ExpectScales(0.8f, 1e-5f, "popped again");
}

// With the real fighter: a heavy hit collapses the ragdoll, which stands again after it.
TEST(ActiveRagdollDamageHandler, HeavyHitKnocksARealFighterDown) {
    fighter_test::FighterWorld fw;
    ActiveRagdollCharacter* fighter = fw.Spawn();
    ASSERT_NE(fighter, nullptr);
    auto* handler = fighter->gameObject().GetComponent<ActiveRagdollDamageHandler>();
    // Added only when the template brings none, so that a single handler answers the hit.
    if (handler == nullptr)
        handler = fighter->gameObject().AddComponent<ActiveRagdollDamageHandler>();
    ActiveRagdoll* ragdoll = fighter->activeRagdoll.Get();
    fighter_test::RunWatch watch(fw.world);
    watch.Run(0.5f);
    const float standing = ragdoll->HipsPosition().y;
    fighter->Health()->Hurt(
        DamageStruct(nullptr, TeamEnum::team1, 1.0f, 10.0f, glm::vec3(0, 0, 1)));
    // Ends inside the two seconds of lying, before the fighter starts to get up.
    watch.Run(1.5f);
    const float lying = ragdoll->HipsPosition().y;
    EXPECT_LT(lying, standing - 0.3f) << "standing " << standing;
    EXPECT_FALSE(watch.sawNaN());
}

}  // namespace
