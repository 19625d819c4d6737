// The fighter prefab under the active ragdoll's pushes, stepped headless through the engine.
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/HingeJoint.h"
#include "game/core/PoolManager.h"
#include "tests/game/characters/FighterTestWorld.h"

using fighter_test::FighterWorld;
using fighter_test::Horizontal;
using fighter_test::RunWatch;
using fighter_test::YawAngle;

namespace {

// Stands for "it has not happened" in the time fields. It is far above every limit in the table,
// so an event that never comes fails its upper-bound check without a separate flag, and it also
// lets the first std::min take any real ratio.
constexpr float kNever = 1e9f;

// The initial values double as "not measured" marks. A scenario fills only the fields it needs,
// and the figures line leaves out a field that still holds its initial value.
struct Measured {
    float startHips = 0.0f;
    float minHipsRatio = kNever;  // lowest hips height over the start height
    bool headBelowHips = false;
    float drift = 0.0f;        // horizontal hips displacement at the end
    float settleError = 0.0f;  // horizontal hips distance from where it should stand
    float turnTime = kNever;   // until the hips face within 20° of the new facing
    float turnAngleAtLimit = 180.0f;
    float collapseTime = kNever;  // until the hips are below 40 % of their start height
    float standUpTime = kNever;   // until hips above 80 % with the head above them
};

// Member order matters: watch is initialised from scene.world, so scene has to stay declared above
// it.
struct Fighter {
    FighterWorld scene;
    ActiveRagdollCharacter* character = nullptr;
    ActiveRagdoll* ragdoll = nullptr;
    RunWatch watch{scene.world};
    Measured m;

    Fighter() {
        character = scene.Spawn();
        ragdoll = character->activeRagdoll.Get();
        // The start height is read only after this frame. HipsRatio divides by it, so it must be
        // set before any run is measured.
        scene.world.Tick(1.0f / 60.0f);  // first frame: Starts
        m.startHips = ragdoll->HipsPosition().y;
    }

    float HipsRatio() const { return ragdoll->HipsPosition().y / m.startHips; }
    // Height alone is not enough: a body whose hips are held up while the head hangs down would
    // pass the first test, so the head must also be above.
    bool Standing() const {
        return HipsRatio() > 0.8f && ragdoll->HeadPosition().y > ragdoll->HipsPosition().y;
    }
    // Upright-ness watched over a whole run.
    void Watch(float seconds) {
        // The worst ratio of the run is kept, not the last one, so a fighter that dips and
        // recovers still fails ExpectUpright.
        watch.Run(seconds, [this] {
            m.minHipsRatio = std::min(m.minHipsRatio, HipsRatio());
            if (ragdoll->HeadPosition().y <= ragdoll->HipsPosition().y)
                m.headBelowHips = true;
        });
    }
    // Time is counted by adding 1/60 s per callback, so the result is right only while Run calls
    // back once per frame of that length.
    void Turn(float limit) {
        const glm::vec3 facing(1, 0, 0);
        character->LookFoward(facing);
        float t = 0.0f;
        watch.Run(limit, [&] {
            t += 1.0f / 60.0f;
            // Only the first moment within 20° is kept. A fighter that swings through the facing
            // and out again still gets a turnTime, which is why the angle is measured once more
            // after the run.
            if (m.turnTime == kNever && YawAngle(ragdoll->HipsFoward(), facing) < 20.0f)
                m.turnTime = t;
        });
        m.turnAngleAtLimit = YawAngle(ragdoll->HipsFoward(), facing);
    }
    // Runs three phases: one second to settle, two seconds weakened, three seconds with strength
    // back. The callback gets true to weaken and false to restore, and must undo fully on false,
    // or the stand-up phase measures nothing useful.
    void CollapseAndStand(const std::function<void(bool)>& weaken) {
        watch.Run(1.0f);
        weaken(true);
        float t = 0.0f;
        watch.Run(2.0f, [&] {
            t += 1.0f / 60.0f;
            if (m.collapseTime == kNever && HipsRatio() < 0.4f)
                m.collapseTime = t;
        });
        weaken(false);
        // The clock restarts here, so standUpTime counts from the moment strength returns and not
        // from the start of the collapse.
        t = 0.0f;
        watch.Run(3.0f, [&] {
            t += 1.0f / 60.0f;
            // A fighter that never fell would be recorded as standing after the first frame, 1/60
            // s. The stand-up figure therefore means something only together with the collapseTime
            // check.
            if (m.standUpTime == kNever && Standing())
                m.standUpTime = t;
        });
    }
};

// One row of the table: run drives a fresh fighter and fills its measurements, and expect judges
// them afterwards without access to the fighter.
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
         // Only the distance between the first and last position counts, so swaying out and back
         // during the thirty seconds adds nothing.
         f.m.drift = Horizontal(f.ragdoll->HipsPosition() - start);
     },
     [](const Measured& m) {
         ExpectUpright(m);
         EXPECT_LT(m.drift, 0.5f);
     }},
    {"LockedFollowsTheRootTwoMetres",
     [](Fighter& f) {
         f.character->LockCharacter();
         // A second to settle before the root jumps, so that the minimum taken by Watch belongs to
         // the two-metre move.
         f.watch.Run(1.0f);
         f.character->SetPosition(f.character->transform().position() + glm::vec3(2, 0, 0));
         f.Watch(3.0f);
         // Where locked hips should be: the root's position plus the target position, added in
         // world axes. It is worked out after the run, from the root as it is then.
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
    // The measured figures, for tuning notes.
    std::string figures = std::string("[figures] ") + GetParam().name + ":";
    // The exact float comparison works because an untouched field still holds the very constant
    // passed as unset. A measured drift of exactly 0 is left out as well.
    auto add = [&figures](const char* label, float value, float unset) {
        if (value == unset)
            return;
        char text[64];
        // Gives pieces such as " turnTime 0.417". snprintf cuts off anything longer than the
        // buffer and still ends the text with a zero.
        std::snprintf(text, sizeof text, " %s %.3f", label, value);
        figures += text;
    };
    add("startHips", m.startHips, 0.0f);
    add("minHipsRatio", m.minHipsRatio, kNever);
    add("drift", m.drift, 0.0f);
    add("settleError", m.settleError, 0.0f);
    add("turnTime", m.turnTime, kNever);
    add("angleAtLimit", m.turnAngleAtLimit, 180.0f);
    add("collapseTime", m.collapseTime, kNever);
    add("standUpTime", m.standUpTime, kNever);
    // The unset value is -1 here, so that a farthest distance of 0 would still be printed.
    add("farthest", f.watch.farthest(), -1.0f);
    std::printf("%s\n", figures.c_str());
    GetParam().expect(m);
    // Needed on its own, because comparisons with NaN are false: std::min would keep the old ratio
    // and headBelowHips would stay false, so a broken simulation could look upright.
    EXPECT_FALSE(f.watch.sawNaN());
    EXPECT_LT(f.watch.farthest(), 50.0f);
}

// Listings and failure messages show the case by its name, not as raw bytes.
namespace {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the same namespace
// as Scenario. Reopening the unnamed namespace in this source file reaches that same namespace.
void PrintTo(const Scenario& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace

// The row's name becomes part of the test's name, so GoogleTest needs it unique in the table and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, FighterPhysics, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

TEST(FighterPhysics, PoolReturnAfterCollapseRestoresRecordedPoseAtRest) {
    Fighter f;
    engine::GameObject* poolObject = f.scene.world.CreateGameObject("Pool");
    PoolManager* pool = poolObject->AddComponent<PoolManager>();
    ActiveRagdoll& ragdoll = *f.ragdoll;
    // Copies, taken before the collapse, so the later comparison is against the original pose even
    // if the ragdoll's own record were to change.
    const std::vector<glm::vec3> recordedPos = ragdoll.bonesInitLocPos;
    const std::vector<glm::quat> recordedRot = ragdoll.bonesInitLocRot;
    // Also guards the loop below, which would pass without checking anything if the list were
    // empty.
    ASSERT_EQ(ragdoll.bones.size(), 15u);

    f.character->UnlockCharacter();
    ragdoll.SetAllScale(0.0f);
    f.watch.Run(2.0f);
    // The fighter must really be down first; restoring a pose that was never lost would prove
    // nothing.
    ASSERT_LT(f.HipsRatio(), 0.4f);

    pool->Push(f.character, true);
    EXPECT_FALSE(f.character->gameObject().activeSelf());
    for (std::size_t i = 0; i < ragdoll.bones.size(); ++i) {
        engine::Rigidbody& bone = *ragdoll.bones[i];
        SCOPED_TRACE(bone.gameObject().name());
        EXPECT_LT(glm::distance(bone.transform().localPosition(), recordedPos[i]), 1e-5f);
        // q and -q are the same rotation, hence the absolute value. The bound 0.99999 allows a
        // difference of about half a degree.
        EXPECT_GT(std::abs(glm::dot(bone.transform().localRotation(), recordedRot[i])), 0.99999f);
        // Exact zero can be asked for because no step runs between Push and these reads.
        EXPECT_EQ(bone.velocity(), glm::vec3(0.0f));
        EXPECT_EQ(bone.angularVelocity(), glm::vec3(0.0f));
        EXPECT_FALSE(bone.isKinematic());
    }
    // Coming back from the pool must also undo the SetAllScale(0) above, or the next user would
    // get a limp fighter.
    for (float scale : {ragdoll.SpineScale(), ragdoll.FootLScale(), ragdoll.FootRScale(),
                        ragdoll.HandLScale(), ragdoll.HandRScale()})
        EXPECT_EQ(scale, 1.0f);

    // Popped again elsewhere, it stands where it was put.
    PoolManager::IPoolObject* again =
        pool->Pop(f.character, glm::vec3(3, 0, 0), glm::quat(1, 0, 0, 0), false);
    // Fatal on purpose: the lines below go on using f.character and ragdoll, which describe the
    // popped fighter only if the pool hands back the same object.
    ASSERT_EQ(again, f.character);
    f.character->UnlockCharacter();
    f.watch.Run(2.0f);
    EXPECT_TRUE(f.Standing());
    EXPECT_LT(Horizontal(ragdoll.HipsPosition() - glm::vec3(3, 0, 0)), 0.5f);
    EXPECT_FALSE(f.watch.sawNaN());
}

TEST(FighterPhysics, KneesBendBackwardAndElbowsForward) {
    // The hinge sign depends on the joint frames; a wrong sign bends knees like a bird's.
    Fighter f;
    engine::Transform* root = &f.character->transform();
    auto* knee = root->Find("LowerLegL")->gameObject().GetComponent<engine::HingeJoint>();
    auto* elbow = root->Find("LowerArmL")->gameObject().GetComponent<engine::HingeJoint>();
    ASSERT_NE(knee, nullptr);
    ASSERT_NE(elbow, nullptr);
    // Positive knee angles lift the foot behind the thigh.
    engine::Transform& thigh = root->Find("UpperLegL")->gameObject().transform();
    engine::Transform& shin = root->Find("LowerLegL")->gameObject().transform();
    const glm::vec3 down = shin.InverseTransformDirection(glm::vec3(0, -1, 0));
    const glm::quat bend = glm::angleAxis(glm::radians(60.0f), knee->axis());
    // The bend is made in the shin's frame and brought to the world by the thigh's rotation, which
    // takes the two frames as aligned when the leg is straight. With unrotated frames and a +x
    // axis, 60° turns (0, -1, 0) into (0, -0.5, -0.87), behind the thigh.
    const glm::vec3 bentDown = thigh.rotation() * (bend * down);
    EXPECT_LT(glm::dot(bentDown, thigh.forward()), 0.0f);
    // The limits keep the straight pose at their edge: knees [0, 130], elbows [-140, 0].
    EXPECT_EQ(knee->limits().min, 0.0f);
    EXPECT_EQ(elbow->limits().max, 0.0f);
    const glm::quat elbowBend = glm::angleAxis(glm::radians(-60.0f), elbow->axis());
    // No bone rotation is applied, so the arm's axes are taken as the world's. With a +x axis,
    // -60° gives (0, -0.5, 0.87), in front of the body.
    EXPECT_GT(glm::dot(elbowBend * glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)), 0.0f);

    // Knocked down and getting up again, the knees stay inside their range and really bend.
    f.character->UnlockCharacter();
    f.ragdoll->SetAllScale(0.0f);
    float most = 0.0f;
    // Both extremes start at the straight pose, 0°, so least stays 0 unless the knee bends the
    // wrong way.
    float least = 0.0f;
    f.watch.Run(2.0f, [&] {
        most = std::max(most, knee->angle());
        least = std::min(least, knee->angle());
    });
    f.ragdoll->SetAllScale(1.0f);
    f.watch.Run(2.0f, [&] {
        most = std::max(most, knee->angle());
        least = std::min(least, knee->angle());
    });
    // The bounds leave 15° beyond each end of the [0, 130] range for the joint to overshoot under
    // load.
    EXPECT_GT(least, -15.0f);
    EXPECT_LT(most, 145.0f);
    // A knee that stayed stiff would meet both bounds above, so some real bending is required too.
    EXPECT_GT(most, 10.0f);
}
