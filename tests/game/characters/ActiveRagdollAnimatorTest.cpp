/*
 * Checks how the animator steps through keyframes, ends or wraps a run, matches names, and resets
 * on death and deactivation. Most tests use AnimatorRig: Play picks a run, ticking the world moves
 * it on, and the limb offset written last tells which keyframe was reached. Time and keyframe
 * index are read beside it to see whether a run restarted. The last test plays the game's own
 * animations on real fighters, where physics decides whether the hands follow and the body stays
 * up.
 */
#include "game/characters/ActiveRagdollAnimator.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/ActiveRagdollAnimationController.h"
#include "game/characters/FighterTestWorld.h"
#include "game/combat/Health.h"
#include "game/weapons/WeaponHolder.h"

using Limb = ActiveRagdollLimbEnum;

namespace {

// A power of two, so sums of it are exact in a float and frames land precisely on keyframe times:
// two of them are exactly 0.25.
constexpr float kEighth = 1.0f / 8.0f;

// A bodiless fighter: the animator only writes limb offsets and switches, so no physics is
// needed to watch it. Every keyframe i of an animation made here writes handR = (i + 1, 0, 0).
class AnimatorRig {
public:
    // The world holds the objects and assets the pointers below refer to, so none of them may be
    // used after the rig is gone.
    engine::World world{engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {1080, 1920}}};
    engine::GameObject* root = nullptr;
    ActiveRagdoll* ragdoll = nullptr;
    Health* health = nullptr;
    WeaponHolder* holder = nullptr;
    ActiveRagdollAnimator* animator = nullptr;
    ActiveRagdollAnimationController* controller = nullptr;
    ActiveRagdollAnimationAsset* idle = nullptr;
    ActiveRagdollAnimationAsset* attack = nullptr;

    AnimatorRig(const std::vector<float>& attackTimes, float attackDuration,
                bool attackLoops = false, float attackSpeed = 1.0f) {
        // Made without times and given its keyframe by hand, because Make poses only the right
        // hand. With the default on the left hand and the attack on the right, the default's poses
        // cannot disturb what LastApplied reads.
        idle = Make("idle", {}, 1.0f, true);
        // A default that visibly poses: its time-0 keyframe lowers the left hand.
        idle->keyframes.push_back({{{Limb::handL, glm::vec3(0, -1, 0), false}}, 0.0f});
        attack = Make("attack", attackTimes, attackDuration, attackLoops);
        attack->speed = attackSpeed;

        root = world.CreateGameObject("Fighter");
        // The root stays inactive until all parts are added and the animation list is filled, so
        // that the components start with everything they look for in place.
        root->SetActive(false);
        health = root->AddComponent<Health>();
        ragdoll = root->AddComponent<ActiveRagdoll>();
        holder = root->AddComponent<WeaponHolder>();
        // The animator sits below the root, as it may in a fighter template.
        engine::GameObject* anim = world.CreateGameObject("Animation", &root->transform());
        animator = anim->AddComponent<ActiveRagdollAnimator>();
        animator->animations = {{"Idle", idle}, {"attack", attack}};
        controller = anim->AddComponent<ActiveRagdollAnimationController>();
        root->SetActive(true);
    }

    // Builds an animation in memory and hands it over to the world's asset database under "test/"
    // and the name. Times are stored as given, without sorting or checking, so a test can place a
    // keyframe after the duration.
    ActiveRagdollAnimationAsset* Make(const std::string& name, const std::vector<float>& times,
                                      float duration, bool loop) {
        auto asset = std::make_unique<ActiveRagdollAnimationAsset>();
        asset->duration = duration;
        asset->loop = loop;
        for (std::size_t i = 0; i < times.size(); ++i)
            asset->keyframes.push_back(
                {{{Limb::handR, glm::vec3(static_cast<float>(i + 1), 0, 0), true}}, times[i]});
        return static_cast<ActiveRagdollAnimationAsset*>(
            &world.assets().Add("test/" + name, std::move(asset)));
    }

    // Keyframes are numbered from 1 in handR.x, so 0 means that no attack keyframe has been
    // applied yet.
    float LastApplied() const { return ragdoll->handROffset.x; }
};

struct TimingCase {
    const char* name;
    std::vector<float> times;
    float duration;
    // handR.x after each frame of 1/8 s: the number of the last keyframe applied.
    std::vector<float> appliedAfterFrame;
};

// Plays one attack per case and compares the last applied keyframe after every frame. The list of
// expected values also sets the length of the run: the attack must still be current before each
// listed frame and gone after the last.
class AnimatorTiming : public ::testing::TestWithParam<TimingCase> {};

// The run ends at the end of the last listed frame, never earlier.
TEST_P(AnimatorTiming, KeyframesApplyOnTheirFrameAndTheRunEndsAfterTheLast) {
    const TimingCase& c = GetParam();
    AnimatorRig rig(c.times, c.duration);
    rig.animator->Play("Attack");
    for (std::size_t frame = 0; frame < c.appliedAfterFrame.size(); ++frame) {
        EXPECT_EQ(rig.animator->current.Get(), rig.attack)
            << "ended early, before frame " << frame + 1;
        rig.world.Tick(kEighth);
        EXPECT_EQ(rig.LastApplied(), c.appliedAfterFrame[frame]) << "after frame " << frame + 1;
    }
    EXPECT_EQ(rig.animator->current.Get(), rig.idle);
    EXPECT_EQ(rig.animator->time, 0.0f);
    EXPECT_EQ(rig.animator->currentKeyframe, 0);
    // The default restarts at 0: its time-0 keyframe applies on the next frame.
    rig.ragdoll->handLOffset = glm::vec3(0.0f);
    // The offset was just cleared, so the value checked next can come only from this tick and not
    // from an earlier pose.
    rig.world.Tick(kEighth);
    EXPECT_EQ(rig.ragdoll->handLOffset, glm::vec3(0, -1, 0));
    // The false in the idle keyframe's part arrives as the hand's active switch.
    EXPECT_FALSE(rig.ragdoll->activeHandL);
}

// Listings and failure messages show the case by its name, not as raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AnimatorTiming,
    ::testing::Values(TimingCase{"Example", {0.0f, 0.25f, 0.5f}, 0.75f, {1, 1, 2, 2, 3, 3}},
                      TimingCase{"SeveralInOneFrame", {0.0f, 0.05f, 0.1f}, 0.1f, {1, 3}},
                      TimingCase{
                          "KeyframeAfterDurationHoldsTheRun", {0.5f}, 0.25f, {0, 0, 0, 0, 1}},
                      TimingCase{"NoKeyframesEndsAtDuration", {}, 0.25f, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActiveRagdollAnimator, LoopingRunWrapsAroundKeepingTheOvershoot) {
    // Speed 1.25 with frames of 1/4 s: time 0 -> 0.3125 -> 0.625 -> 0.9375 -> 1.25.
    AnimatorRig rig({0.0f, 0.5f}, 1.0f, true, 1.25f);
    rig.animator->Play("attack");
    for (int i = 0; i < 4; ++i) rig.world.Tick(0.25f);
    EXPECT_EQ(rig.animator->current.Get(), rig.attack);
    // The wrap takes the duration of 1 off the 1.25 reached and keeps the 0.25 left over. Starting
    // again from 0 would make every lap of a loop a little too long.
    EXPECT_FLOAT_EQ(rig.animator->time, 0.25f);
    EXPECT_EQ(rig.animator->currentKeyframe, 0);
    // The next run applies its first keyframe again.
    rig.ragdoll->handROffset = glm::vec3(0.0f);
    // This tick starts at 0.25, past the keyframe at 0 but short of the one at 0.5, so just the
    // first applies.
    rig.world.Tick(0.25f);
    EXPECT_EQ(rig.LastApplied(), 1.0f);
}

TEST(ActiveRagdollAnimator, PlayMatchesNamesInAnyCaseAndIgnoresUnknownOnes) {
    struct Case {
        const char* name;
        bool found;
    };
    for (const Case& c : {Case{"Attack", true}, Case{"ATTACK", true}, Case{"attack", true},
                          Case{"IDLE", true}, Case{"Attack ", false}, Case{"Jump", false}}) {
        AnimatorRig rig({0.0f, 0.5f}, 1.0f);
        rig.animator->Play("attack");
        // Moves the clock and the keyframe index off 0. Without this tick a refused name would
        // look the same as a restart.
        rig.world.Tick(kEighth);
        rig.animator->Play(c.name);
        const bool restarted = rig.animator->time == 0.0f && rig.animator->currentKeyframe == 0;
        // "IDLE" counts as a restart too, since it switches to the default from its beginning.
        // "Attack " is refused because the blank at its end is part of the name.
        EXPECT_EQ(restarted, c.found) << c.name;
        if (!c.found) {
            EXPECT_EQ(rig.animator->current.Get(), rig.attack) << c.name;
        }
    }
}

TEST(ActiveRagdollAnimationController, EveryShotStartRestartsTheAttack) {
    AnimatorRig rig({0.0f, 0.25f, 0.5f}, 0.75f);
    rig.world.Tick(kEighth);
    EXPECT_EQ(rig.animator->current.Get(), rig.idle);
    rig.holder->OnInitShoot.Invoke();
    EXPECT_EQ(rig.animator->current.Get(), rig.attack);
    // The third of these frames starts at 0.25 and applies the second keyframe, so the next shot
    // comes in the middle of a run.
    for (int i = 0; i < 3; ++i) rig.world.Tick(kEighth);
    EXPECT_EQ(rig.LastApplied(), 2.0f);
    rig.holder->OnInitShoot.Invoke();
    EXPECT_EQ(rig.animator->time, 0.0f);
    EXPECT_EQ(rig.animator->currentKeyframe, 0);
    rig.world.Tick(kEighth);
    // Back to the first keyframe, which shows that a shot during an attack begins it anew and does
    // not wait for the old run to end.
    EXPECT_EQ(rig.LastApplied(), 1.0f);
}

TEST(ActiveRagdollAnimator, DeathStopsItAndResurrectionRestartsTheDefault) {
    AnimatorRig rig({0.0f, 0.25f, 0.5f}, 0.75f);
    rig.world.Tick(kEighth);
    rig.animator->Play("Attack");
    rig.world.Tick(kEighth);
    // Killed in the middle of an attack, so that the return to the default and to time 0 can be
    // seen. Both happen within the call.
    rig.health->Kill();
    EXPECT_FALSE(rig.animator->enabled());
    EXPECT_EQ(rig.animator->current.Get(), rig.idle);
    EXPECT_EQ(rig.animator->time, 0.0f);
    // Disabled, it poses nothing however long the body lies.
    rig.ragdoll->handLOffset = glm::vec3(5.0f);
    for (int i = 0; i < 8; ++i) rig.world.Tick(kEighth);
    EXPECT_EQ(rig.ragdoll->handLOffset, glm::vec3(5.0f));
    EXPECT_EQ(rig.animator->time, 0.0f);

    rig.health->Resurrect();
    EXPECT_TRUE(rig.animator->enabled());
    rig.world.Tick(kEighth);
    EXPECT_EQ(rig.ragdoll->handLOffset, glm::vec3(0, -1, 0));
    // Exactly one frame on the clock tells that the default began from 0 at the resurrection, with
    // nothing left from the time spent dead.
    EXPECT_FLOAT_EQ(rig.animator->time, kEighth);
}

TEST(ActiveRagdollAnimator, DeactivationByThePoolResetsToTheDefault) {
    AnimatorRig rig({0.0f, 0.25f, 0.5f}, 0.75f);
    rig.animator->Play("Attack");
    rig.world.Tick(kEighth);
    rig.world.Tick(kEighth);
    // The animator sits on a child object, so this also checks that switching off the root reaches
    // it.
    rig.root->SetActive(false);
    EXPECT_EQ(rig.animator->current.Get(), rig.idle);
    EXPECT_EQ(rig.animator->time, 0.0f);
    EXPECT_EQ(rig.animator->currentKeyframe, 0);
    rig.root->SetActive(true);
    EXPECT_TRUE(rig.animator->enabled());
}

// Neither Play nor a tick may assume that there is a current animation: with an empty list it
// stays null and the clock does not move.
TEST(ActiveRagdollAnimator, WithoutAnimationsItDoesNothing) {
    engine::World world{engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {1080, 1920}}};
    engine::GameObject* go = world.CreateGameObject("Fighter");
    go->AddComponent<ActiveRagdoll>();
    auto* animator = go->AddComponent<ActiveRagdollAnimator>();
    animator->Play("Attack");
    world.Tick(kEighth);
    EXPECT_EQ(animator->current.Get(), nullptr);
    EXPECT_EQ(animator->time, 0.0f);
}

// The game's animations on a real fighter: the attack raises the working hands well above their
// rest, the pose returns after it, and the fighter keeps its balance throughout.
TEST(ActiveRagdollAnimator, ContentAttackPosesMoveARealFightersHandsAndKeepItStanding) {
    for (const std::string kind : {"thrower", "archer", "spearman"}) {
        fighter_test::FighterWorld fw;
        ActiveRagdollCharacter* fighter = fw.Spawn();
        ASSERT_NE(fighter, nullptr);
        engine::GameObject& go = fighter->gameObject();
        // Configured before its creation code runs, as a template would be.
        go.SetActive(false);
        auto* animator = go.AddComponent<ActiveRagdollAnimator>();
        auto& assets = fw.world.assets();
        animator->animations = {
            {"Idle",
             assets.LoadAs<ActiveRagdollAnimationAsset>("animations/" + kind + "_idle.json")},
            {"Attack",
             assets.LoadAs<ActiveRagdollAnimationAsset>("animations/" + kind + "_attack.json")}};
        go.SetActive(true);
        ActiveRagdoll* ragdoll = fighter->activeRagdoll.Get();
        // The higher of the two hands counts, so the test need not know which hand a kind raises.
        // Measuring from the hips keeps a sinking or swaying body out of the result.
        auto handHeight = [&] {
            return std::max(ragdoll->handL->transform().position().y,
                            ragdoll->handR->transform().position().y) -
                   ragdoll->HipsPosition().y;
        };
        fighter_test::RunWatch watch(fw.world);
        // Higher than the hips can be, so the first sample replaces it.
        float lowestHips = 10.0f;
        watch.Run(1.0f);
        const float rest = handHeight();
        animator->Play("Attack");
        float highest = rest;
        // Samples every step, because the highest point of the hands may fall between the start
        // and the end of the attack.
        watch.Run(0.9f, [&] {
            highest = std::max(highest, handHeight());
            lowestHips = std::min(lowestHips, ragdoll->HipsPosition().y);
        });
        // The second run gives the arms time to settle; balance is still watched, as a fighter may
        // topple after the swing and not during it.
        watch.Run(1.0f, [&] { lowestHips = std::min(lowestHips, ragdoll->HipsPosition().y); });
        EXPECT_EQ(animator->current.Get(), animator->start.Get()) << kind;
        EXPECT_GT(highest, rest + 0.12f) << kind;
        EXPECT_NEAR(handHeight(), rest, 0.05f) << kind;
        EXPECT_GT(lowestHips, 0.8f) << kind;
        EXPECT_FALSE(watch.sawNaN()) << kind;
    }
}

}  // namespace
