// The player's clock controls (Time::paused, Time::userSpeed) over the game's own time scale.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/tween/TweenManager.h"

namespace core_test {

// Counts fixed steps and updates, and runs one wait on each clock.
class CoreClockProbe final : public engine::Behaviour {
    RAGMERGE_TYPE(CoreClockProbe)
public:
    int fixedSteps = 0;
    int updates = 0;
    bool scaledWaitDone = false;
    bool realWaitDone = false;

    // Besides the engine's own call, the pause test calls this by hand to begin a second pair of
    // waits.
    void Start() override {
        StartCoroutine(ScaledWait());
        StartCoroutine(RealWait());
    }
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { ++updates; }

private:
    engine::Coroutine ScaledWait() {
        co_await engine::WaitForSeconds(0.5);
        scaledWaitDone = true;
    }
    engine::Coroutine RealWait() {
        co_await engine::WaitForSecondsRealtime(0.5);
        realWaitDone = true;
    }
};
RAGMERGE_REGISTER_COMPONENT(CoreClockProbe)

namespace {

// Shorter than the 0.02 s fixed step, so some frames run no step at all; 60 frames give 50 steps
// at normal speed.
constexpr float kFrame = 1.0f / 60.0f;

// The world is declared first because the probe's initializer uses it. The tween callbacks capture
// this, so a Clock must stay where it was built.
struct Clock {
    std::unique_ptr<engine::World> world = MakeWorld();
    CoreClockProbe* probe = world->CreateGameObject("Probe")->AddComponent<CoreClockProbe>();
    float scaledTween = 0.0f;
    float realTween = 0.0f;

    Clock() {
        // Both tweens would take 10 s to reach 10: their value is the seconds they advanced.
        world->tweens()
            .To([this] { return scaledTween; }, [this](float v) { scaledTween = v; }, 10.0f, 10.0f)
            .SetEase(engine::Ease::Linear);
        world->tweens()
            .To([this] { return realTween; }, [this](float v) { realTween = v; }, 10.0f, 10.0f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::UpdateType::Unscaled);
    }
    engine::Time& time() { return world->time(); }
    // One real second of frames of the fake real clock.
    void RealSecond() {
        for (int i = 0; i < 60; ++i) world->Tick(kFrame);
    }
};

TEST(PlayerClock, PauseFreezesGameTimeAndKeepsTheRealClockGoing) {
    Clock clock;
    // Lets Start run and both half-second waits finish, so the values saved below are from a clock
    // already in motion.
    clock.RealSecond();
    const float gameTime = clock.time().time;
    const int steps = clock.probe->fixedSteps;
    const int updates = clock.probe->updates;
    const float tweened = clock.scaledTween;
    ASSERT_GT(steps, 0);
    ASSERT_TRUE(clock.probe->scaledWaitDone);

    // A wait started now on each clock: only the real one may end during the pause.
    clock.probe->scaledWaitDone = clock.probe->realWaitDone = false;
    // The flags were reset just above, so a true value later can only come from these new waits.
    clock.probe->Start();
    clock.time().paused = true;
    clock.RealSecond();
    clock.RealSecond();
    // Exact equality is intended: while paused, nothing may be added to game time, not even a
    // rounding error.
    EXPECT_EQ(clock.time().time, gameTime);
    EXPECT_EQ(clock.time().deltaTime, 0.0f);
    EXPECT_EQ(clock.probe->fixedSteps, steps) << "no physics step while paused";
    EXPECT_EQ(clock.scaledTween, tweened) << "no game-time tween advances";
    EXPECT_FALSE(clock.probe->scaledWaitDone) << "no game-time timer runs out";
    // Two real seconds of 60 frames each give 120 more updates, although no fixed step ran.
    EXPECT_EQ(clock.probe->updates, updates + 120) << "frames still run for the UI";
    // One second before the pause plus two during it; the unscaled tween does not notice the
    // pause.
    EXPECT_NEAR(clock.realTween, 3.0f, 1e-3f);
    EXPECT_TRUE(clock.probe->realWaitDone);
    EXPECT_NEAR(clock.time().unscaledTime, 3.0f, 1e-4f);

    // Resumed, game time goes on from where it stood.
    clock.time().paused = false;
    // One second is enough for the half-second game-time wait, held up by the pause, to run out.
    clock.RealSecond();
    EXPECT_NEAR(clock.time().time, gameTime + 1.0f, 1e-4f);
    EXPECT_TRUE(clock.probe->scaledWaitDone);
    EXPECT_NEAR(clock.scaledTween, tweened + 1.0f, 1e-3f);
}

TEST(PlayerClock, DoubleSpeedDoublesGameTimePerRealSecondWithTheSameFixedStep) {
    Clock normal, fast;
    // The other clock keeps the default speed and is fed the same frames, so any difference
    // between the two comes from this setting.
    fast.time().userSpeed = 2.0f;
    for (int second = 0; second < 3; ++second) {
        normal.RealSecond();
        fast.RealSecond();
    }
    EXPECT_NEAR(normal.time().time, 3.0f, 1e-4f);
    EXPECT_NEAR(fast.time().time, 6.0f, 1e-4f);
    EXPECT_NEAR(fast.time().unscaledTime, 3.0f, 1e-4f);
    // 3 s / 0.02 s is 150 steps, and the fast clock's 6 s of game time gives 300.
    EXPECT_EQ(normal.probe->fixedSteps, 150);
    EXPECT_EQ(fast.probe->fixedSteps, 300) << "twice the 0.02 s steps, not longer ones";
    EXPECT_EQ(fast.probe->updates, normal.probe->updates);
    EXPECT_NEAR(fast.scaledTween, 6.0f, 1e-3f);
    EXPECT_NEAR(fast.realTween, 3.0f, 1e-3f) << "the real clock is not sped up";
}

TEST(PlayerClock, GameScaleTimesPlayerSpeedTable) {
    struct Case {
        float timeScale;
        float userSpeed;
        bool paused;
        // The product of both scales, such as 0.25 * 2 = 0.5, but 0 when paused or when the
        // product is negative.
        float gamePerRealSecond;
    };
    const Case cases[] = {
        {1.0f, 1.0f, false, 1.0f},  {1.0f, 2.0f, false, 2.0f},  {0.5f, 1.0f, false, 0.5f},
        {0.5f, 2.0f, false, 1.0f},  {0.25f, 2.0f, false, 0.5f}, {0.5f, 2.0f, true, 0.0f},
        {1.0f, 2.0f, true, 0.0f},   {0.0f, 2.0f, false, 0.0f},  {-1.0f, 2.0f, false, 0.0f},
        {1.0f, -2.0f, false, 0.0f}, {1.0f, 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        Clock clock;
        clock.time().timeScale = c.timeScale;
        clock.time().userSpeed = c.userSpeed;
        clock.time().paused = c.paused;
        EXPECT_FLOAT_EQ(clock.time().EffectiveScale(), std::max(0.0f, c.gamePerRealSecond));
        clock.RealSecond();
        EXPECT_NEAR(clock.time().time, c.gamePerRealSecond, 1e-4f)
            << "scale " << c.timeScale << " speed " << c.userSpeed << " paused " << c.paused;
        // The small addition before floor absorbs float error: 0.5 / 0.02 may land a hair under 25
        // and would otherwise be cut to 24.
        EXPECT_EQ(clock.probe->fixedSteps,
                  static_cast<int>(std::floor(c.gamePerRealSecond / 0.02f + 1e-3f)));
    }
}

TEST(PlayerClock, RunForReturnsWhenPausedInsteadOfSpinning) {
    Clock clock;
    clock.time().paused = true;
    clock.world->RunFor(1.0f);
    // A frame count of zero shows that RunFor gave up before running a single frame, since paused
    // game time could not advance.
    EXPECT_EQ(clock.time().frameCount, 0);
    clock.time().paused = false;
    clock.world->RunFor(1.0f);
    EXPECT_NEAR(clock.time().time, 1.0f, 1e-4f);
}

TEST(PlayerClock, WhenTheGameRestoresScaleOneThePlayersSpeedHolds) {
    Clock clock;
    clock.time().userSpeed = 2.0f;
    clock.time().timeScale = 0.5f;  // slow motion
    clock.RealSecond();
    // 0.5 * 2 gives one game second here. With the scale back at 1, the next real second adds two,
    // which makes three: writing timeScale leaves userSpeed alone.
    EXPECT_NEAR(clock.time().time, 1.0f, 1e-4f);
    clock.time().timeScale = 1.0f;  // slow motion over
    clock.RealSecond();
    EXPECT_NEAR(clock.time().time, 3.0f, 1e-4f);
}

TEST(PlayerClock, ALongFrameAtDoubleSpeedCatchesUpTwiceTheGameTime) {
    Clock clock;
    clock.time().userSpeed = 2.0f;
    const int before = clock.probe->fixedSteps;
    // The five seconds are cut to a third of a second before the speed is applied. Cutting after
    // doubling would leave 1/3 s of game time and just 16 steps.
    clock.world->Tick(5.0f);
    // A third of a real second at x2: 2/3 s of game time in 0.02 s steps.
    EXPECT_EQ(clock.probe->fixedSteps - before, 33);
    EXPECT_FLOAT_EQ(clock.time().deltaTime, 2.0f / 3.0f);
}

}  // namespace
}  // namespace core_test
