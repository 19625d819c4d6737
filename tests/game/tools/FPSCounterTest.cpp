/*
 * Ticks a world at fixed frame times and checks, after each second of scaled time, that the
 * counter and the label on the same object show the number of frames that second took.
 */
#include "game/tools/FPSCounter.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/RichTextLabel.h"

namespace {

TEST(FPSCounterTest, ShowsTheFramesOfEachSecondOfScaledTime) {
    struct Case {
        const char* what;
        float frameSeconds;
        float timeScale;
        int shown;
    };
    const Case cases[] = {
        {"steady 60 fps", 1.0f / 60.0f, 1.0f, 60},
        {"steady 30 fps", 1.0f / 30.0f, 1.0f, 30},
        // Half speed: a second of game time takes two real seconds of frames.
        {"60 fps under slow motion", 1.0f / 60.0f, 0.5f, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        world.time().timeScale = c.timeScale;
        engine::GameObject* go = world.CreateGameObject("Fps");
        auto* label = go->AddComponent<engine::RichTextLabel>();
        auto* counter = go->AddComponent<FPSCounter>();
        // Before a full second has passed the counter reports -1.
        EXPECT_EQ(counter->Shown(), -1);
        for (int second = 0; second < 3; ++second) {
            // These ticks add up to one scaled second: in slow motion, 120 frames of 1/60 s at
            // half speed.
            for (int i = 0; i < c.shown; ++i) world.Tick(c.frameSeconds);
            EXPECT_EQ(counter->Shown(), c.shown) << "second " << second;
            EXPECT_EQ(label->text, std::to_string(c.shown));
        }
    }
}

}  // namespace
