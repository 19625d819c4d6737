/*
 * Checks the velocity change that ActiveRagdoll gives its limbs, and the targets, scales and
 * recorded pose behind it. FloatingRig builds six weightless bodies under a switched-off root,
 * connects them to the component and then switches the root on. Push tests change scales, offsets,
 * flags or bodies, run a physics step and read the velocities; since the bodies start at rest, the
 * velocity after one step is the push itself. Other tests call the setters and compare LimbTarget
 * or the stored values without stepping. The last group changes a body between two steps and
 * checks that the second step follows the change.
 */
#include "game/characters/ActiveRagdoll.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using Limb = ActiveRagdoll::ActiveRagdollLimbEnum;

namespace {

// Bodies floating without gravity, far apart, each placed relative to the hips so that the
// push every rule gives can be read from the velocity one physics step later.
struct FloatingRig {
    engine::World world{engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {1080, 1920}}};
    engine::GameObject* root = nullptr;
    ActiveRagdoll* ragdoll = nullptr;
    glm::vec3 hipsAt{0.0f, 10.0f, 0.0f};

    engine::Rigidbody* Body(const std::string& name, const glm::vec3& position) {
        engine::GameObject* go = world.CreateGameObject(name, &root->transform());
        go->transform().SetPosition(position);
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Gravity would add its own downward velocity in the measured step and spoil the exact
        // comparison.
        body->SetUseGravity(false);
        // Made through the type registry, as content makes it.
        auto* sphere = static_cast<engine::SphereCollider*>(go->AddComponent(
            engine::TypeRegistry::Instance().Find("SphereCollider")->createComponent()));
        // Small enough that even the closest pair, hips and right hand 1 unit apart, do not touch,
        // so no contact adds velocity.
        sphere->SetRadius(0.05f);
        return body;
    }

    // Spine 1 unit below its target, feet at their targets, left hand 0.5 and right hand 2 units
    // from theirs.
    FloatingRig() {
        root = world.CreateGameObject("Rig");
        // The root stays off until the handles and offsets are set. Creation records the hips'
        // position and the bones, so switching it on earlier would record them from an unfinished
        // setup.
        root->SetActive(false);
        // The order of creation is part of the setup: the tests expect the hips at index 0 of the
        // recorded bones and the spine at index 1.
        engine::Rigidbody* hips = Body("Hips", hipsAt);
        engine::Rigidbody* spine = Body("Spine", hipsAt + glm::vec3(0, 2, 0));
        engine::Rigidbody* footL = Body("FootL", hipsAt + glm::vec3(-2, 0, 0));
        engine::Rigidbody* footR = Body("FootR", hipsAt + glm::vec3(2, 0, 0));
        engine::Rigidbody* handL = Body("HandL", hipsAt + glm::vec3(0, 0, 2.5f));
        engine::Rigidbody* handR = Body("HandR", hipsAt + glm::vec3(0, 0, -1));
        ragdoll = root->AddComponent<ActiveRagdoll>();
        ragdoll->hips = hips;
        // Head and spine share one body, which keeps the rig at the six bones the creation test
        // counts.
        ragdoll->head = spine;
        ragdoll->spine = spine;
        ragdoll->footL = footL;
        ragdoll->footR = footR;
        ragdoll->handL = handL;
        ragdoll->handR = handR;
        ragdoll->spineOffset = {0, 3, 0};
        ragdoll->footLOffset = {-2, 0, 0};
        ragdoll->footROffset = {2, 0, 0};
        ragdoll->handLOffset = {0, 0, 3};
        ragdoll->handROffset = {0, 0, -3};
        // Only the hands are switched on by hand. The spine and the feet are pushed in the tests
        // without this, so they are active by default.
        ragdoll->activeHandL = true;
        ragdoll->activeHandR = true;
        root->SetActive(true);
    }

    // One physics step; the velocity each body gained in it.
    void Step() { world.Tick(world.time().fixedDeltaTime); }
    // This is the body's whole velocity, so it equals the gain only when the body was at rest
    // before the step. After several steps it would be a sum.
    glm::vec3 Gained(const engine::Ref<engine::Rigidbody>& body) const { return body->velocity(); }
};

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Expected pushes for one scale. Both feet share one value because each starts exactly at its own
// target.
struct PushCase {
    const char* name;
    float scale;
    glm::vec3 spine;
    glm::vec3 foot;
    glm::vec3 handL;
    glm::vec3 handR;
};

class ActiveRagdollPush : public testing::TestWithParam<PushCase> {};

}  // namespace

TEST_P(ActiveRagdollPush, EachRuleGivesItsVelocityChange) {
    const PushCase& c = GetParam();
    FloatingRig rig;
    // The scale multiplies the whole push, the constant foot part included: at 0.25 the spine's 4
    // becomes 1, the foot's -3 becomes -0.75 and the right hand's -2 becomes -0.5.
    rig.ragdoll->SetAllScale(c.scale);
    rig.Step();
    ExpectVec(rig.Gained(rig.ragdoll->spine), c.spine);
    ExpectVec(rig.Gained(rig.ragdoll->footL), c.foot);
    ExpectVec(rig.Gained(rig.ragdoll->footR), c.foot);
    ExpectVec(rig.Gained(rig.ragdoll->handL), c.handL);
    ExpectVec(rig.Gained(rig.ragdoll->handR), c.handR);
    // The pushes act on the limbs alone; the hips get no opposite push in return.
    ExpectVec(rig.Gained(rig.ragdoll->hips), glm::vec3(0.0f));
}

// Listings and failure messages show the case by its name, not as raw bytes.
namespace {
void PrintTo(const PushCase& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace

// A foot at its target still gets the constant vertical push; a hand within the threshold gets
// a push in proportion to its distance (0.5 units: half of what 2 units give).
INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveRagdollPush,
    testing::Values(
        PushCase{"FullScale", 1.0f, {0, 4, 0}, {0, -3, 0}, {0, 0, 1}, {0, 0, -2}},
        PushCase{"QuarterScale", 0.25f, {0, 1, 0}, {0, -0.75f, 0}, {0, 0, 0.25f}, {0, 0, -0.5f}},
        PushCase{"ZeroScale", 0.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
    [](const testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST(ActiveRagdoll, InactiveLimbsAreSkipped) {
    FloatingRig rig;
    rig.ragdoll->SetLimbActive(Limb::spine, false);
    rig.ragdoll->SetLimbActive(Limb::footR, false);
    rig.ragdoll->SetLimbActive(Limb::handL, false);
    rig.Step();
    ExpectVec(rig.Gained(rig.ragdoll->spine), glm::vec3(0.0f));
    ExpectVec(rig.Gained(rig.ragdoll->footR), glm::vec3(0.0f));
    ExpectVec(rig.Gained(rig.ragdoll->handL), glm::vec3(0.0f));
    // The foot left active shows that the step did push, so the zeros above come from the
    // switched-off limbs and not from an idle step.
    ExpectVec(rig.Gained(rig.ragdoll->footL), {0, -3, 0});
}

TEST(ActiveRagdoll, DisabledPushesNothing) {
    FloatingRig rig;
    rig.ragdoll->SetEnabled(false);
    rig.Step();
    ExpectVec(rig.Gained(rig.ragdoll->spine), glm::vec3(0.0f));
    ExpectVec(rig.Gained(rig.ragdoll->footL), glm::vec3(0.0f));
}

TEST(ActiveRagdoll, GainsShapeTheSpineAndFootPushes) {
    FloatingRig rig;
    // Spine target up and to the side: normalised (0.6, 0.8, 0) from a 3-4-5 triangle.
    rig.ragdoll->spineOffset = {1.5f, 4.0f, 0.0f};
    rig.ragdoll->footLOffset = {-2.0f, 0.0f, 1.0f};
    rig.Step();
    // The target is (1.5, 2) away, 2.5 units, but only the direction counts: 0.6 sideways times 2
    // and 0.8 up times 4 give (1.2, 3.2, 0).
    ExpectVec(rig.Gained(rig.ragdoll->spine), {0.6f * 2.0f, 0.8f * 4.0f, 0.0f});
    // The foot's target is 1 unit away along z, which gives 3 in that direction, while the
    // constant -3 downwards is added unchanged.
    ExpectVec(rig.Gained(rig.ragdoll->footL), {0.0f, -3.0f, 3.0f});
}

TEST(ActiveRagdoll, CreationRecordsFacingAnchorAndBones) {
    FloatingRig rig;
    // The root stands at the origin here, so the hips' local position and their world position are
    // the same numbers.
    EXPECT_EQ(rig.ragdoll->GetTargetPosition(), rig.hipsAt);  // the hips' local position
    EXPECT_EQ(rig.ragdoll->targetRotation, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(rig.ragdoll->bones.size(), 6u);
    EXPECT_EQ(rig.ragdoll->bones[0].Get(), rig.ragdoll->hips.Get());
    EXPECT_EQ(rig.ragdoll->bonesInitLocPos[1], rig.hipsAt + glm::vec3(0, 2, 0));
}

// The single setters hold their value in [0, 1], so 7 becomes 1 and -0.5 becomes 0. SetAllScale
// stores what it is given, so its callers have to keep the range themselves.
TEST(ActiveRagdoll, ScaleSettersClampButSetAllScaleDoesNot) {
    FloatingRig rig;
    ActiveRagdoll& r = *rig.ragdoll;
    r.SetSpineScale(1.5f);
    r.SetFootLScale(-0.5f);
    r.SetFootRScale(0.3f);
    r.SetHandLScale(7.0f);
    r.SetHandRScale(1.0f);
    EXPECT_EQ(r.SpineScale(), 1.0f);
    EXPECT_EQ(r.FootLScale(), 0.0f);
    EXPECT_EQ(r.FootRScale(), 0.3f);
    EXPECT_EQ(r.HandLScale(), 1.0f);
    EXPECT_EQ(r.HandRScale(), 1.0f);
    r.SetAllScale(1.5f);
    for (float s : {r.SpineScale(), r.FootLScale(), r.FootRScale(), r.HandLScale(), r.HandRScale()})
        EXPECT_EQ(s, 1.5f);
}

TEST(ActiveRagdoll, LimbArgumentsOutsideTheEnumeration) {
    FloatingRig rig;
    ActiveRagdoll& r = *rig.ragdoll;
    for (int raw : {-1, 5, 1000}) {
        const auto limb = static_cast<Limb>(raw);
        SCOPED_TRACE(raw);
        r.SetLimbActive(limb, false);
        r.SetLimbOffset(limb, {9, 9, 9});
        // Writes for an unknown limb are dropped, and reads answer with fixed values: active, and
        // a zero offset. The false and the nines written just before must not show up.
        EXPECT_TRUE(r.GetLimbActive(limb));
        EXPECT_EQ(r.GetLimbOffset(limb), glm::vec3(0.0f));
    }
    // Nothing in range was touched by the ignored writes.
    EXPECT_TRUE(r.GetLimbActive(Limb::spine));
    EXPECT_TRUE(r.GetLimbActive(Limb::handL));
    EXPECT_EQ(r.GetLimbOffset(Limb::footL), glm::vec3(-2, 0, 0));
    r.SetLimbActive(Limb::footR, false);
    r.SetLimbOffset(Limb::handR, {1, 2, 3});
    EXPECT_FALSE(r.activeFootR);
    EXPECT_EQ(r.handROffset, glm::vec3(1, 2, 3));
}

TEST(ActiveRagdoll, QuarterTurnOfTheFacingTurnsEveryTargetAboutTheAnchor) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "free");
        FloatingRig rig;
        ActiveRagdoll& r = *rig.ragdoll;
        r.SetFollowTargetPosition(locked);
        rig.root->transform().SetPosition({1, 0, -2});
        // The centre of the turn depends on the mode: locked, it is the root plus the target
        // position; free, it is the hips themselves.
        const glm::vec3 anchor =
            locked ? rig.root->transform().position() + r.GetTargetPosition() : r.HipsPosition();
        const glm::quat quarter = engine::Euler(0, 90, 0);
        for (Limb limb : {Limb::spine, Limb::footL, Limb::footR, Limb::handL, Limb::handR}) {
            const glm::vec3 before = r.LimbTarget(limb);
            r.SetTargetRotation(quarter);
            const glm::vec3 after = r.LimbTarget(limb);
            // The facing goes back to identity before the next limb, or that limb's "before"
            // target would already be turned.
            r.SetTargetRotation(glm::quat(1, 0, 0, 0));
            // For the left foot, the offset (-2, 0, 0) turned a quarter about y becomes (0, 0, 2),
            // added to the same anchor.
            const glm::vec3 expected = anchor + quarter * (before - anchor);
            EXPECT_LT(glm::distance(after, expected), 1e-4f) << static_cast<int>(limb);
        }
    }
}

TEST(ActiveRagdoll, LockedAnchorIsTheRootPlusTheTargetPositionInWorldAxes) {
    FloatingRig rig;
    ActiveRagdoll& r = *rig.ragdoll;
    r.SetFollowTargetPosition(true);
    rig.root->transform().SetPosition({0, 0, 5});
    rig.root->transform().SetRotation(engine::Euler(0, 90, 0));  // not applied to targetPosition
    r.SetTargetPosition({0, 1, 0});
    // Root (0, 0, 5) plus target position (0, 1, 0) gives the anchor (0, 1, 5), and the spine's
    // offset of 3 upwards puts its target at (0, 4, 5).
    EXPECT_LT(glm::distance(r.LimbTarget(Limb::spine), glm::vec3(0, 1, 5) + glm::vec3(0, 3, 0)),
              1e-4f);
}

TEST(ActiveRagdoll, HipsLocalScaleStretchesTheOffsets) {
    FloatingRig rig;
    ActiveRagdoll& r = *rig.ragdoll;
    // The scale works on each axis separately: the foot's -2 along x doubles to -4, and the
    // spine's 3 along y halves to 1.5.
    r.hips->transform().SetLocalScale({2, 0.5f, 1});
    EXPECT_LT(glm::distance(r.LimbTarget(Limb::footL), r.HipsPosition() + glm::vec3(-4, 0, 0)),
              1e-4f);
    EXPECT_LT(glm::distance(r.LimbTarget(Limb::spine), r.HipsPosition() + glm::vec3(0, 1.5f, 0)),
              1e-4f);
}

TEST(ActiveRagdoll, SetInitBonesTransformRestoresPoseAtRest) {
    FloatingRig rig;
    ActiveRagdoll& r = *rig.ragdoll;
    // Ten steps of pushes carry the bodies away from their recorded places and leave them moving,
    // so that the reset has something to undo. The kinematic flag, the scales and the root's
    // rotation are disturbed for the same reason.
    for (int i = 0; i < 10; ++i) rig.Step();
    r.footL->SetIsKinematic(true);
    r.SetAllScale(0.2f);
    rig.root->transform().SetRotation(engine::Euler(0, 45, 0));
    r.SetInitBonesTransform();
    for (std::size_t i = 0; i < r.bones.size(); ++i) {
        EXPECT_EQ(r.bones[i]->transform().localPosition(), r.bonesInitLocPos[i]);
        EXPECT_EQ(r.bones[i]->velocity(), glm::vec3(0.0f));
        EXPECT_EQ(r.bones[i]->angularVelocity(), glm::vec3(0.0f));
        EXPECT_FALSE(r.bones[i]->isKinematic());
    }
    // The reset covers more than the bones: the root's own rotation returns to identity as well.
    EXPECT_EQ(rig.root->transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(r.SpineScale(), 1.0f);
    EXPECT_EQ(r.HandRScale(), 1.0f);
}

TEST(ActiveRagdoll, ReadsItsBodies) {
    FloatingRig rig;
    ActiveRagdoll& r = *rig.ragdoll;
    EXPECT_EQ(r.HipsPosition(), rig.hipsAt);
    EXPECT_EQ(r.SpinePosition(), rig.hipsAt + glm::vec3(0, 2, 0));
    r.hips->transform().SetRotation(engine::Euler(0, 90, 0));
    EXPECT_LT(glm::distance(r.HipsFoward(), glm::vec3(1, 0, 0)), 1e-5f);
    r.hips->SetVelocity({1, 2, 3});
    EXPECT_EQ(r.GetHipsVelocity(), glm::vec3(1, 2, 3));
}

namespace {

// What happens to the spine between two steps (and after the second, if anything); the velocity
// the second step gives the spine's old body and the hips.
struct BetweenStepsCase {
    const char* name;
    // Plain function pointers, so the lambdas in the table cannot capture; what they need comes
    // through the rig and the spine's old body.
    void (*change)(FloatingRig& rig, engine::Rigidbody& spine);
    // True when the change destroys the spine, which means the raw pointer held by the test must
    // not be read afterwards.
    bool spineGone;
    glm::vec3 spineGain;
    glm::vec3 hipsGain;
    void (*after)(FloatingRig& rig, engine::Rigidbody& spine) = nullptr;
};

class ActiveRagdollBetweenSteps : public testing::TestWithParam<BetweenStepsCase> {};

void PrintTo(const BetweenStepsCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

// The drive keeps the bodies it pushes between steps; each change to them must reach the next
// step's pushes.
TEST_P(ActiveRagdollBetweenSteps, PushesFollowTheBodies) {
    const BetweenStepsCase& c = GetParam();
    FloatingRig rig;
    // Raw pointers are taken before the change, because the handle itself may then point to
    // another body or to none.
    engine::Rigidbody* spine = rig.ragdoll->spine.Get();
    engine::Rigidbody* hips = rig.ragdoll->hips.Get();
    // Built before the first step, so that the drive keeps the Bullet bodies from the start.
    rig.world.GetSystem<engine::PhysicsWorld>().Flush();
    rig.Step();
    // Clearing the first step's velocities makes the second step's result a pure gain. The spine
    // has moved a little by then, but its push depends on direction only, so 4 upwards is still
    // expected.
    for (engine::Rigidbody* body : {spine, hips}) body->SetVelocity(glm::vec3(0.0f));
    rig.ragdoll->footL->SetVelocity(glm::vec3(0.0f));
    c.change(rig, *spine);
    rig.Step();
    // Runs after the second step and before the velocities are read, so a case can bring its body
    // back first.
    if (c.after != nullptr)
        c.after(rig, *spine);
    if (!c.spineGone) {
        EXPECT_LT(glm::distance(spine->velocity(), c.spineGain), 1e-3f) << c.name;
    }
    EXPECT_LT(glm::distance(hips->velocity(), c.hipsGain), 1e-3f) << c.name;
    // The other limbs are pushed whatever happened to the spine.
    ExpectVec(rig.ragdoll->footL->velocity(), {0, -3, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveRagdollBetweenSteps,
    testing::Values(
        BetweenStepsCase{
            "Unchanged", [](FloatingRig&, engine::Rigidbody&) {}, false, {0, 4, 0}, {0, 0, 0}},
        // A new Bullet body, possibly in the memory of the old one.
        BetweenStepsCase{"BodyRebuilt",
                         [](FloatingRig&, engine::Rigidbody& spine) {
                             spine.gameObject().SetActive(false);
                             spine.gameObject().SetActive(true);
                             // Cleared on the rebuilt body too, so that no velocity left from
                             // before the switch can pass for the new push.
                             spine.SetVelocity(glm::vec3(0.0f));
                         },
                         false,
                         {0, 4, 0},
                         {0, 0, 0}},
        BetweenStepsCase{"HandleRetargeted",
                         [](FloatingRig& rig, engine::Rigidbody&) {
                             // The spine rule now drives the hips. Its target lies 3 units above
                             // them, so the hips gain 4 upwards while the old spine body gains
                             // nothing.
                             rig.ragdoll->spine = rig.ragdoll->hips.Get();
                         },
                         false,
                         {0, 0, 0},
                         {0, 4, 0}},
        BetweenStepsCase{"BodyDestroyed",
                         [](FloatingRig& rig, engine::Rigidbody& spine) {
                             // Destroyed at once, so the next step already has to do without the
                             // body. The left foot's usual push shows that the rest of the drive
                             // goes on.
                             rig.world.DestroyImmediate(&spine.gameObject());
                         },
                         true,
                         {0, 0, 0},
                         {0, 0, 0}},
        // A body switched off keeps the push for when it is back.
        BetweenStepsCase{
            "BodyOffThenOn",
            [](FloatingRig&, engine::Rigidbody& spine) { spine.gameObject().SetActive(false); },
            false,
            {0, 4, 0},
            {0, 0, 0},
            [](FloatingRig& rig, engine::Rigidbody& spine) {
                spine.gameObject().SetActive(true);
                // Flushing brings the reactivated body into the physics world before the test
                // reads its velocity, where the kept push must appear.
                rig.world.GetSystem<engine::PhysicsWorld>().Flush();
            }}),
    [](const testing::TestParamInfo<BetweenStepsCase>& info) {
        return std::string(info.param.name);
    });
