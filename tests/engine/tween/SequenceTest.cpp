/*
 * Steps tween sequences through time and checks when their parts run and what values they leave
 * behind. A test places tweens and callbacks on a sequence's timeline, then calls Step, which
 * feeds deltas to the TweenManager, and looks at the log and the tweened floats. Building a
 * sequence runs nothing: it starts with the next update and from then on takes no further parts.
 * Long steps that jump over several parts must give the same order of events as short ones.
 */
#include "engine/tween/Sequence.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Steps a manager with a clock and logs named events with the time they were seen.
class SequenceTest : public ::testing::Test {
protected:
    // Linear easing makes the value follow the time directly: halfway through a move from 0 to 10
    // it is 5. The lambdas hold target by reference, so it must outlive the tween.
    Tween FloatTo(float& target, float end, float duration) {
        return tweens
            .To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // The name is copied into the callback, which runs long after this method has returned.
    std::function<void()> Note(std::string name) {
        return [this, name] { log.push_back(name); };
    }
    void Step(float delta, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Moved on before the update, so a callback that reads it sees the time at the end of
            // the step.
            now += delta;
            tweens.Update(delta, delta);
        }
    }

    TweenManager tweens;
    std::vector<std::string> log;
    float now = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
};

TEST_F(SequenceTest, PlacesTweensAndCallbacksOnTheTimeline) {
    std::vector<std::pair<std::string, float>> seen;
    auto at = [&](std::string name) {
        return [&seen, this, name] { seen.emplace_back(name, now); };
    };
    float c = 0.0f;
    Sequence seq = tweens.CreateSequence();
    // Append places a part at the end, Join beside the tween just appended, and Insert at a given
    // time. The first tween puts the end at 1.0 and the interval moves it to 1.5. The joined and
    // inserted parts are over before that, so they add nothing to the duration.
    seq.Append(FloatTo(a, 1.0f, 1.0f).OnComplete(at("a done")))  // [0, 1]
        .Join(FloatTo(b, 1.0f, 0.5f).OnComplete(at("b done")))   // [0, 0.5]
        .AppendCallback(at("callback 1.0"))
        .AppendInterval(0.5f)
        .Insert(0.25f, FloatTo(c, 1.0f, 0.25f).OnStart(at("c start")).OnComplete(at("c done")))
        .AppendCallback(at("callback 1.5"))
        .InsertCallback(0.75f, at("callback 0.75"))
        .OnComplete(at("sequence done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);

    // An eighth of a second is exact in binary, so the steps land right on the event times.
    // Sixteen of them make 2 s, past the end at 1.5.
    Step(0.125f, 16);
    // Each event is seen in the frame whose step reaches its time.
    const std::vector<std::pair<std::string, float>> expected = {
        {"c start", 0.25f},       {"b done", 0.5f},        {"c done", 0.5f},
        {"callback 0.75", 0.75f}, {"a done", 1.0f},        {"callback 1.0", 1.0f},
        {"callback 1.5", 1.5f},   {"sequence done", 1.5f},
    };
    // Events that share a time are expected in the order they were added, such as "b done" before
    // "c done" at 0.5.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].first, expected[i].first);
        EXPECT_NEAR(seen[i].second, expected[i].second, 1e-4f) << seen[i].first;
    }
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, BigDeltaFiresEveryCallbackOnceInTimeOrder) {
    Sequence seq = tweens.CreateSequence();
    seq.InsertCallback(0.3f, Note("0.3"))
        .InsertCallback(0.1f, Note("0.1"))
        .Append(FloatTo(a, 10.0f, 0.5f).OnComplete(Note("tween")))
        .InsertCallback(0.2f, Note("0.2"))
        .AppendCallback(Note("end"))
        .PrependCallback(Note("first"))
        .OnComplete(Note("complete"));
    // One step covers the whole timeline of 0.5 s. The parts run by their time and not by the
    // order of the calls above, and "tween" and "end", both at 0.5, keep the order they were added
    // in.
    Step(10.0f);
    EXPECT_THAT(log, ElementsAre("first", "0.1", "0.2", "0.3", "tween", "end", "complete"));
    Step(10.0f);
    EXPECT_EQ(log.size(), 7u);
}

TEST_F(SequenceTest, EachTweenReadsItsStartValueWhenReached) {
    // Three moves of one value, each from where the last left it.
    Sequence seq = tweens.CreateSequence();
    seq.Append(FloatTo(a, 10.0f, 1.0f))
        .Append(FloatTo(a, 20.0f, 1.0f))
        .Append(tweens.To([this] { return a; }, [this](float v) { a = v; }, 0.0f, 0.0f));
    // At 0.5 the first move is halfway from 0 to 10, and at 1.5 the second is halfway from 10 to
    // 20. By 2.5 the zero-length tween at 2.0 has set the value to 0.
    Step(0.5f);
    EXPECT_NEAR(a, 5.0f, 1e-5f);
    Step(1.0f);
    EXPECT_NEAR(a, 15.0f, 1e-5f);
    Step(1.0f);
    EXPECT_EQ(a, 0.0f);

    // The same chain jumped over in one step still hands each start value on.
    std::vector<float> starts;
    Sequence jump = tweens.CreateSequence();
    jump.Append(FloatTo(b, 10.0f, 1.0f)).Append(FloatTo(b, 20.0f, 1.0f).OnStart([&] {
        starts.push_back(b);
    }));
    Step(5.0f);
    EXPECT_THAT(starts, ElementsAre(10.0f));
    EXPECT_EQ(b, 20.0f);
}

TEST_F(SequenceTest, NestedTweensNoLongerRunOnTheirOwn) {
    Tween inner = FloatTo(a, 1.0f, 1.0f);
    Sequence seq = tweens.CreateSequence();
    seq.Append(inner);
    // The nested tween isn't counted by itself, so the sequence is the one active entry.
    EXPECT_EQ(tweens.ActiveCount(), 1);
    inner.Kill();  // owned by the sequence: ignored
    inner.Pause();
    Step(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-6f) << "advanced once, by the sequence";
    EXPECT_TRUE(inner.IsActive());
    EXPECT_TRUE(inner.IsPlaying());
    // Killing the sequence ends its parts as well and leaves the value where it was.
    seq.Kill();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_NEAR(a, 0.5f, 1e-6f);
}

TEST_F(SequenceTest, StartsOnTheNextUpdate) {
    Sequence seq = tweens.CreateSequence();
    seq.AppendCallback(Note("at zero")).Append(FloatTo(a, 1.0f, 1.0f));
    // Even a callback at time 0 waits for an update. The first step then fires it and also moves
    // the tween by the full 0.25.
    EXPECT_TRUE(log.empty());
    Step(0.25f);
    EXPECT_THAT(log, ElementsAre("at zero"));
    EXPECT_NEAR(a, 0.25f, 1e-6f);
}

TEST_F(SequenceTest, RestartLoopsRewindToTheStartValue) {
    a = 2.0f;
    int completions = 0;
    Sequence seq = tweens.CreateSequence();
    seq.AppendCallback(Note("loop"))
        .Append(FloatTo(a, 4.0f, 1.0f))
        .SetLoops(3, LoopType::Restart)
        .OnComplete([&] { ++completions; });
    // Halfway through the second loop: the callback was passed at 0 and at 1, and the value is
    // halfway from 2 to 4.
    Step(1.5f);
    EXPECT_NEAR(a, 3.0f, 1e-5f);
    EXPECT_THAT(log, ElementsAre("loop", "loop"));
    Step(0.5f);
    EXPECT_NEAR(a, 2.0f, 1e-5f) << "a new loop starts at the start value";
    // One second is left, so this step overshoots. The last loop stays on its end value, 4, and
    // the completion fires once.
    Step(2.0f);
    EXPECT_EQ(a, 4.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SequenceTest, YoyoLoopReturnsToStart) {
    a = 1.0f;
    Sequence seq = tweens.CreateSequence();
    seq.Append(FloatTo(a, 3.0f, 1.0f)).InsertCallback(0.5f, Note("half"));
    seq.SetLoops(2, LoopType::Yoyo);
    // This is 0.25 s into the way back, so the value is 3 - 0.25 x 2 = 2.5. The next step ends at
    // exactly 2 s, back on 1.
    Step(1.25f);
    EXPECT_NEAR(a, 2.5f, 1e-5f);
    Step(0.75f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_THAT(log, ElementsAre("half", "half")) << "passed once each way";
}

TEST_F(SequenceTest, InfiniteLoopNeverCompletes) {
    int completions = 0;
    Sequence seq = tweens.CreateSequence();
    seq.AppendCallback(Note("pass"))
        .Append(FloatTo(a, 1.0f, 0.5f))
        .SetLoops(kInfiniteLoops)
        .OnComplete([&] { ++completions; });
    Step(0.25f, 40);  // 10 s, 20 loops
    EXPECT_TRUE(seq.IsPlaying());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(log.size(), 21u) << "the 21st loop has just begun";
}

TEST_F(SequenceTest, KillLeavesValuesAndKillCompleteRunsToTheEnd) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(FloatTo(a, 10.0f, 1.0f)).AppendCallback(Note("end")).OnComplete(Note("done"));
    Step(0.5f);
    // A plain Kill stops at once: neither the callback at the end nor OnComplete runs.
    seq.Kill();
    Step(1.0f);
    EXPECT_NEAR(a, 5.0f, 1e-5f);
    EXPECT_TRUE(log.empty());

    Sequence full = tweens.CreateSequence();
    full.Append(FloatTo(b, 10.0f, 1.0f))
        .AppendCallback(Note("end"))
        .Append(FloatTo(b, -4.0f, 1.0f))
        .OnComplete(Note("done"));
    Step(0.5f);
    // Plays the remaining 1.5 s in one go and in order. The second tween leaves b at -4, and "end"
    // comes before "done".
    full.Kill(true);
    EXPECT_EQ(b, -4.0f);
    EXPECT_THAT(log, ElementsAre("end", "done"));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, KillByTargetKillsTheSequence) {
    // The address alone identifies the target; the value is never used.
    int owner = 0;
    Sequence seq = tweens.CreateSequence();
    seq.Append(FloatTo(a, 1.0f, 1.0f)).SetTarget(&owner);
    EXPECT_TRUE(tweens.IsTweening(&owner));
    EXPECT_EQ(tweens.Kill(&owner), 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, RefusesChangesOnceStartedAndDoubleNesting) {
    Tween shared = FloatTo(a, 1.0f, 1.0f);
    Sequence first = tweens.CreateSequence();
    Sequence second = tweens.CreateSequence();
    first.Append(shared).AppendInterval(1.0f);
    second.Append(shared);  // refused: already nested
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
    first.Append(first);  // refused: itself

    // This step starts the sequence and so closes its timeline. Its duration stays at 1 for the
    // tween plus 1 for the interval.
    Step(0.1f);
    Tween late = FloatTo(b, 1.0f, 1.0f);
    first.Append(late);  // refused: first is playing
    EXPECT_FLOAT_EQ(first.Duration(), 2.0f);
    Step(0.5f);
    EXPECT_NEAR(b, 0.5f, 1e-6f) << "the refused tween runs on its own";
}

TEST_F(SequenceTest, PrependIntervalShiftsEverything) {
    Sequence seq = tweens.CreateSequence();
    // The interval shifts the parts already placed, even the callback inserted at 0, which now
    // fires at 0.5. The tween runs from 0.5 to 1.5, so at 1.0 it is halfway, at 5.
    seq.Append(FloatTo(a, 10.0f, 1.0f)).InsertCallback(0.0f, Note("start")).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    Step(0.25f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a, 0.0f);
    Step(0.75f);
    EXPECT_THAT(log, ElementsAre("start"));
    EXPECT_NEAR(a, 5.0f, 1e-5f);
}

TEST_F(SequenceTest, NestedSequencesPlayInPlace) {
    Sequence inner = tweens.CreateSequence();
    inner.AppendCallback(Note("inner start"))
        .Append(FloatTo(a, 1.0f, 1.0f))
        .AppendCallback(Note("inner end"));
    Sequence outer = tweens.CreateSequence();
    outer.AppendCallback(Note("outer start"))
        .AppendInterval(0.5f)
        .Append(inner)
        .AppendCallback(Note("outer end"));
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    // The inner sequence takes up 0.5 to 1.5 of the outer one, with its own times counted from
    // 0.5. At 1.0 its tween is therefore halfway.
    Step(1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    Step(1.0f);
    EXPECT_THAT(log, ElementsAre("outer start", "inner start", "inner end", "outer end"));
}

TEST_F(SequenceTest, SequenceEaseRemapsTheTimeline) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(FloatTo(a, 1.0f, 1.0f)).SetEase(Ease::InQuad);
    // The ease bends the sequence's time as a whole: halfway, InQuad gives 0.5 x 0.5 = 0.25, and
    // the linear tween inside is a quarter of the way along.
    Step(0.5f);
    EXPECT_NEAR(a, 0.25f, 1e-5f);

    // An overshooting ease still ends exactly at the end and passes the end callback once.
    Sequence shake = tweens.CreateSequence();
    // OutBack runs past its end value before settling back on it, so the eased time reaches the
    // end early and returns to it later.
    shake.Append(FloatTo(b, 4.0f, 0.5f)).AppendCallback(Note("end")).SetEase(Ease::OutBack);
    Step(0.05f, 20);
    EXPECT_EQ(b, 4.0f);
    EXPECT_THAT(log, ElementsAre("end"));
}

TEST_F(SequenceTest, InstantStepsApplyInOrder) {
    // Zero-length tweens set values the moment the timeline reaches them.
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.To([this] { return a; }, [this](float v) { a = v; }, 5.0f, 0.0f))
        .Append(FloatTo(a, 6.0f, 1.0f));
    // The zero-length tween sets 5 before the next one reads its start value, and halfway from 5
    // to 6 is 5.5. Had the start been read too early, as 0, the result would be 3.
    Step(0.5f);
    EXPECT_NEAR(a, 5.5f, 1e-5f);
}

TEST_F(SequenceTest, CallbackThatKillsItsSequenceStopsTheRest) {
    Sequence seq = tweens.CreateSequence();
    seq.InsertCallback(0.1f,
                       [&] {
                           log.push_back("kill");
                           seq.Kill();
                       })
        .InsertCallback(0.2f, Note("never"))
        .Append(FloatTo(a, 1.0f, 1.0f));
    // The step is long enough for the whole timeline, but nothing placed after the kill at 0.1 may
    // run, so the value stops short of 1.
    Step(5.0f);
    EXPECT_THAT(log, ElementsAre("kill"));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_LT(a, 1.0f);
}

TEST_F(SequenceTest, DelayedCallFiresOnceAfterItsDelay) {
    tweens.DelayedCall(0.5f, Note("call"));
    Step(0.25f);
    EXPECT_TRUE(log.empty());
    // The delay is over in the first of these four steps. The other three show that the call
    // doesn't fire again.
    Step(0.25f, 4);
    EXPECT_THAT(log, ElementsAre("call"));
}

}  // namespace
}  // namespace engine
