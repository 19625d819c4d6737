/*
 * Follows a projectile from launch to its return to the pool: detecting a target, resolving the
 * hit, reacting to it, turning in flight and being reset. A detector reports a collider, the
 * projectile works out the result and announces it through OnHit, and then its kind reacts, for
 * instance by pushing the body. Some tests call one of these stages directly, others let world
 * steps drive the whole chain. Templates are configured before launch because the shots are popped
 * from them.
 */
#include "game/weapons/Projectile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/combat/HitBox.h"
#include "game/core/LevelManager.h"
#include "game/weapons/ProjectileCollisionDetector.h"
#include "game/weapons/ProjectileLifeCycle.h"
#include "game/weapons/ProjectileLookVelocity.h"
#include "game/weapons/ProjectilePusher.h"
#include "game/weapons/ProjectileRayCastDetector.h"
#include "game/weapons/ProjectileTestSupport.h"

namespace {

using projectile_test::ProjectileTest;
using projectile_test::Target;

// A kind that only writes down what it was asked to do.
class RecordingProjectile final : public Projectile {
    RAGMERGE_TYPE(RecordingProjectile)
public:
    // Static because the instance that reacts is a pooled copy, not the template. While it is
    // null, reactions go unrecorded.
    static inline std::vector<std::string>* log = nullptr;
    void ProcessResult(HurtResultEnum r, engine::Collider*, const engine::RaycastHit&) override {
        if (log)
            log->push_back("react " + std::to_string(static_cast<int>(r)));
    }
};
RAGMERGE_REGISTER_COMPONENT(RecordingProjectile)

std::string Said(const char* what, HurtResultEnum r) {
    // Must build the same text as the recorder's "react" entry, since the two are compared as
    // strings.
    return std::string(what) + " " + std::to_string(static_cast<int>(r));
}

class ProjectileCoreTest : public ProjectileTest {
protected:
    // The static pointer refers to a member of this fixture, so it is cleared before that member
    // is destroyed.
    ~ProjectileCoreTest() override { RecordingProjectile::log = nullptr; }

    std::vector<std::string> log;
    std::vector<HurtResultEnum> hits;
};

TEST_F(ProjectileCoreTest, EveryReportIsOneAttemptAnnouncedBeforeTheKindReacts) {
    RecordingProjectile::log = &log;
    auto* shot = dynamic_cast<RecordingProjectile*>(Launch(
        Template<RecordingProjectile>("rec"), {0, 0, -5}, {0, 0, 5}, 1.0f, TeamEnum::team0, 40.0f));
    // A zero mass is set on purpose to reach the lower bound that the damage record is checked
    // against below.
    shot->mass = 0.0f;  // the record keeps it at 0.001
    shot->OnHit.Add([this](HurtResultEnum r) { log.push_back(Said("hit", r)); });
    // Zero hit points means MakeTarget adds no Health, which is why the wall answers with a miss.
    Target wall = MakeTarget({5, 0, 0}, TeamEnum::world, 0.0f);
    Target mate = MakeTarget({0, 0, 5}, TeamEnum::team0, 100.0f);
    Target enemy = MakeTarget({0, 0, 10}, TeamEnum::team1, 100.0f);
    // A body part: its HitBox leads to the owner's Health.
    Target owner = MakeTarget({0, 0, 20}, TeamEnum::team1, 100.0f);
    engine::GameObject* part = world().CreateGameObject("Part", &owner.object->transform());
    part->AddComponent<engine::BoxCollider>();
    part->AddComponent<HitBox>();
    Frames(1);
    std::vector<DamageStruct> received;
    enemy.health->OnHurt.Add([&](DamageStruct ds) { received.push_back(ds); });

    engine::RaycastHit hit{};
    hit.point = {0, 0, 9.5f};
    struct Case {
        engine::Collider* collider;
        HurtResultEnum expected;
        float healthAfter;
        Health* health;
    } cases[] = {
        {wall.collider, HurtResultEnum::miss, 0.0f, nullptr},
        {mate.collider, HurtResultEnum::friend_, 100.0f, mate.health},
        {enemy.collider, HurtResultEnum::enemy, 60.0f, enemy.health},
        {enemy.collider, HurtResultEnum::enemy, 20.0f, enemy.health},
        {enemy.collider, HurtResultEnum::kill, -20.0f, enemy.health},
        {enemy.collider, HurtResultEnum::dead, -20.0f, enemy.health},
        {part->GetComponent<engine::Collider>(), HurtResultEnum::enemy, 60.0f, owner.health},
    };
    // The order of the cases matters, as the enemy keeps its damage between them: 100, 60, 20,
    // then -20 on the kill. Health is not clamped at zero, and the hit on the dead enemy leaves it
    // at -20.
    for (const Case& c : cases) {
        log.clear();
        shot->ProcessHit(c.collider, hit);
        // Comparing the whole log proves both the order and that each report yields exactly one
        // announcement and one reaction.
        EXPECT_EQ(log,
                  (std::vector<std::string>{Said("hit", c.expected), Said("react", c.expected)}));
        if (c.health) {
            EXPECT_FLOAT_EQ(c.health->CurrentHealth(), c.healthAfter);
        }
    }
    // Four reports go to this enemy, yet OnHurt is expected just twice. The vector must have
    // entries before the first is read, hence the assert.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_FLOAT_EQ(received[0].mass, 0.001f);
    EXPECT_FLOAT_EQ(received[0].damage, 40.0f);
    EXPECT_EQ(received[0].team, TeamEnum::team0);
    // The shot was launched from z = -5 to z = 5, so the recorded direction is +z, whatever
    // collider was reported.
    EXPECT_NEAR(glm::length(received[0].direction - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(received[0].hit.point - hit.point), 0.0f, 1e-6f);
}

TEST_F(ProjectileCoreTest, RayDetectorHurtsOnEveryStepWhileTouchingThenAnswersDead) {
    Projectile* shotTemplate =
        Template<ProjectilePusher, ProjectileMover, ProjectileRayCastDetector>(
            "ray", false, [&](ProjectilePusher&, ProjectileMover&, ProjectileRayCastDetector* d) {
                // This detector takes the plain layer bit, unlike the collision detector tested
                // further down.
                d->targetMask = 1u << Layer("Fighters");
                d->rayLength = 1.0f;
            });
    // The box is 1 m deep and centred at 0.9, so its near face is at 0.4, inside the 1 m ray.
    [[maybe_unused]] Target enemy = MakeTarget({0, 1, 0.9f}, TeamEnum::team1, 100.0f, 1000.0f);
    Frames(1);
    // At rest, its ray on the target's face.
    Projectile* shot = Launch(shotTemplate, {0, 1, 0}, {0, 1, 5}, 0.0f, TeamEnum::team0, 40.0f);
    shot->OnHit.Add([this](HurtResultEnum r) { hits.push_back(r); });
    // One hit a step at 40 damage takes 100 to 60, 20 and -20, so the third step kills and the
    // last two find a dead target.
    Steps(5);
    EXPECT_EQ(hits, (std::vector<HurtResultEnum>{HurtResultEnum::enemy, HurtResultEnum::enemy,
                                                 HurtResultEnum::kill, HurtResultEnum::dead,
                                                 HurtResultEnum::dead}));
}

TEST_F(ProjectileCoreTest, TheRayStartsAtItsOffsetAndRunsItsLengthBothInUnitsOfTheForwardScale) {
    Projectile* shotTemplate =
        Template<ProjectilePusher, ProjectileMover, ProjectileRayCastDetector>(
            "scaled", false,
            [&](ProjectilePusher&, ProjectileMover&, ProjectileRayCastDetector* d) {
                d->targetMask = 1u << Layer("Fighters");
                d->rayOffset = 0.5f;
                d->rayLength = 1.0f;
                // The offset 0.5 and length 1 become 1 m and 2 m. A face at 2.2 would be missed
                // with an unscaled length, and one at 2.8 with an unscaled offset.
                d->transform().SetLocalScale({1.0f, 1.0f, 2.0f});
            });
    // Scale 2 along forward: the ray runs from 1 m to 3 m ahead. Cases by the near face of a
    // 1 m target.
    const struct {
        float face;
        bool hit;
    } cases[] = {{2.2f, true}, {2.8f, true}, {3.2f, false}};
    for (const auto& c : cases) {
        Target target = MakeTarget({0, 1, c.face + 0.5f}, TeamEnum::team1, 100.0f);
        Frames(1);
        Projectile* shot = Launch(shotTemplate, {0, 1, 0}, {0, 1, 5}, 0.0f);
        hits.clear();
        shot->OnHit.Add([this](HurtResultEnum r) { hits.push_back(r); });
        Steps(2);
        EXPECT_EQ(!hits.empty(), c.hit) << "a target whose face is " << c.face << " m ahead";
        // Shot and target are both removed, so the next case cannot hit what this one left behind.
        pools->Push(shot, true);
        world().DestroyImmediate(target.object);
    }
}

TEST_F(ProjectileCoreTest, PushIsFlightVelocityTimesMassAndDoubledByAKill) {
    struct Case {
        HurtResultEnum result;
        engine::ForceMode mode;
        // An impulse is divided by the body's mass: 5 * 1 / 2 = 2.5, or 5 for a kill. A velocity
        // change ignores that mass, giving 5 and 10.
        float expectedDv;  // flight 5 m/s, projectile mass 1, hit body 2 kg
    } cases[] = {
        {HurtResultEnum::enemy, engine::ForceMode::Impulse, 2.5f},
        {HurtResultEnum::kill, engine::ForceMode::Impulse, 5.0f},
        {HurtResultEnum::dead, engine::ForceMode::Impulse, 2.5f},
        {HurtResultEnum::miss, engine::ForceMode::Impulse, 2.5f},
        {HurtResultEnum::friend_, engine::ForceMode::Impulse, 0.0f},
        {HurtResultEnum::enemy, engine::ForceMode::VelocityChange, 5.0f},
        {HurtResultEnum::kill, engine::ForceMode::VelocityChange, 10.0f},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new specifier for each case gives it a pool of its own, so no shot with an earlier
        // force mode is reused.
        auto* shotTemplate = Template<ProjectilePusher>("push" + std::to_string(n++));
        shotTemplate->forceMode = c.mode;
        shotTemplate->mass = 1.0f;
        Target body = MakeTarget({3, 0, 0}, TeamEnum::team1, 0.0f, 2.0f);
        auto* shot =
            dynamic_cast<ProjectilePusher*>(Launch(shotTemplate, {0, 0, 0}, {3, 0, 0}, 5.0f));
        engine::RaycastHit hit{};
        // Hitting the centre of mass gives the push no lever arm, so it goes into linear velocity
        // alone.
        hit.point = body.body->worldCenterOfMass();
        shot->ProcessResult(c.result, body.collider, hit);
        EXPECT_NEAR(body.body->velocity().x, c.expectedDv, 1e-3f) << static_cast<int>(c.result);
        EXPECT_EQ(shot->targetBody.Get(), body.body);
        world().DestroyImmediate(body.object);
    }
    // A static collider is remembered but never pushed.
    auto* shot = dynamic_cast<ProjectilePusher*>(
        Launch(Template<ProjectilePusher>("static"), {0, 0, 0}, {3, 0, 0}, 5.0f));
    // Without a mass the target has a collider but no Rigidbody, so there is no body to remember.
    Target wall = MakeTarget({3, 0, 0}, TeamEnum::world, 0.0f);
    shot->ProcessResult(HurtResultEnum::miss, wall.collider, engine::RaycastHit{});
    EXPECT_EQ(shot->targetCollider.Get(), wall.collider);
    EXPECT_EQ(shot->targetBody.Get(), nullptr);
}

TEST_F(ProjectileCoreTest, CollisionDetectorNeedsTheMaskToEqualTwoToTheLayerPlusOne) {
    const int fighters = Layer("Fighters");
    struct Case {
        const char* name;
        // The mask is compared as a whole number, not tested bit by bit, so neither the layer's
        // bit alone nor a mask holding several layers matches.
        std::uint32_t mask;
        bool silence;  // ChangeDetectLayer(0) after the launch
        int detections;
    } cases[] = {
        {"2^layer + 1", (1u << fighters) + 1u, false, 1},
        {"the layer's bit alone", 1u << fighters, false, 0},
        {"the layer and another", (1u << fighters) | (1u << Layer("Ground")), false, 0},
        {"silenced", (1u << fighters) + 1u, true, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto* shotTemplate =
            Template<ProjectilePusher, ProjectileMover, ProjectileCollisionDetector>(
                "col" + std::to_string(n++), true,
                [&](ProjectilePusher&, ProjectileMover&, ProjectileCollisionDetector* d) {
                    d->targetMask = c.mask;
                });
        // Centred at -0.5 and 1 m high, the floor has its top at y = 0. The shot starts 0.3 above
        // it and heads straight down, so 30 steps are ample to land.
        Target floor = MakeTarget({0, -0.5f, 0}, TeamEnum::team1, 100.0f, 0.0f, {4, 1, 4});
        Frames(1);
        Projectile* shot = Launch(shotTemplate, {0, 0.3f, 0}, {0, -1, 0}, 1.0f);
        std::vector<engine::RaycastHit> records;
        std::vector<engine::Collider*> colliders;
        shot->detector->OnDetect.Add([&](engine::Collider* col, engine::RaycastHit h) {
            colliders.push_back(col);
            records.push_back(h);
        });
        if (c.silence) {
            shot->detector->ChangeDetectLayer(0);
            // The smallest mask that can match is 2^0 + 1 = 2, so a value of 1 matches no layer.
            EXPECT_EQ(shot->detector->currentTargetMask.value, 1u);
        }
        Steps(30);
        EXPECT_EQ(static_cast<int>(records.size()), c.detections) << c.name;
        if (!records.empty()) {
            EXPECT_EQ(colliders[0], floor.collider);
            EXPECT_EQ(records[0].collider, nullptr);  // point and normal only
            EXPECT_NEAR(records[0].point.y, 0.0f, 0.05f);
            EXPECT_GT(glm::length(records[0].normal), 0.5f);
            // A single 40-point loss shows that the contact was also passed on as one hit.
            EXPECT_FLOAT_EQ(floor.health->CurrentHealth(), 60.0f);
        }
        // Enabling again restores the authored mask.
        shot->detector->SetEnabled(false);
        shot->detector->SetEnabled(true);
        EXPECT_EQ(shot->detector->currentTargetMask.value, c.mask);
        world().DestroyImmediate(floor.object);
        pools->Push(shot, true);
    }
}

TEST_F(ProjectileCoreTest, LifeTimeEndsAtTheFirstLateStepAtOrAfterItAndLeavesACleanObject) {
    struct Case {
        float timeToPush;
        int framesAlive;     // frames of 1/60 s certainly still out after the pop
        // At 1/60 s a frame, 0.5 s is 30 frames: 29 are surely too early, and two more allow for
        // rounding at the limit.
        int framesToReturn;  // then gone after at most this many more
    } cases[] = {{0.0f, 0, 1}, {0.5f, 29, 2}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string specifier = "life" + std::to_string(n++);
        auto* shotTemplate =
            Template<ProjectilePusher, ProjectileMover, ProjectileRayCastDetector>(specifier);
        shotTemplate->gameObject().AddComponent<ProjectileLifeCycle>()->timeToPush = c.timeToPush;
        Projectile* shot = Launch(shotTemplate, {0, 5, 0}, {0, 5, 5}, 1.0f, TeamEnum::team1, 33.0f);
        // Stuck-like state that the return must undo.
        shot->Rig()->SetIsKinematic(true);
        shot->detector->SetEnabled(false);
        shot->mover->SetEnabled(false);
        for (int i = 0; i < c.framesAlive; ++i) {
            Frames(1);
            // Asserted on every frame, so an early return is reported with the frame on which it
            // happened.
            ASSERT_TRUE(shot->gameObject().activeSelf()) << c.timeToPush << " frame " << i;
        }
        Frames(c.framesToReturn);
        EXPECT_FALSE(shot->gameObject().activeSelf()) << c.timeToPush;
        // The pool is found by the kind's name followed by the specifier.
        EXPECT_EQ(pools->FindPool("ProjectilePusher" + specifier)->WaitingCount(), 1u);
        // Launched as team1 with 33 damage, so world and 100 can only be values restored by the
        // return.
        EXPECT_EQ(shot->team, TeamEnum::world);
        EXPECT_FLOAT_EQ(shot->damage, 100.0f);
        EXPECT_FALSE(shot->Rig()->isKinematic());
        EXPECT_TRUE(shot->detector->enabled());
        EXPECT_TRUE(shot->mover->enabled());
    }
}

TEST_F(ProjectileCoreTest, LookVelocityTurnsAlongFastMovesButNotAlongThePopJump) {
    auto* shotTemplate = Template<ProjectilePusher>("look");
    shotTemplate->gameObject().AddComponent<ProjectileLookVelocity>();
    struct Case {
        glm::vec3 velocity;
        glm::vec3 facing;  // after two steps (the first move is seen on the second), popped at x =
                           // 10 facing +z
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}},     // the pool-to-muzzle jump is no movement
        {{0, 0, 10}, {0, 0, 1}},    // 0.2 m a step: too slow to turn it
        {{0, 0, -20}, {0, 0, -1}},  // 0.4 m a step
    };
    for (const Case& c : cases) {
        Projectile* shot = Launch(shotTemplate, {10, 5, 0}, {10, 5, 5}, 0.0f);
        // The standard mover also turns a free body along its velocity and would hide what the
        // look component does.
        shot->mover->SetEnabled(false);  // only the look component turns it
        shot->Rig()->SetVelocity(c.velocity);
        Steps(2);
        EXPECT_GT(glm::dot(shot->transform().forward(), c.facing), 0.999f) << c.velocity.z;
        // Returning the shot lets the next case pop it again from the pool, which repeats the jump
        // to the muzzle.
        pools->Push(shot, true);
    }
}

TEST_F(ProjectileCoreTest, LookVelocityTurnsOnlyAboveAboutAThirdOfAMetreAStep) {
    auto* shotTemplate = Template<ProjectilePusher>("look");
    shotTemplate->gameObject().AddComponent<ProjectileLookVelocity>();
    // The squared step must pass 0.1: 0.30 m a step stays, 0.33 m turns.
    const struct {
        // A step lasts 0.02 s: 15 m/s gives 0.30 m, squared 0.09, and 16.5 m/s gives 0.33 m,
        // squared about 0.109. The speeds are negative so that a turn reverses the shot and cannot
        // be missed.
        float speed;
        bool turns;
    } cases[] = {{-15.0f, false}, {-16.5f, true}};
    for (const auto& c : cases) {
        Projectile* shot = Launch(shotTemplate, {10, 5, 0}, {10, 5, 5}, 0.0f);
        shot->mover->SetEnabled(false);
        shot->Rig()->SetVelocity({0, 0, c.speed});
        Steps(2);
        // Both sides are booleans, so a shot that turns when it should stay fails just like one
        // that stays when it should turn.
        EXPECT_EQ(glm::dot(shot->transform().forward(), glm::vec3(0, 0, -1)) > 0.999f, c.turns)
            << c.speed << " m/s";
        pools->Push(shot, true);
    }
}

TEST_F(ProjectileCoreTest, LevelPreLoadReturnsTheProjectilesThatAreOut) {
    auto* levels = Create<LevelManager>("Levels");
    auto* shotTemplate = Template<ProjectilePusher>("level");
    Projectile* out = Launch(shotTemplate, {0, 5, 0}, {0, 5, 5}, 1.0f);
    Projectile* parked = Launch(shotTemplate, {1, 5, 0}, {1, 5, 5}, 1.0f);
    Frames(1);  // first frame: they listen to the level manager from now on
    // Returned before the event, this shot checks that the handler does not add a waiting
    // projectile to the pool a second time.
    pools->Push(parked, true);
    levels->OnLevelPreLoad.Invoke();
    EXPECT_FALSE(out->gameObject().activeSelf());
    // Exactly two are waiting: the one returned by hand and the one brought back by the event.
    EXPECT_EQ(pools->FindPool("ProjectilePusherlevel")->WaitingCount(), 2u);
}

}  // namespace
