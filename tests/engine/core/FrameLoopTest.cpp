#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace core_test {

class CoreStepCounter final : public engine::Behaviour {
    RAGMERGE_TYPE(CoreStepCounter)
public:
    int fixedSteps = 0;
    int updates = 0;
    float deltaSeenInFixed = -1.0f;
    void FixedUpdate() override {
        ++fixedSteps;
        deltaSeenInFixed = world().time().deltaTime;
    }
    void Update() override { ++updates; }
};
RAGMERGE_REGISTER_COMPONENT(CoreStepCounter)

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Loop {
    std::unique_ptr<engine::World> world = MakeWorld();
    CoreStepCounter* counter = world->CreateGameObject("Counter")->AddComponent<CoreStepCounter>();

    // Fixed steps taken by each of `frames` frames of `delta`.
    std::vector<int> StepsPerFrame(int frames, float delta) {
        std::vector<int> steps;
        for (int i = 0; i < frames; ++i) {
            int before = counter->fixedSteps;
            world->Tick(delta);
            steps.push_back(counter->fixedSteps - before);
        }
        return steps;
    }
};

TEST(FrameLoop, FixedStepsAccumulateScaledTime) {
    Loop loop;
    // 1/60 s frames against 0.02 s steps: the first frame holds too little, then one per frame
    // until the remainders add up to a skipped frame again.
    EXPECT_EQ(loop.StepsPerFrame(6, kFrame), (std::vector<int>{0, 1, 1, 1, 1, 1}));
    loop.StepsPerFrame(594, kFrame);
    EXPECT_EQ(loop.counter->fixedSteps, 500);  // 10 s of 0.02 s steps
    EXPECT_EQ(loop.counter->updates, 600);
    EXPECT_FLOAT_EQ(loop.counter->deltaSeenInFixed, 0.02f);
    EXPECT_NEAR(loop.world->time().time, 10.0f, 1e-4f);
    EXPECT_EQ(loop.world->time().frameCount, 600);
}

TEST(FrameLoop, TimeScaleScalesGameTimeAndFixedSteps) {
    Loop loop;
    loop.world->time().timeScale = 0.5f;
    loop.StepsPerFrame(60, kFrame);
    EXPECT_EQ(loop.counter->fixedSteps, 25);
    EXPECT_NEAR(loop.world->time().time, 0.5f, 1e-5f);
    EXPECT_NEAR(loop.world->time().unscaledTime, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(loop.world->time().deltaTime, kFrame * 0.5f);
}

TEST(FrameLoop, TimeScaleZeroStopsFixedStepsButNotFrames) {
    Loop loop;
    loop.world->time().timeScale = 0.0f;
    loop.StepsPerFrame(60, kFrame);
    EXPECT_EQ(loop.counter->fixedSteps, 0);
    EXPECT_EQ(loop.counter->updates, 60);
    EXPECT_EQ(loop.world->time().time, 0.0f);
    EXPECT_EQ(loop.world->time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(loop.world->time().unscaledDeltaTime, kFrame);
    EXPECT_NEAR(loop.world->time().unscaledTime, 1.0f, 1e-5f);
}

TEST(FrameLoop, LongFrameIsClampedToAThirdOfASecond) {
    Loop loop;
    EXPECT_EQ(loop.StepsPerFrame(1, 5.0f), (std::vector<int>{16}));
    EXPECT_FLOAT_EQ(loop.world->time().unscaledDeltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(loop.world->time().deltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(loop.world->time().time, 1.0f / 3.0f);
    // A negative delta never runs time backwards.
    loop.world->Tick(-1.0f);
    EXPECT_FLOAT_EQ(loop.world->time().time, 1.0f / 3.0f);
}

// Logs around its coroutine so that the phases of one frame show in the calls.
class CorePhaseRunner final : public engine::Behaviour {
    RAGMERGE_TYPE(CorePhaseRunner)
public:
    void Start() override { StartCoroutine(EveryFrame()); }

private:
    engine::Coroutine EveryFrame() {
        for (;;) {
            co_await engine::NextFrame();
            Calls().push_back("coroutine");
        }
    }
};
RAGMERGE_REGISTER_COMPONENT(CorePhaseRunner)

TEST(FrameLoop, PhasesRunInOrderAndComponentsInCreationOrder) {
    auto world = MakeWorld();
    engine::GameObject* x = world->CreateGameObject("X");
    engine::GameObject* y = world->CreateGameObject("Y");
    auto probe = [](engine::GameObject* go, const char* label) {
        auto* p = go->AddComponent<CoreProbe>();
        p->label = label;
        p->frames = true;
    };
    probe(x, "X");
    probe(y, "Y");
    x->AddComponent<CorePhaseRunner>();
    // Hierarchy and object order do not matter: Z was created last, on the first object, and X
    // now sits under Y.
    probe(x, "Z");
    x->transform().SetParent(&y->transform());
    Calls().clear();

    world->Tick(0.02f);
    EXPECT_EQ(Joined(),
              "X.Start Y.Start Z.Start X.FixedUpdate Y.FixedUpdate Z.FixedUpdate X.Update Y.Update "
              "Z.Update X.LateUpdate Y.LateUpdate Z.LateUpdate");
    Calls().clear();
    world->Tick(0.02f);
    EXPECT_EQ(Joined(),
              "X.FixedUpdate Y.FixedUpdate Z.FixedUpdate X.Update Y.Update Z.Update coroutine "
              "X.LateUpdate Y.LateUpdate Z.LateUpdate");
}

}  // namespace
}  // namespace core_test
