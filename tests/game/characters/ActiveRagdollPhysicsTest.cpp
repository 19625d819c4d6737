// The fighter prefab under the active ragdoll's pushes, stepped headless through the engine.
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/PoolManager.h"
#include "tests/game/characters/FighterTestWorld.h"

using fighter_test::FighterWorld;
using fighter_test::Horizontal;
using fighter_test::RunWatch;
using fighter_test::YawAngle;

namespace {

constexpr float kNever = 1e9f;

struct Measured {
    float startHips = 0.0f;
    float minHipsRatio = kNever;  // lowest hips height over the start height
    bool headBelowHips = false;
    float drift = 0.0f;            // horizontal hips displacement at the end
    float settleError = 0.0f;      // horizontal hips distance from where it should stand
    float turnTime = kNever;       // until the hips face within 20° of the new facing
    float turnAngleAtLimit = 180.0f;
    float collapseTime = kNever;   // until the hips are below 40 % of their start height
    float standUpTime = kNever;    // until hips above 80 % with the head above them
};

struct Fighter {
    FighterWorld scene;
    ActiveRagdollCharacter* character = nullptr;
    ActiveRagdoll* ragdoll = nullptr;
    RunWatch watch{scene.world};
    Measured m;

    Fighter() {
        character = scene.Spawn();
        ragdoll = character->activeRagdoll.Get();
        scene.world.Tick(1.0f / 60.0f);  // first frame: Starts
        m.startHips = ragdoll->HipsPosition().y;
    }

    float HipsRatio() const { return ragdoll->HipsPosition().y / m.startHips; }
    bool Standing() const {
        return HipsRatio() > 0.8f && ragdoll->HeadPosition().y > ragdoll->HipsPosition().y;
    }
    // Upright-ness watched over a whole run.
    void Watch(float seconds) {
        watch.Run(seconds, [this] {
            m.minHipsRatio = std::min(m.minHipsRatio, HipsRatio());
            if (ragdoll->HeadPosition().y <= ragdoll->HipsPosition().y) m.headBelowHips = true;
        });
    }
    void Turn(float limit) {
        const glm::vec3 facing(1, 0, 0);
        character->LookFoward(facing);
        float t = 0.0f;
        watch.Run(limit, [&] {
            t += 1.0f / 60.0f;
            if (m.turnTime == kNever && YawAngle(ragdoll->HipsFoward(), facing) < 20.0f)
                m.turnTime = t;
        });
        m.turnAngleAtLimit = YawAngle(ragdoll->HipsFoward(), facing);
    }
    void CollapseAndStand(const std::function<void(bool)>& weaken) {
        watch.Run(1.0f);
        weaken(true);
        float t = 0.0f;
        watch.Run(2.0f, [&] {
            t += 1.0f / 60.0f;
            if (m.collapseTime == kNever && HipsRatio() < 0.4f) m.collapseTime = t;
        });
        weaken(false);
        t = 0.0f;
        watch.Run(3.0f, [&] {
            t += 1.0f / 60.0f;
            if (m.standUpTime == kNever && Standing()) m.standUpTime = t;
        });
    }
};

struct Scenario {
    const char* name;
    std::function<void(Fighter&)> run;
    std::function<void(const Measured&)> expect;
};

void ExpectUpright(const Measured& m) {
    EXPECT_GT(m.minHipsRatio, 0.8f);
    EXPECT_FALSE(m.headBelowHips);
}

const Scenario kScenarios[] = {
    {"FreeAnchorStandsThirtySeconds",
     [](Fighter& f) {
         const glm::vec3 start = f.ragdoll->HipsPosition();
         f.character->UnlockCharacter();
         f.Watch(30.0f);
         f.m.drift = Horizontal(f.ragdoll->HipsPosition() - start);
     },
     [](const Measured& m) {
         ExpectUpright(m);
         EXPECT_LT(m.drift, 0.5f);
     }},
    {"LockedFollowsTheRootTwoMetres",
     [](Fighter& f) {
         f.character->LockCharacter();
         f.watch.Run(1.0f);
         f.character->SetPosition(f.character->transform().position() + glm::vec3(2, 0, 0));
         f.Watch(3.0f);
         const glm::vec3 home =
             f.character->transform().position() + f.ragdoll->GetTargetPosition();
         f.m.settleError = Horizontal(f.ragdoll->HipsPosition() - home);
     },
     [](const Measured& m) {
         ExpectUpright(m);
         EXPECT_LT(m.settleError, 0.2f);
     }},
    {"LockedTurnsNinetyDegrees",
     [](Fighter& f) {
         f.character->LockCharacter();
         f.watch.Run(1.0f);
         f.Turn(1.5f);
     },
     [](const Measured& m) {
         EXPECT_LT(m.turnTime, 1.5f);
         EXPECT_LT(m.turnAngleAtLimit, 20.0f);
     }},
    {"FreeTurnsNinetyDegrees",
     [](Fighter& f) {
         f.character->UnlockCharacter();
         f.watch.Run(1.0f);
         f.Turn(1.5f);
     },
     [](const Measured& m) {
         EXPECT_LT(m.turnTime, 1.5f);
         EXPECT_LT(m.turnAngleAtLimit, 20.0f);
     }},
    {"ZeroScalesCollapseAndFreeFighterStandsUp",
     [](Fighter& f) {
         f.character->UnlockCharacter();
         f.CollapseAndStand([&f](bool weak) { f.ragdoll->SetAllScale(weak ? 0.0f : 1.0f); });
     },
     [](const Measured& m) {
         EXPECT_LE(m.collapseTime, 2.0f);
         EXPECT_LE(m.standUpTime, 3.0f);
     }},
    {"DisabledCollapsesAndFreeFighterStandsUp",
     [](Fighter& f) {
         f.character->UnlockCharacter();
         f.CollapseAndStand([&f](bool weak) { f.ragdoll->SetEnabled(!weak); });
     },
     [](const Measured& m) {
         EXPECT_LE(m.collapseTime, 2.0f);
         EXPECT_LE(m.standUpTime, 3.0f);
     }},
};

class FighterPhysics : public testing::TestWithParam<Scenario> {};

}  // namespace

TEST_P(FighterPhysics, BehavesWithinTolerance) {
    Fighter f;
    GetParam().run(f);
    const Measured& m = f.m;
    std::printf(
        "[figures] %s: startHips %.3f minHips %.2f drift %.3f settle %.3f turn %.2fs "
        "(%.1f deg at limit) collapse %.2fs standUp %.2fs farthest %.2f\n",
        GetParam().name, m.startHips, m.minHipsRatio, m.drift, m.settleError, m.turnTime,
        m.turnAngleAtLimit, m.collapseTime, m.standUpTime, f.watch.farthest());
    GetParam().expect(m);
    EXPECT_FALSE(f.watch.sawNaN());
    EXPECT_LT(f.watch.farthest(), 50.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, FighterPhysics, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

TEST(FighterPhysics, PoolReturnAfterCollapseRestoresRecordedPoseAtRest) {
    Fighter f;
    engine::GameObject* poolObject = f.scene.world.CreateGameObject("Pool");
    PoolManager* pool = poolObject->AddComponent<PoolManager>();
    ActiveRagdoll& ragdoll = *f.ragdoll;
    const std::vector<glm::vec3> recordedPos = ragdoll.bonesInitLocPos;
    const std::vector<glm::quat> recordedRot = ragdoll.bonesInitLocRot;
    ASSERT_EQ(ragdoll.bones.size(), 15u);

    f.character->UnlockCharacter();
    ragdoll.SetAllScale(0.0f);
    f.watch.Run(2.0f);
    ASSERT_LT(f.HipsRatio(), 0.4f);

    pool->Push(f.character, true);
    EXPECT_FALSE(f.character->gameObject().activeSelf());
    for (std::size_t i = 0; i < ragdoll.bones.size(); ++i) {
        engine::Rigidbody& bone = *ragdoll.bones[i];
        SCOPED_TRACE(bone.gameObject().name());
        EXPECT_LT(glm::distance(bone.transform().localPosition(), recordedPos[i]), 1e-5f);
        EXPECT_GT(std::abs(glm::dot(bone.transform().localRotation(), recordedRot[i])), 0.99999f);
        EXPECT_EQ(bone.velocity(), glm::vec3(0.0f));
        EXPECT_EQ(bone.angularVelocity(), glm::vec3(0.0f));
        EXPECT_FALSE(bone.isKinematic());
    }
    for (float scale : {ragdoll.SpineScale(), ragdoll.FootLScale(), ragdoll.FootRScale(),
                        ragdoll.HandLScale(), ragdoll.HandRScale()})
        EXPECT_EQ(scale, 1.0f);

    // Popped again elsewhere, it stands where it was put.
    PoolManager::IPoolObject* again =
        pool->Pop(f.character, glm::vec3(3, 0, 0), glm::quat(1, 0, 0, 0), false);
    ASSERT_EQ(again, f.character);
    f.character->UnlockCharacter();
    f.watch.Run(2.0f);
    EXPECT_TRUE(f.Standing());
    EXPECT_LT(Horizontal(ragdoll.HipsPosition() - glm::vec3(3, 0, 0)), 0.5f);
    EXPECT_FALSE(f.watch.sawNaN());
}
