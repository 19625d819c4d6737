/*
 * Runs coroutines through whole world ticks and checks on which frame they resume. A test starts a
 * coroutine on a CoreRunner, ticks the world in frames of 1/60 s and compares the shared call log,
 * whose entries here end in the frame number. MakeWorld has to come first, since it empties that
 * log. The later tests cover what ends a coroutine: deactivation, destruction or an explicit stop.
 */
#include <string>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace core_test {

class CoreRunner final : public engine::Behaviour {
    RAGMERGE_TYPE(CoreRunner)
public:
    // The tag is taken by value because the coroutine outlives the call; a reference to a
    // temporary string would dangle after the first suspension.
    engine::Coroutine Every(std::string tag) {
        for (;;) {
            Log(tag);
            co_await engine::NextFrame();
        }
    }
    engine::Coroutine After(std::string tag, double seconds, bool realtime) {
        Log(tag + ".begin");
        if (realtime) {
            co_await engine::WaitForSecondsRealtime(seconds);
        } else {
            co_await engine::WaitForSeconds(seconds);
        }
        Log(tag + ".end");
    }
    // Starts a second coroutine from inside a running one.
    engine::Coroutine Nest() {
        co_await engine::NextFrame();
        // The new coroutine runs up to its first await before StartCoroutine returns, which is why
        // inner@1 is logged ahead of outer@1.
        StartCoroutine(Every("inner"));
        Log("outer");
    }

private:
    void Log(const std::string& text) {
        // The frame count is 0 until the first tick, so whatever runs straight from a start call
        // is stamped @0.
        Calls().push_back(text + "@" + std::to_string(world().time().frameCount));
    }
};
RAGMERGE_REGISTER_COMPONENT(CoreRunner)

namespace {

constexpr float kFrame = 1.0f / 60.0f;

CoreRunner& NewRunner(engine::World& world) {
    return *world.CreateGameObject("Runner")->AddComponent<CoreRunner>();
}

void Frames(engine::World& world, int count) {
    for (int i = 0; i < count; ++i) world.Tick(kFrame);
}

TEST(Coroutine, BodyRunsAtOnceThenOncePerFrame) {
    auto world = MakeWorld();
    CoreRunner& runner = NewRunner(*world);
    runner.StartCoroutine(runner.Every("co"));
    EXPECT_EQ(Joined(), "co@0");
    Frames(*world, 3);
    EXPECT_EQ(Joined(), "co@0 co@1 co@2 co@3");
}

TEST(Coroutine, StartedInsideACoroutineResumesFromTheNextFrame) {
    auto world = MakeWorld();
    CoreRunner& runner = NewRunner(*world);
    runner.StartCoroutine(runner.Nest());
    Frames(*world, 3);
    // A single inner@1 shows that a coroutine started during a frame is not resumed again in that
    // same frame.
    EXPECT_EQ(Joined(), "inner@1 outer@1 inner@2 inner@3");
}

struct WaitCase {
    const char* name;
    float timeScale;
    bool realtime;
    double seconds;
    int resumeFrame;  // 0: not within 120 frames
};

class CoroutineWait : public testing::TestWithParam<WaitCase> {};

TEST_P(CoroutineWait, ResumesOnTheFrameTheWaitEnds) {
    const WaitCase& c = GetParam();
    auto world = MakeWorld();
    world->time().timeScale = c.timeScale;
    CoreRunner& runner = NewRunner(*world);
    runner.StartCoroutine(runner.After("w", c.seconds, c.realtime));
    // This is 2 s of unscaled time, twice the longest wait that is expected to end.
    Frames(*world, 120);
    std::string expected = "w.begin@0";
    if (c.resumeFrame > 0)
        expected += " w.end@" + std::to_string(c.resumeFrame);
    EXPECT_EQ(Joined(), expected);
}

// Listings and failure messages show the case by its name, not as raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

// The resume frame is seconds * 60 / timeScale for scaled waits, so 0.5 s at half speed gives 60.
// Real-time waits leave the scale out, so 0.25 s gives 15 even when paused.
INSTANTIATE_TEST_SUITE_P(
    Coroutine, CoroutineWait,
    testing::Values(WaitCase{"ScaledAtNormalSpeed", 1.0f, false, 0.5, 30},
                    WaitCase{"ScaledAtHalfSpeedTakesTwice", 0.5f, false, 0.5, 60},
                    WaitCase{"ScaledNeverEndsWhilePaused", 0.0f, false, 0.25, 0},
                    WaitCase{"RealtimeIgnoresHalfSpeed", 0.5f, true, 0.5, 30},
                    WaitCase{"RealtimeRunsWhilePaused", 0.0f, true, 0.25, 15},
                    WaitCase{"ZeroSecondsStillWaitsAFrame", 1.0f, false, 0.0, 1}),
    [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST(Coroutine, DisablingKeepsItRunningDeactivatingStopsIt) {
    auto world = MakeWorld();
    CoreRunner& runner = NewRunner(*world);
    runner.StartCoroutine(runner.Every("co"));
    Frames(*world, 1);
    // The tick after this still logs co@2, so the enabled flag alone does not hold a coroutine
    // back.
    runner.SetEnabled(false);
    Frames(*world, 1);
    runner.SetEnabled(true);
    runner.gameObject().SetActive(false);
    Frames(*world, 1);
    runner.gameObject().SetActive(true);  // a stopped coroutine does not come back
    Frames(*world, 2);
    EXPECT_EQ(Joined(), "co@0 co@1 co@2");
}

TEST(Coroutine, DeactivatingAParentStopsCoroutinesBelowIt) {
    auto world = MakeWorld();
    engine::GameObject* parent = world->CreateGameObject("Parent");
    CoreRunner& runner =
        *world->CreateGameObject("Child", &parent->transform())->AddComponent<CoreRunner>();
    runner.StartCoroutine(runner.Every("co"));
    // No tick runs between the two calls, so it is the deactivation itself that ends the child's
    // coroutine, not a later frame noticing it.
    parent->SetActive(false);
    parent->SetActive(true);
    Frames(*world, 2);
    EXPECT_EQ(Joined(), "co@0");
    // An inactive object cannot start one.
    parent->SetActive(false);
    EXPECT_FALSE(runner.StartCoroutine(runner.After("late", 0.0, false)));
    parent->SetActive(true);
    Frames(*world, 2);
    // The entry late.begin@2 was logged during the refused start, before the last two ticks: the
    // body ran up to its wait. No late.end follows, so it was never resumed.
    EXPECT_EQ(Joined(), "co@0 late.begin@2");
}

TEST(Coroutine, StopsWhenItsComponentIsDestroyed) {
    auto world = MakeWorld();
    CoreRunner& runner = NewRunner(*world);
    runner.StartCoroutine(runner.Every("co"));
    world->DestroyImmediate(&runner);
    Frames(*world, 2);
    EXPECT_EQ(Joined(), "co@0");
}

TEST(Coroutine, StopCoroutineStopsOnlyThatOne) {
    auto world = MakeWorld();
    CoreRunner& runner = NewRunner(*world);
    engine::CoroutineHandle a = runner.StartCoroutine(runner.Every("a"));
    // The handle is dropped here, yet b keeps running: a CoroutineHandle does not own its
    // coroutine.
    runner.StartCoroutine(runner.Every("b"));
    Frames(*world, 1);
    runner.StopCoroutine(a);
    runner.StopCoroutine(a);  // stopping twice is harmless
    Frames(*world, 1);
    EXPECT_EQ(Joined(), "a@0 b@0 a@1 b@1 b@2");
    runner.StopAllCoroutines();
    Frames(*world, 1);
    EXPECT_EQ(Joined(), "a@0 b@0 a@1 b@1 b@2");
}

}  // namespace
}  // namespace core_test
