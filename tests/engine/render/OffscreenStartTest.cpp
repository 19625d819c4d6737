// GL brought up on a thread of its own and handed over. Skips where no offscreen GL context can
// be made.
#include "engine/render/OffscreenStart.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace {

// Collects log lines while alive.
struct LogCapture {
    LogCapture() {
        previous = engine::SetLogHandler(
            [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::SetLogHandler(std::move(previous)); }
    engine::LogHandler previous;
    std::vector<std::string> lines;
};

TEST(OffscreenStartTest, HandsOverAContextThatDrawsOnThisThread) {
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::GlDevice> device;
    std::string error;
    {
        engine::OffscreenStart start({8, 4}, false);
        if (!start.Take(context, device, error))
            GTEST_SKIP() << "no offscreen GL: " << error;
    }
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(context->size(), glm::ivec2(8, 4));
    context->Bind();
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<std::uint8_t> rgba;
    engine::GlDevice::ReadPixels({8, 4}, rgba);
    ASSERT_EQ(rgba.size(), 8u * 4u * 4u);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(rgba[rgba.size() - 3], 0);
    device.reset();
    context.reset();
}

// Lines logged while the driver may be silenced are written once it is up, in order; a start
// that is never taken goes down on its own, after which another context can be made.
TEST(OffscreenStartTest, HoldsLogLinesUntilDoneAndCleansUpWhatWasNotTaken) {
    LogCapture capture;
    {
        engine::OffscreenStart start({4, 4}, true);
        engine::LogWarning("first");
        engine::LogError("second");
        EXPECT_TRUE(capture.lines.empty());
        start.Wait();
        ASSERT_GE(capture.lines.size(), 2u);
        EXPECT_EQ(capture.lines[capture.lines.size() - 2], "first");
        EXPECT_EQ(capture.lines.back(), "second");
        engine::LogInfo("after");
        EXPECT_EQ(capture.lines.back(), "after");
    }
    std::string error;
    auto again = engine::OffscreenContext::Create({4, 4}, error);
    if (!again)
        GTEST_SKIP() << "no offscreen GL: " << error;
    EXPECT_EQ(again->size(), glm::ivec2(4, 4));
}

}  // namespace
