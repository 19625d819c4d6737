#include "engine/replay/ReplayLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Gives the same values on each call, so a test can compare a parsed header with a fresh one.
engine::ReplayHeader SampleHeader() {
    engine::ReplayHeader header;
    header.version = "1.2.3";
    header.contentHash = "0123456789abcdef";
    header.seed = 42;
    header.screenSize = {540, 960};
    header.window = true;
    header.options = {{"scene", "main"}, {"autoplay", false}};
    header.startState = {{"Money", {{"i", 25}}}};
    return header;
}

TEST(ReplayLog, WhatIsWrittenReadsBackBitForBit) {
    std::string text;
    engine::AppendHeader(text, SampleHeader());
    engine::ReplayEvent press;
    press.frame = 3;
    // Neither 0.1 nor 1/3 has an exact binary form, so they come back equal only if the text holds
    // enough digits to single out the float.
    press.pointer = {engine::PointerCall::Kind::Press, {0.1f, 1.0f / 3.0f}, 0};
    engine::AppendEvent(text, press);
    engine::ReplayEvent key;
    key.frame = 3;
    key.phase = 1;
    key.kind = engine::ReplayEvent::Kind::Key;
    key.key = 1;
    engine::AppendEvent(text, key);
    engine::ReplayEvent size;
    size.frame = 4;
    size.kind = engine::ReplayEvent::Kind::ScreenSize;
    size.size = {600, 900};
    engine::AppendEvent(text, size);
    engine::ReplayEvent pause;
    pause.frame = 5;
    pause.kind = engine::ReplayEvent::Kind::Pause;
    engine::AppendEvent(text, pause);
    // The next float above 1/60. A log that rounded the frame time could give back a neighbour
    // instead.
    const float oddDelta = std::nextafter(1.0f / 60.0f, 1.0f);
    // Frame times follow events of later frames here, so the reader must not expect both kinds of
    // line in one common frame order.
    engine::AppendDelta(text, 0, oddDelta);
    engine::AppendDelta(text, 2, 0.05f);
    engine::ReplayEnd end;
    // The last event is on frame 5, which by itself would make 6 frames. The 7 shows that
    // FrameCount goes by the end when there is one.
    end.frames = 7;
    end.summary = "ragmerge: 7 frames";
    end.endState = {{"Money", {{"i", 30}}}};
    engine::AppendEnd(text, end);

    engine::Replay replay;
    std::string error;
    ASSERT_TRUE(engine::ParseReplay(text, replay, error)) << error;
    EXPECT_EQ(replay.header.version, "1.2.3");
    EXPECT_EQ(replay.header.seed, 42u);
    EXPECT_EQ(replay.header.screenSize, glm::ivec2(540, 960));
    EXPECT_TRUE(replay.header.window);
    EXPECT_EQ(replay.header.startState, SampleHeader().startState);
    ASSERT_EQ(replay.events.size(), 4u);
    EXPECT_EQ(replay.events[0].pointer.screen.x, 0.1f);
    EXPECT_EQ(replay.events[0].pointer.screen.y, 1.0f / 3.0f);
    EXPECT_EQ(replay.events[1].phase, 1);
    EXPECT_EQ(replay.events[1].key, 1);
    EXPECT_EQ(replay.events[2].size, glm::ivec2(600, 900));
    EXPECT_EQ(replay.events[3].kind, engine::ReplayEvent::Kind::Pause);
    EXPECT_EQ(replay.DeltaOf(0), oddDelta);
    EXPECT_EQ(replay.DeltaOf(1), replay.header.fixedDelta) << "a frame without a delta";
    EXPECT_EQ(replay.DeltaOf(2), 0.05f);
    ASSERT_TRUE(replay.end.has_value());
    EXPECT_EQ(replay.FrameCount(), 7);
    EXPECT_EQ(replay.end->summary, "ragmerge: 7 frames");
}

TEST(ReplayLog, AnUnfinishedFilePlaysWhatItHolds) {
    std::string text;
    engine::AppendHeader(text, SampleHeader());
    engine::ReplayEvent press;
    press.frame = 9;
    engine::AppendEvent(text, press);
    // A kill in the middle of a write.
    text += "e 12 0 m 4";
    engine::Replay replay;
    std::string error;
    ASSERT_TRUE(engine::ParseReplay(text, replay, error)) << error;
    // The half-written line is dropped without an error and the event before it stays. With no end
    // to go by, the frame count is one past the last event: 9 + 1 = 10.
    EXPECT_FALSE(replay.end.has_value());
    EXPECT_EQ(replay.events.size(), 1u);
    EXPECT_EQ(replay.FrameCount(), 10);
}

struct BadCase {
    const char* name;
    std::string body;  // after a good header
    // Looked for anywhere in the message, which may hold more text around it.
    const char* error;
};

// GoogleTest finds this by the type's namespace and uses it to print a parameter by name instead
// of as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplayLogBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(ReplayLogBad, SaysWhatIsWrong) {
    std::string text;
    engine::AppendHeader(text, SampleHeader());
    text += GetParam().body;
    engine::Replay replay;
    std::string error;
    EXPECT_FALSE(engine::ParseReplay(text, replay, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The bodies end in a newline, unlike the cut-off write tested above, so their last line is judged
// as a whole one. The case name becomes part of the test name and must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayLogBad,
    ::testing::Values(BadCase{"UnknownLine", "x 1 2\n", "line 2: unknown line 'x'"},
                      BadCase{"BadPointer", "e 1 0 p 1 nan-ish 0\n", "line 2: bad event"},
                      BadCase{"BadPhase", "e 1 2 p 1 1 0\n", "line 2: bad event"},
                      BadCase{"FramesBackwards", "e 5 0 k 1\ne 4 0 k 1\n", "line 3: bad event"},
                      BadCase{"ZeroSize", "e 1 0 s 0 10\n", "line 2: bad event"},
                      BadCase{"NegativeDelta", "d 1 -0.5\n", "line 2: bad frame time"},
                      BadCase{"TextAfterEnd",
                              "end {\"frames\":1,\"summary\":\"\",\"endState\":{},"
                              "\"truncated\":false}\ne 1 0 k 1\n",
                              "line 3: text after the end"},
                      BadCase{"BadEnd", "end {\"frames\":1}\n", "line 2: bad end"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayLog, OtherFilesAreNotReplays) {
    engine::Replay replay;
    std::string error;
    EXPECT_FALSE(engine::ParseReplay("PNG\n", replay, error));
    EXPECT_EQ(error, "not a ragmerge replay");
    // The opening marker is right this time, but the JSON holds nothing except a version, so the
    // error is about the header and not about a foreign file.
    EXPECT_FALSE(engine::ParseReplay("ragmerge-replay 1 {\"version\":\"1\"}\n", replay, error));
    EXPECT_NE(error.find("line 1: bad header"), std::string::npos) << error;
}

}  // namespace
