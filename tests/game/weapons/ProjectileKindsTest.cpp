#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/combat/HitBox.h"
#include "game/weapons/ProjectileArrow.h"
#include "game/weapons/ProjectileCollisionDetector.h"
#include "game/weapons/ProjectileRock.h"
#include "game/weapons/ProjectileSpear.h"
#include "game/weapons/ProjectileTestSupport.h"
#include "game/weapons/WeaponShooter.h"

namespace {

using projectile_test::ProjectileTest;
using projectile_test::Target;

// A stand-in fighter: Health on the root, one free body part with a HitBox; on death the part
// moves to the dead layer as the fighters' own layer changer does.
struct Dummy {
    engine::GameObject* root = nullptr;
    Health* health = nullptr;
    engine::Rigidbody* part = nullptr;
};

class ProjectileKindsTest : public ProjectileTest {
protected:
    Dummy MakeDummy(const glm::vec3& position, float hp, float partMass = 50.0f) {
        Dummy d;
        d.root = world().CreateGameObject("Dummy");
        d.root->SetActive(false);
        d.root->SetLayer(Layer("Fighters"));
        d.health = d.root->AddComponent<Health>();
        d.health->maxHealth = hp;
        d.health->team = TeamEnum::team1;
        engine::GameObject* part = world().CreateGameObject("Part", &d.root->transform());
        part->SetLayer(Layer("Fighters"));
        part->transform().SetPosition(position);
        d.part = part->AddComponent<engine::Rigidbody>();
        d.part->SetMass(partMass);
        d.part->SetUseGravity(false);
        part->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
        part->AddComponent<HitBox>();
        const int dead = Layer("DeadFighters");
        d.health->OnDeath.Add([part, dead](DamageStruct) { part->SetLayer(dead); });
        d.root->SetActive(true);
        return d;
    }

    // Steps until `done` or `limit` steps passed; answers whether `done` came true.
    template <class F>
    bool StepUntil(F&& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Steps(1);
        }
        return done();
    }

    // Where a stuck projectile should sit on its body.
    static glm::vec3 Expected(const ProjectileArrow& arrow) {
        return arrow.attachBody->position() + arrow.attachBody->rotation() * arrow.connectPoint;
    }
};

TEST_F(ProjectileKindsTest, ArrowSticksOnceRidesAlongAndFallsFreeWhenItsBodyIsPooled) {
    Dummy dummy = MakeDummy({0, 1, 4}, 1000.0f);
    Frames(1);
    auto* arrow = dynamic_cast<ProjectileArrow*>(
        Launch(PrefabTemplate("prefabs/projectiles/arrow.json"), {0, 1, 0}, {0, 1, 4}, 18.0f));
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(StepUntil([&] { return arrow->Rig()->isKinematic(); }, 40));
    EXPECT_EQ(arrow->attachBody.Get(), dummy.part);
    EXPECT_FLOAT_EQ(dummy.health->CurrentHealth(), 960.0f);  // one attempt
    EXPECT_GT(dummy.part->velocity().z, 0.0f);               // pushed along the flight

    // Rides along, detection off, whatever its body does.
    dummy.part->transform().SetPosition({2, 3, 5});
    Steps(3);
    EXPECT_LT(glm::length(arrow->Rig()->position() - Expected(*arrow)), 0.02f);
    EXPECT_FALSE(arrow->detector->enabled());
    EXPECT_FALSE(arrow->Rig()->detectCollisions());
    EXPECT_FLOAT_EQ(dummy.health->CurrentHealth(), 960.0f);

    // Its fighter goes back to the pool: the arrow falls and detects again.
    const float stuckAt = arrow->Rig()->position().y;
    dummy.root->SetActive(false);
    Steps(20);
    EXPECT_FALSE(arrow->Rig()->isKinematic());
    EXPECT_TRUE(arrow->Rig()->detectCollisions());
    EXPECT_TRUE(arrow->detector->enabled());
    EXPECT_LT(arrow->Rig()->position().y, stuckAt - 0.3f);
    EXPECT_EQ(arrow->team, TeamEnum::team0);  // still the shooter's, so it can hurt again

    // Returned: a free, colliding, detecting arrow again.
    pools->Push(arrow, true);
    EXPECT_EQ(arrow->attachBody.Get(), nullptr);
    EXPECT_TRUE(arrow->Rig()->detectCollisions());
}

// (That a friend is not pushed is the pusher's table; here bodies also meet physically.)
TEST_F(ProjectileKindsTest, ArrowFliesOnThroughAFriend) {
    Dummy mate = MakeDummy({0, 1, 3}, 100.0f);
    mate.health->team = TeamEnum::team0;
    Frames(1);
    auto* arrow = dynamic_cast<ProjectileArrow*>(
        Launch(PrefabTemplate("prefabs/projectiles/arrow.json"), {0, 1, 0}, {0, 1, 3}, 18.0f));
    std::vector<HurtResultEnum> hits;
    arrow->OnHit.Add([&](HurtResultEnum r) { hits.push_back(r); });
    Steps(15);
    ASSERT_FALSE(hits.empty());
    for (HurtResultEnum r : hits) EXPECT_EQ(r, HurtResultEnum::friend_);
    EXPECT_FALSE(arrow->Rig()->isKinematic());
    EXPECT_FLOAT_EQ(mate.health->CurrentHealth(), 100.0f);
    EXPECT_EQ(arrow->attachBody.Get(), nullptr);
}

TEST_F(ProjectileKindsTest, SpearThatKillsJumpsForwardCarriesThePartAndSticksOnlyOnAMiss) {
    Dummy victim = MakeDummy({0, 1, 3}, 30.0f, 5.0f);
    // Something without health on layer 0, further along.
    Target wall = MakeTarget({0, 0.5f, 6}, TeamEnum::world, 0.0f, 500.0f, {4, 3, 0.5f}, "Default");
    wall.body->SetIsKinematic(true);  // the carried part would shove a free one away
    Frames(1);
    auto* spear = dynamic_cast<ProjectileSpear*>(
        Launch(PrefabTemplate("prefabs/projectiles/spear.json"), {0, 1, 0}, {0, 1, 3}, 15.0f));
    ASSERT_NE(spear, nullptr);
    glm::vec3 atKill{0.0f};
    std::vector<HurtResultEnum> hits;
    spear->OnHit.Add([&](HurtResultEnum r) {
        hits.push_back(r);
        if (r == HurtResultEnum::kill)
            atKill = spear->Rig()->position();
    });
    ASSERT_TRUE(StepUntil([&] { return spear->hasFollower; }, 40));
    const glm::vec3 forward = spear->Rig()->rotation() * glm::vec3(0, 0, 1);
    EXPECT_EQ(hits, std::vector<HurtResultEnum>{HurtResultEnum::kill});
    EXPECT_EQ(spear->followerBody.Get(), victim.part);
    EXPECT_TRUE(victim.part->isKinematic());
    EXPECT_EQ(spear->detector->currentTargetMask.value, 1u);  // layer 0 only
    Steps(1);
    // Jumped by penetrationOffset (0.5) on top of one step of flight.
    EXPECT_GT(glm::dot(spear->Rig()->position() - atKill, forward), 0.5f + 0.2f);

    // The part rides on the shaft (a step behind while it flies) until the spear sticks in the
    // wall, and stays with it.
    auto offShaft = [&] {
        return glm::length(
            victim.part->position() -
            (spear->Rig()->position() + spear->Rig()->rotation() * spear->followerConnectPoint));
    };
    Steps(1);
    EXPECT_LT(offShaft(), 15.0f * 0.02f + 0.05f);
    ASSERT_TRUE(StepUntil([&] { return spear->Rig()->isKinematic(); }, 40));
    EXPECT_EQ(spear->attachBody.Get(), wall.body);
    EXPECT_EQ(hits.back(), HurtResultEnum::miss);
    Steps(3);
    EXPECT_LT(offShaft(), 0.02f);
    EXPECT_LT(glm::length(spear->Rig()->position() - Expected(*spear)), 0.02f);

    // Returned: the part is let go.
    pools->Push(spear, true);
    EXPECT_FALSE(victim.part->isKinematic());
    EXPECT_EQ(spear->followerBody.Get(), nullptr);
    EXPECT_FALSE(spear->hasFollower);
}

TEST_F(ProjectileKindsTest, SpearThatOnlyWoundsSticks) {
    Dummy victim = MakeDummy({0, 1, 3}, 500.0f);
    Frames(1);
    auto* spear = dynamic_cast<ProjectileSpear*>(
        Launch(PrefabTemplate("prefabs/projectiles/spear.json"), {0, 1, 0}, {0, 1, 3}, 15.0f));
    ASSERT_TRUE(StepUntil([&] { return spear->Rig()->isKinematic(); }, 40));
    EXPECT_FALSE(spear->hasFollower);
    EXPECT_EQ(spear->attachBody.Get(), victim.part);
    EXPECT_FALSE(victim.part->isKinematic());
}

TEST_F(ProjectileKindsTest, RockStopsItsFlightOnTheFloorAndAfterOneFighterNeverHurtsAgain) {
    // The rock's mask names one layer; its floor here is on that layer, without health.
    [[maybe_unused]] Target floor =
        MakeTarget({0, -0.5f, 0}, TeamEnum::world, 0.0f, 0.0f, {20, 1, 20});
    Target first = MakeTarget({2, 0.5f, 0}, TeamEnum::team1, 100.0f, 0.0f, {1, 1, 4});
    Target second = MakeTarget({-2, 0.5f, 0}, TeamEnum::team1, 100.0f, 0.0f, {1, 1, 4});
    Frames(1);
    Projectile* rock =
        Launch(PrefabTemplate("prefabs/projectiles/rock.json"), {0, 1, 0}, {0, 0, 0}, 2.0f);
    std::vector<HurtResultEnum> hits;
    rock->OnHit.Add([&](HurtResultEnum r) { hits.push_back(r); });
    ASSERT_TRUE(StepUntil([&] { return !hits.empty(); }, 40));
    EXPECT_EQ(hits.front(), HurtResultEnum::miss);
    EXPECT_FALSE(rock->mover->enabled());
    EXPECT_TRUE(rock->detector->enabled());  // it can still hurt what it rolls into

    rock->Rig()->SetVelocity({6, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return first.health->CurrentHealth() < 100.0f; }, 40));
    EXPECT_FLOAT_EQ(first.health->CurrentHealth(), 60.0f);
    EXPECT_FALSE(rock->detector->enabled());

    rock->Rig()->SetVelocity({-8, 0, 0});
    Steps(40);
    EXPECT_LT(rock->Rig()->position().x, -1.0f);  // it did reach the second one
    EXPECT_FLOAT_EQ(second.health->CurrentHealth(), 100.0f);
    EXPECT_FLOAT_EQ(first.health->CurrentHealth(), 60.0f);
}

// Every weapon of the game fired by its prefab at a 100-point fighter-sized body 6 m away lands
// exactly one hit of its damage.
TEST_F(ProjectileKindsTest, EachWeaponPrefabLandsOneHitOnAFighterSixMetresAway) {
    const char* weapons[] = {"prefabs/weapons/bow.json", "prefabs/weapons/spear.json",
                             "prefabs/weapons/rock_thrower.json"};
    MakeTarget({0, -0.5f, 0}, TeamEnum::world, 0.0f, 0.0f, {40, 1, 40}, "Ground");
    auto* owner = Create<Health>("Owner", [](Health& h) { h.team = TeamEnum::team0; });
    float x = 0.0f;
    for (const char* path : weapons) {
        engine::GameObject* go = world().Instantiate(world().assets().LoadPrefab(path));
        ASSERT_NE(go, nullptr) << path;
        go->transform().SetPosition({x, 0, 0});
        auto* weapon = go->GetComponent<WeaponShooter>();
        ASSERT_NE(weapon, nullptr) << path;
        weapon->SetOwner(owner, nullptr, nullptr);
        Target enemy = MakeTarget({x, 0.9f, 6}, TeamEnum::team1, 100.0f, 80.0f, {0.5f, 1.8f, 0.4f});
        enemy.body->SetUseGravity(true);
        Frames(1);
        const glm::vec3 aim{x, 1.2f, 6};
        bool launched = false;
        for (int i = 0; i < 90 && !launched; ++i) {
            weapon->SetFire(true);
            launched = weapon->Shoot(weapon->ShootPoint().position(), aim) ==
                       Weapon::ShootStateEnum::process;
            Frames(1);
        }
        ASSERT_TRUE(launched) << path;
        Frames(90);
        EXPECT_FLOAT_EQ(enemy.health->CurrentHealth(), 100.0f - weapon->Damage()) << path;
        x += 10.0f;
    }
}

// A collision detector reports only a layer whose mask is exactly its own plus the default layer,
// so a prefab's mask naming anything beside the fighters would make its shots hurt nobody.
TEST_F(ProjectileKindsTest, EveryCollisionDetectingProjectileCanHurtAFighter) {
    const char* projectiles[] = {"prefabs/projectiles/rock.json", "prefabs/projectiles/arrow.json",
                                 "prefabs/projectiles/spear.json",
                                 "prefabs/projectiles/cannonball.json"};
    int checked = 0;
    for (const char* path : projectiles) {
        engine::GameObject* go = world().Instantiate(world().assets().LoadPrefab(path));
        ASSERT_NE(go, nullptr) << path;
        auto* detector = go->GetComponent<ProjectileCollisionDetector>();
        if (detector == nullptr)
            continue;
        ++checked;
        EXPECT_EQ(detector->targetMask.value,
                  ProjectileCollisionDetector::MaskFor(Layer("Fighters")))
            << path;
    }
    EXPECT_GE(checked, 2);
}

}  // namespace
