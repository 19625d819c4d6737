/*
 * Records the pointer input of a live world to a file and checks what can be read or played back
 * from it. ReplayRecorder stores the calls with their frames, ReadReplay loads them, and
 * ReplayPlayer repeats them in a second world, where CallLog notes what the InputDriver receives.
 * One test compares the two lists of calls, the other makes a recording run into its size limit. A
 * recording is closed by Detach and then Finish.
 */
#include "engine/replay/ReplayRecorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/replay/ReplayPlayer.h"
#include "support/HumanInput.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Every call a world's input driver sees, with the frame it came before.
struct CallLog : engine::InputObserver {
    struct Entry {
        int frame;
        engine::PointerCall call;
        bool operator==(const Entry& o) const {
            // Positions are compared exactly, so playback has to deliver the very same floats.
            return frame == o.frame && call.kind == o.call.kind && call.screen == o.call.screen &&
                   call.pointerId == o.call.pointerId;
        }
    };
    // Keeps a reference, so the world must outlive the log. The caller still has to register it
    // with SetObserver.
    explicit CallLog(engine::World& world) : world(world) {}
    void OnPointerCall(const engine::PointerCall& call) override {
        entries.push_back({world.time().frameCount, call});
    }
    engine::World& world;
    std::vector<Entry> entries;
};

class ReplayRecorderTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time from sharing a file.
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                 ("recorder-" + std::to_string(::getpid()) + ".replay");
    void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(ReplayRecorderTest, PlayedBackTheWorldSeesTheSameCallsOnTheSameFrames) {
    engine::ReplayHeader header;
    header.screenSize = {540, 960};
    std::vector<CallLog::Entry> recorded;
    {
        // This world ends with the block, so the file and the recorded list are all that playback
        // has to go on.
        engine::World world;
        auto recorder = std::make_unique<engine::ReplayRecorder>(
            world, std::make_unique<engine::ReplayWriter>(file), header);
        test_support::HoldTap(world, {100.25f, 200.5f});
        engine::Drag(world, {10, 10}, {300, 400}, 7, 1);
        // A press of a held pointer is one call, not a press and a move.
        auto& input = world.GetSystem<engine::InputDriver>();
        input.Press({5, 5});
        input.Press({6, 6});
        world.Tick(0.03f);
        // From here on calls count as phase 1, inside the hook, so the release gets another phase
        // than the presses before it.
        recorder->HookStarts();
        input.Release({6, 6});
        world.Tick(kFrame);
        recorder->Detach();
        recorder->Finish("done", {});
        // The calls as the recorder saw them, read back from the file.
        engine::Replay replay;
        std::string error;
        ASSERT_TRUE(engine::ReadReplay(file, replay, error)) << error;
        for (const engine::ReplayEvent& e : replay.events) recorded.push_back({e.frame, e.pointer});
        EXPECT_EQ(replay.FrameCount(), world.time().frameCount);
        EXPECT_EQ(replay.events.back().phase, 1) << "the release came inside the hook";
    }
    // Two calls come from HoldTap, nine from Drag and three are made by hand. That puts the two
    // presses at 11 and 12 and the release at 13.
    ASSERT_EQ(recorded.size(), 2u + 9u + 3u);
    EXPECT_EQ(recorded[11].call.kind, engine::PointerCall::Kind::Press);
    EXPECT_EQ(recorded[12].call.kind, engine::PointerCall::Kind::Press);

    engine::Replay replay;
    std::string error;
    ASSERT_TRUE(engine::ReadReplay(file, replay, error)) << error;
    engine::World world;
    CallLog log(world);
    world.GetSystem<engine::InputDriver>().SetObserver(&log);
    engine::ReplayPlayer player(world, replay, {});
    // The two hook calls match the two phases an event can have. Both come before Tick, while
    // frameCount still has the value the calls were recorded with.
    while (!player.Done()) {
        player.BeforeHook();
        player.AfterHook();
        world.Tick(player.Delta());
    }
    EXPECT_EQ(log.entries, recorded);
    EXPECT_EQ(player.divergences(), 0);
    EXPECT_FALSE(world.GetSystem<engine::InputDriver>().IsPressed());
}

TEST_F(ReplayRecorderTest, PastItsLimitTheRecordingStopsAndSaysWhere) {
    engine::World world;
    engine::ReplayHeader header;
    header.screenSize = {540, 960};
    // The last argument is the size limit. The end is still written once it is reached, so the
    // check below leaves room up to 2500 bytes.
    auto recorder = std::make_unique<engine::ReplayRecorder>(
        world, std::make_unique<engine::ReplayWriter>(file), header, 2000);
    for (int i = 0; i < 200; ++i) test_support::HoldTap(world, {1, 1});
    recorder->Detach();
    recorder->Finish("done", {});
    engine::Replay replay;
    std::string error;
    ASSERT_TRUE(engine::ReadReplay(file, replay, error)) << error;
    ASSERT_TRUE(replay.end.has_value());
    EXPECT_TRUE(replay.end->truncated);
    EXPECT_GT(replay.end->frames, 0);
    // The end tells the frame where the recording stopped, not the one the world went on to.
    EXPECT_LT(replay.end->frames, world.time().frameCount);
    EXPECT_LT(std::filesystem::file_size(file), 2500u);
}

}  // namespace
