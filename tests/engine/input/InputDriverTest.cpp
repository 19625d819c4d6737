/*
 * Drives the InputDriver with scripted presses, moves and releases and checks the two ways its
 * state comes out: polled from a component's Update, and pushed at once to onPress listeners and
 * through the UI routing to a recorder on a full-screen pad. Polled edges belong to a frame, so
 * the first test depends on how the input calls and the Ticks are interleaved. The pushed events
 * are checked without any Tick in between.
 */
#include "engine/input/InputDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UITestSupport.h"

namespace {

using ::testing::ElementsAre;

// What an Update sees of the polled pointer, frame by frame.
struct Seen {
    bool pressed, down, up;
    glm::vec2 position, delta;
};

// Samples the driver from inside Update, where game code would poll it, so that frames[i] holds
// what the i-th Tick showed.
class PollProbe : public engine::Behaviour {
    RAGMERGE_TYPE(PollProbe)
public:
    std::vector<Seen> frames;
    void Update() override {
        auto& input = world().GetSystem<engine::InputDriver>();
        frames.push_back({input.IsPressed(), input.PressedThisFrame(), input.ReleasedThisFrame(),
                          input.Position(), input.FrameDelta()});
    }
};
RAGMERGE_REGISTER_COMPONENT(PollProbe)

constexpr float kFrame = 1.0f / 60.0f;

TEST(InputDriver, PolledStateReadsLikeAMouseButton) {
    engine::World world;
    auto& input = world.GetSystem<engine::InputDriver>();
    auto* probe = world.CreateGameObject("Probe")->AddComponent<PollProbe>();
    input.Press({10, 20});
    EXPECT_TRUE(input.IsPressed()) << "the held state follows at once";
    world.Tick(kFrame);
    input.Move({40, 60});
    world.Tick(kFrame);
    // No input since the last Tick: the button stays held, but the delta must fall back to zero
    // instead of repeating (30, 40).
    world.Tick(kFrame);
    input.Release({50, 60});
    world.Tick(kFrame);
    world.Tick(kFrame);
    // A press and release between two frames shows both edges in the next frame.
    input.Press({5, 5});
    input.Release({5, 5});
    world.Tick(kFrame);

    ASSERT_EQ(probe->frames.size(), 6u);
    auto edges = [&](int i) {
        const Seen& s = probe->frames[i];
        return std::tuple(s.pressed, s.down, s.up);
    };
    EXPECT_EQ(edges(0), std::tuple(true, true, false));
    EXPECT_EQ(edges(1), std::tuple(true, false, false));
    EXPECT_EQ(edges(2), std::tuple(true, false, false));
    EXPECT_EQ(edges(3), std::tuple(false, false, true));
    EXPECT_EQ(edges(4), std::tuple(false, false, false));
    // Both edges are set although the pointer is already up, so a quick tap is not lost to code
    // that polls once a frame.
    EXPECT_EQ(edges(5), std::tuple(false, true, true));
    EXPECT_EQ(probe->frames[0].delta, glm::vec2(0, 0)) << "a new pointer does not jump from 0";
    EXPECT_EQ(probe->frames[1].delta, glm::vec2(30, 40));
    EXPECT_EQ(probe->frames[2].delta, glm::vec2(0, 0));
    EXPECT_EQ(probe->frames[3].position, glm::vec2(50, 60));
}

TEST(InputDriver, RepeatedPressIsAMoveAndPointersAreIndependent) {
    engine::World world;
    ui_test::UIScene scene(world);
    std::vector<std::string> log;
    auto* pad = scene.Box("Pad", {0, 0}, {1080, 1920})->AddComponent<ui_test::PointerRecorder>();
    pad->log = &log;
    auto& input = world.GetSystem<engine::InputDriver>();
    std::vector<int> raw;
    input.onPress.Add([&](glm::vec2, int id) { raw.push_back(id); });

    input.Press({100, 100});
    // Pointer 0 is already held, so this gives begin and drag instead of a second down, and
    // onPress stays silent: raw ends as 0, 1.
    input.Press({100, 150});
    EXPECT_THAT(log, ElementsAre("Pad:down", "Pad:begin", "Pad:drag"));
    input.Press({500, 500}, 1);
    EXPECT_EQ(input.PressedCount(), 2);
    input.Release({500, 500}, 1);
    EXPECT_TRUE(input.IsPressed(0));
    EXPECT_FALSE(input.IsPressed(1));
    EXPECT_THAT(raw, ElementsAre(0, 1));
    EXPECT_EQ(pad->received.back().pointerId, 1);
    // Pointer 1 went to (500, 500), yet pointer 0 keeps its own last position.
    EXPECT_EQ(world.GetSystem<engine::UIEventSystem>().PointerData(0)->position,
              glm::vec2(100, 150));
}

TEST(InputDriver, DragHelperStepsThroughTheRoutingWithFramesBetween) {
    engine::World world;
    ui_test::UIScene scene(world);
    auto* pad = scene.Box("Pad", {0, 0}, {1080, 1920})->AddComponent<ui_test::PointerRecorder>();
    std::vector<std::string> log;
    pad->log = &log;
    engine::Drag(world, {100, 100}, {100, 500}, 4);
    EXPECT_THAT(log, ElementsAre("Pad:down", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:drag",
                                 "Pad:drag", "Pad:up", "Pad:click", "Pad:drop", "Pad:end"));
    EXPECT_EQ(world.time().frameCount, 6);
    // The 400 units are split into four steps of 100. Entry 3 follows down, begin and the first
    // drag to y = 200, so it is the second drag, to y = 300.
    EXPECT_EQ(pad->received[3].position, glm::vec2(100, 300));
    EXPECT_EQ(pad->received[3].delta, glm::vec2(0, 100));
}

}  // namespace
