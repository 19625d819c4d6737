/*
 * Drives a tween manager by hand with fixed time steps and checks the values, callback counts and
 * handle states that result. A tween reads its start through a getter, writes through a setter and
 * is configured by chained calls on the returned handle. Each test builds tweens, advances the
 * manager, then compares the result with a value worked out from the ease and the elapsed time.
 * The later tests cover changes made from inside callbacks, and handles that outlive their tween
 * or their manager. Steps such as 0.25 and 0.5 are exact in binary, so rounding stays small.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// A manager plus one float that most tests tween.
class TweenTest : public ::testing::Test {
protected:
    // Getter and setter both go through the fixture's value, so two live tweens made here write
    // the same float and the one updated later wins.
    Tween FloatTo(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Passes one delta as both scaled and unscaled time. Step(0.25f, 3) is three separate updates,
    // not one of 0.75 s, which matters when callbacks are counted.
    void Step(float delta, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            tweens.Update(delta, delta);
        }
    }

    TweenManager tweens;
    float value = 0.0f;
};

TEST_F(TweenTest, FloatTweenReachesEndAndCompletesOnce) {
    int completions = 0;
    Tween tween = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_EQ(value, 0.0f) << "nothing moves before the first update";
    Step(0.25f, 3);
    // Three steps make 0.75 s of a 1 s linear run from 0 to 10, hence 7.5.
    EXPECT_NEAR(value, 7.5f, 1e-5f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tween.IsPlaying());
    Step(0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    // Runs on past the end to show that completion is not reported again. With auto-kill left at
    // its default the finished tween is also gone from the manager.
    Step(0.25f, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEaseParametersApply) {
    FloatTo(1.0f, 1.0f);
    Step(0.5f);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-6f);

    // An elastic amplitude below 1 counts as 1.
    float a = 0.0f;
    tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.75f)
        .SetEase(Ease::OutElastic, 0.25f);
    Step(0.1f);
    // The tween was given amplitude 0.25, but the expected value is evaluated with amplitude 1.0,
    // which shows the clamp.
    EXPECT_NEAR(a, EvaluateEase(Ease::OutElastic, 0.1f, 0.75f, 1.0f, 0.0f), 1e-6f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Tween tween = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_EQ(value, 0.0f);
    value = 4.0f;  // changed during the delay
    Step(0.5f);    // 0.25 s of delay left, then 0.25 s of tween
    // A quarter of the way from 4 to 10 is 5.5. Had the start been read at creation, as 0, this
    // would be 2.5.
    EXPECT_NEAR(value, 5.5f, 1e-5f);
    // Elapsed leaves the delay out: 0.75 s have passed, of which 0.5 s were delay.
    EXPECT_NEAR(tween.Elapsed(), 0.25f, 1e-6f);
    Step(1.0f);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueInPlace) {
    int completions = 0;
    int kills = 0;
    Tween tween =
        FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; }).OnKill([&] {
            ++kills;
        });
    Step(0.5f);
    tween.Kill();
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    // The updates go on well past the original end time, so a tween that had survived the kill
    // would show up as a changed value or a completion.
    Step(0.5f, 3);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillWithCompleteSetsTheEndValue) {
    int completions = 0;
    int kills = 0;
    Tween tween = FloatTo(10.0f, 1.0f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
    Step(0.1f);
    // Killing with true applies the end value and fires OnComplete as well as OnKill, unlike the
    // plain kill above.
    tween.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kills, 1);

    // Even before it ever started: the start value is read, then the end applied.
    value = 3.0f;
    int late = 0;
    Tween waiting = FloatTo(-1.0f, 2.0f).SetDelay(5.0f).OnComplete([&] { ++late; });
    // No update runs between creation and this call, so the end value and the completion come from
    // Kill itself, with the 5 s delay still pending.
    waiting.Kill(true);
    EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(late, 1);
}

// Two loops of 1 s from 0 to 10, sampled inside the second loop and at its end. At 1.25 s Restart
// is a quarter up again (2.5) and Yoyo a quarter back down (7.5). Incremental starts its second
// loop from 10, so 1.5 s gives 10 + 5 = 15.
TEST_F(TweenTest, LoopsFollowTheirType) {
    const struct {
        LoopType type;
        float at;
        float expected;
    } cases[] = {
        {LoopType::Restart, 1.25f, 2.5f},     {LoopType::Restart, 2.0f, 10.0f},
        {LoopType::Yoyo, 1.25f, 7.5f},        {LoopType::Yoyo, 2.0f, 0.0f},
        {LoopType::Incremental, 1.5f, 15.0f}, {LoopType::Incremental, 2.0f, 20.0f},
    };
    for (const auto& c : cases) {
        // A manager per case keeps the previous case's unfinished tween from running on against
        // variables that have gone out of scope.
        TweenManager manager;
        float v = 0.0f;
        int completions = 0;
        manager.To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completions; });
        // The small margin keeps rounding from adding a step: 1.25 s takes five updates and 2.0 s
        // takes eight.
        for (float t = 0.0f; t + 1e-4f < c.at; t += 0.25f) {
            manager.Update(0.25f, 0.25f);
        }
        EXPECT_NEAR(v, c.expected, 1e-4f)
            << "loop type " << static_cast<int>(c.type) << " at " << c.at;
        // Completion belongs to the whole set of loops, so the end of the first loop at 1 s must
        // not count.
        EXPECT_EQ(completions, c.at >= 2.0f ? 1 : 0);
    }
}

TEST_F(TweenTest, YoyoLoopReturnsToStartThroughTheMirroredEase) {
    value = 2.0f;
    FloatTo(4.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Step(0.5f);
    // InQuad at half time is 0.25, so the value is 2 + 2 * 0.25 = 2.5.
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    Step(1.0f);  // halfway back: the same eased point
    // At 1.5 s the way back runs the same curve in reverse. Easing afresh from 4 down to 2 would
    // give 3.5 instead.
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    Step(0.5f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, InfiniteLoopKeepsGoing) {
    int completions = 0;
    Tween tween = FloatTo(1.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(kInfiniteLoops, LoopType::Yoyo)
                      .OnComplete([&] { ++completions; });
    Step(0.25f, 120);  // 30 s
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(completions, 0);
    // Thirty loops are done, an even number, so the next one runs forward from 0. That is why half
    // a second later the value is 0.5.
    EXPECT_EQ(tween.CompletedLoops(), 30);
    EXPECT_NEAR(tween.Elapsed(), 30.0f, 1e-3f);
    EXPECT_TRUE(std::isinf(tween.Duration()));
    Step(0.5f);  // forward loop, half way
    EXPECT_NEAR(value, 0.5f, 1e-3f);
}

TEST_F(TweenTest, KillByTargetKillsOnlyThatTarget) {
    // The two ints serve as identities: their addresses are the targets and their contents are not
    // used.
    int a = 0;
    int b = 0;
    Tween first = FloatTo(1.0f, 1.0f).SetTarget(&a);
    Tween second = FloatTo(2.0f, 1.0f).SetTarget(&a);
    Tween other = FloatTo(3.0f, 1.0f).SetTarget(&b);
    EXPECT_TRUE(tweens.IsTweening(&a));
    EXPECT_EQ(tweens.Kill(&a), 2);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_FALSE(tweens.IsTweening(&a));
    EXPECT_TRUE(tweens.IsTweening(&b));
    // A null target matches nothing. The tween on b is still running, as the next kill shows by
    // completing it.
    EXPECT_EQ(tweens.Kill(nullptr), 0);

    tweens.Kill(&b, true);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, UpdateTypesPickTheirClock) {
    float normal = 0.0f;
    float unscaled = 0.0f;
    float fixed = 0.0f;
    // Takes the float by reference so that each tween drives its own variable, and returns the
    // handle so that the caller can pick a clock.
    auto make = [&](float& v) {
        return tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear);
    };
    make(normal);
    // The bool overload selects unscaled time, while the next call selects the fixed step by its
    // enum value.
    make(unscaled).SetUpdate(true);
    make(fixed).SetUpdate(UpdateType::Fixed);

    tweens.Update(0.0f, 0.5f);  // time scale 0
    EXPECT_EQ(normal, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-6f);
    EXPECT_EQ(fixed, 0.0f);

    // The two deltas differ so that a mix-up would show: normal advances by the first to 0.2,
    // unscaled by the second from 0.5 to 0.6.
    tweens.Update(0.2f, 0.1f);
    EXPECT_NEAR(normal, 0.2f, 1e-6f);
    EXPECT_NEAR(unscaled, 0.6f, 1e-6f);

    // Two fixed steps of 0.02 give 0.04 and leave the other two values where they were.
    tweens.FixedUpdate(0.02f);
    tweens.FixedUpdate(0.02f);
    EXPECT_NEAR(fixed, 0.04f, 1e-6f);
    EXPECT_NEAR(normal, 0.2f, 1e-6f);
    EXPECT_NEAR(unscaled, 0.6f, 1e-6f);
}

TEST_F(TweenTest, TweensUpdateInCreationOrderAndRecycledOnesGoLast) {
    std::vector<int> order;
    auto make = [&](int id) {
        // The id is copied because the parameter is gone once the helper returns. The 10 s
        // duration keeps the tweens alive through both steps.
        return FloatTo(1.0f, 10.0f).OnUpdate([&order, id] { order.push_back(id); });
    };
    Tween one = make(1);
    make(2);
    make(3);
    Step(0.1f);
    EXPECT_THAT(order, ::testing::ElementsAre(1, 2, 3));

    one.Kill();
    make(4);  // may reuse the first tween's slot
    order.clear();
    Step(0.1f);
    // If update order followed storage slots, a tween placed in the freed first slot would run
    // ahead of 2 and 3.
    EXPECT_THAT(order, ::testing::ElementsAre(2, 3, 4));
}

TEST_F(TweenTest, TweenCreatedInACallbackFirstUpdatesOnTheNextUpdate) {
    float later = 0.0f;
    int laterUpdates = 0;
    bool created = false;
    FloatTo(1.0f, 10.0f).OnUpdate([&] {
        // OnUpdate fires on each update, so without this flag the second step would create another
        // tween.
        if (created) {
            return;
        }
        created = true;
        tweens.To([&] { return later; }, [&](float v) { later = v; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .OnUpdate([&] { ++laterUpdates; });
    });
    Step(0.25f);
    // Creating a tween during an update must not let that same pass advance it, so both its count
    // and its value are still zero here.
    EXPECT_EQ(laterUpdates, 0);
    EXPECT_EQ(later, 0.0f);
    Step(0.25f);
    EXPECT_EQ(laterUpdates, 1);
    EXPECT_NEAR(later, 0.25f, 1e-6f) << "its first update gets the whole delta";
}

TEST_F(TweenTest, KillingInsideCallbacksIsSafe) {
    float b = 0.0f;
    int bUpdates = 0;
    int aCompletions = 0;
    // Declared empty first and assigned below, so the closure on the first tween can refer to it
    // by reference.
    Tween second;
    Tween first = FloatTo(1.0f, 1.0f).OnComplete([&] { ++aCompletions; });
    second = tweens.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).OnUpdate([&] {
        ++bUpdates;
    });
    // The first tween was created earlier and so updates earlier, which lets it kill the second
    // one before that one's turn.
    first.OnUpdate([&] {
        second.Kill();
        first.Kill();
        first.Kill(true);  // already gone: nothing happens
    });
    Step(0.1f, 3);
    EXPECT_EQ(bUpdates, 0) << "killed before its turn in the same update";
    EXPECT_EQ(aCompletions, 0);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());

    // Killing everything, including the running tween, from its own completion.
    int kills = 0;
    FloatTo(2.0f, 0.1f).OnComplete([&] { tweens.KillAll(); }).OnKill([&] { ++kills; });
    FloatTo(2.0f, 5.0f).OnKill([&] { ++kills; });
    Step(0.2f);
    // Both OnKill callbacks run once each. The finished tween must not be counted twice, by
    // KillAll and again by its own auto-kill.
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // A fresh tween in a recycled slot still works.
    FloatTo(7.0f, 0.5f);
    Step(1.0f);
    EXPECT_EQ(value, 7.0f);
}

TEST_F(TweenTest, CallbackMayReplaceItselfWhileRunning) {
    std::vector<std::string> calls;
    Tween tween = FloatTo(1.0f, 10.0f);
    const std::string label(64, 'x');  // large enough to live on the heap inside the closure
    // The label is copied into the closure, so its text belongs to the callback that is about to
    // be replaced.
    tween.OnUpdate([&, label] {
        calls.push_back("first " + std::to_string(label.size()));
        // The replacement captures the outer vector by reference and takes nothing from the
        // running closure, so it stays valid once that closure is gone.
        tween.OnUpdate([&calls] { calls.push_back("second"); });
    });
    Step(0.1f, 3);
    EXPECT_THAT(calls, ::testing::ElementsAre("first 64", "second", "second"));

    // Clearing a callback from inside itself sticks too.
    int completions = 0;
    // Auto-kill is off so that the finished tween can be restarted and reach its end a second
    // time, now with no callback.
    Tween once = FloatTo(1.0f, 0.1f).SetAutoKill(false);
    once.OnComplete([&] {
        ++completions;
        once.OnComplete(nullptr);
    });
    Step(0.2f);
    once.Restart();
    Step(0.2f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, HandleIsSafeAfterKillAndNeverReachesARecycledTween) {
    Tween old = FloatTo(5.0f, 1.0f);
    old.Kill();
    // May take over the slot the killed tween had. The calls through the old handle below must not
    // reach it.
    Tween fresh = FloatTo(8.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old == fresh);
    old.Kill(true);
    old.Complete();
    old.Pause();
    old.SetEase(Ease::InQuad).SetLoops(5).OnComplete([] { FAIL(); });
    EXPECT_EQ(old.Elapsed(), 0.0f);
    EXPECT_TRUE(fresh.IsActive());
    Step(0.5f);
    // Half of 8 in linear time. Had the old handle's InQuad landed on this tween, the value would
    // be 2.
    EXPECT_NEAR(value, 4.0f, 1e-5f);

    // A default-constructed handle refers to no tween, yet its methods can still be called.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
    none.Restart();
    EXPECT_EQ(none.Target(), nullptr);

    auto manager = std::make_unique<TweenManager>();
    float v = 0.0f;
    Tween orphan = manager->To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    // Destroys the manager while a handle to its tween remains. The value stays at 0, so neither
    // this nor the later Kill(true) applies the end value.
    manager.reset();
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill(true);
    EXPECT_EQ(v, 0.0f);
}

TEST_F(TweenTest, TweensVectorsColoursAndRotations) {
    glm::vec2 v2(0.0f);
    glm::vec3 v3(0.0f);
    glm::vec4 v4(0.0f);
    Color color = Color::Black();
    glm::quat rotation(1, 0, 0, 0);
    tweens.To([&] { return v2; }, [&](glm::vec2 x) { v2 = x; }, glm::vec2(2, 4), 1.0f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return v3; }, [&](glm::vec3 x) { v3 = x; }, glm::vec3(2, 4, 6), 1.0f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return v4; }, [&](glm::vec4 x) { v4 = x; }, glm::vec4(2, 4, 6, 8), 1.0f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return color; }, [&](Color x) { color = x; }, Color::White().WithAlpha(0), 1.0f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return rotation; }, [&](glm::quat x) { rotation = x; }, Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(v2, glm::vec2(1, 2));
    EXPECT_EQ(v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(v4, glm::vec4(1, 2, 3, 4));
    // Colour goes from 0 to 1 while alpha goes from 1 to 0, so all four channels meet at 0.5.
    EXPECT_EQ(color, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Half of a 90 degree turn about one axis is 45 degrees. Rotations are compared by the angle
    // between them, not by component.
    EXPECT_NEAR(Angle(rotation, Euler(0, 45, 0)), 0.0f, 1e-2f);
    Step(0.5f);
    EXPECT_NEAR(Angle(rotation, Euler(0, 90, 0)), 0.0f, 1e-2f);
}

TEST_F(TweenTest, FromJumpsToTheStartValueAndReturns) {
    value = 10.0f;
    tweens.From([this] { return value; }, [this](float v) { value = v; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    // From writes the given start at once, before any update, and takes the value it found (10) as
    // the end.
    EXPECT_EQ(value, 0.0f);
    Step(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    Step(0.5f);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, PausePlayAndRestart) {
    value = 1.0f;
    Tween tween = FloatTo(3.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Step(0.5f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Step(0.5f);
    // The paused half second adds nothing: 1 + 2 * 0.5 = 2.
    EXPECT_NEAR(value, 2.0f, 1e-5f);
    tween.Play();
    Step(0.5f);
    EXPECT_EQ(value, 3.0f);
    // Kept when auto-kill is off: complete, not playing, still restartable.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Restart();
    EXPECT_EQ(value, 1.0f) << "back to the start value read the first time";
    Step(0.25f);
    // A quarter of the way from 1 to 3. A start read afresh at the restart could not give this if
    // it had picked up the finished 3.
    EXPECT_NEAR(value, 1.5f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
    int completions = 0;
    FloatTo(6.0f, 0.0f).OnComplete([&] { ++completions; });
    // Even with no duration the end is not applied at creation. It waits for an update, which
    // leaves time to chain callbacks.
    EXPECT_EQ(value, 0.0f);
    Step(0.01f);
    EXPECT_EQ(value, 6.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RefusesMissingAccessors) {
    // The getter is an empty std::function, so To adds nothing to the manager and returns an
    // inactive handle.
    Tween tween = tweens.To(
        std::function<float()>(), [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
