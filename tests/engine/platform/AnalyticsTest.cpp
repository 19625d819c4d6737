/*
 * Checks the analytics sinks and the static front end with a scripted clock, so that timestamps
 * can be compared exactly. The file sink tests report events into a temporary directory, then read
 * analytics.jsonl back and parse it line by line. The forwarding test swaps the process-wide
 * current sink and has to put the default back before its own sink goes out of scope. The rotation
 * test passes a small size bound so that a few dozen events cross it many times.
 */
#include "engine/platform/Analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/PlatformTestSupport.h"

namespace {

using platform_test::ReadFile;
using platform_test::TempDir;
using ::testing::ElementsAre;

// Answers the given times in turn, then keeps answering the last.
engine::SecondsClock Ticks(std::vector<double> times) {
    // The lambda is not mutable, so its captures are const when it runs; the counter sits behind a
    // shared pointer to stay writable, and copies of the clock advance the same position.
    auto index = std::make_shared<size_t>(0);
    return [times = std::move(times), index] {
        // With times {1.0} the fifth call has index 4 and reads times[min(4, 0)], so 1.0 again.
        // The list must not be empty, because size() - 1 would wrap around.
        double t = times[std::min(*index, times.size() - 1)];
        ++*index;
        return t;
    };
}

// The newline that ends the last line adds no empty entry, so the result's size is the number of
// terminated lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// ordered_json keeps the keys in the order of the text, which lets the callers check the order the
// sink wrote.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

TEST(Analytics, FileSinkWritesOneJsonObjectPerLine) {
    TempDir dir;
    std::string error;
    // Five times for five events: the first line is expected at 0.0, so opening the sink must not
    // read the clock.
    auto sink = engine::FileAnalyticsSink::Open(dir.Path(), &error,
                                                Ticks({0.0, 12.5, 13.25, 20.0, 21.1234567}));
    ASSERT_NE(sink, nullptr) << error;
    sink->Initialize();
    sink->LevelStarted("1");
    sink->LevelFailed();
    sink->LevelStarted("line\nbreak \"quoted\"");
    sink->LevelCompleted();

    std::string text = ReadFile(dir.Path() / "analytics.jsonl");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::vector<std::string> lines = Lines(text);
    // This also checks the escaping: a raw newline from the fourth event's level name would split
    // its line and give six.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"event":"initialize","t":0.0})");
    EXPECT_EQ(lines[1], R"({"event":"level_started","level":"1","t":12.5})");

    std::vector<nlohmann::ordered_json> objects;
    for (const std::string& line : lines) {
        objects.push_back(nlohmann::ordered_json::parse(line));
    }
    EXPECT_THAT(Keys(objects[2]), ElementsAre("event", "t"));
    EXPECT_EQ(objects[2]["event"], "level_failed");
    EXPECT_EQ(objects[2]["t"], 13.25);
    EXPECT_THAT(Keys(objects[3]), ElementsAre("event", "level", "t"));
    EXPECT_EQ(objects[3]["level"], "line\nbreak \"quoted\"");
    EXPECT_EQ(objects[4]["event"], "level_completed");
    // The clock's 21.1234567 is expected back with six decimals, rounded up to 21.123457.
    EXPECT_DOUBLE_EQ(objects[4]["t"].get<double>(), 21.123457);
}

TEST(Analytics, FileSinkAppendsToEarlierRuns) {
    TempDir dir;
    for (int run = 0; run < 2; ++run) {
        // The sink is destroyed at the end of each pass, so the second pass opens a file that
        // already holds two lines, and the total comes to four.
        auto sink = engine::FileAnalyticsSink::Open(dir.Path(), nullptr, Ticks({1.0}));
        ASSERT_NE(sink, nullptr);
        sink->Initialize();
        // Not valid UTF-8: replaced, never thrown on.
        sink->LevelStarted("\xff\xfe");
    }
    std::vector<std::string> lines = Lines(ReadFile(dir.Path() / "analytics.jsonl"));
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) {
        // The parser rejects invalid UTF-8, so the two raw bytes of the level name would throw
        // here if they had reached the file.
        EXPECT_NO_THROW(nlohmann::json::parse(line)) << line;
    }
}

TEST(Analytics, FileSinkOpenFailureNamesTheFile) {
    TempDir dir;
    std::string error;
    // The subdirectory does not exist, and the sink is expected to fail rather than create it.
    EXPECT_EQ(engine::FileAnalyticsSink::Open(dir.Path() / "missing", &error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr((dir.Path() / "missing" / "analytics.jsonl").string()));
}

TEST(Analytics, ForwardsToTheCurrentSinkAndDefaultsToNull) {
    EXPECT_NO_THROW(engine::Analytics::LevelStarted("ignored"));
    engine::MemoryAnalyticsSink memory(Ticks({0.5, 1.0, 2.0, 3.0}));
    engine::Analytics::SetSink(&memory);
    EXPECT_EQ(&engine::Analytics::Sink(), &memory);
    engine::Analytics::Initialize();
    engine::Analytics::LevelStarted("3");
    engine::Analytics::LevelFailed();
    engine::Analytics::LevelCompleted();
    // The current sink is a plain pointer to a local object, so it has to be replaced before this
    // function returns. The event after it must not reach the memory sink, which keeps four events
    // and not five.
    engine::Analytics::SetSink(nullptr);
    engine::Analytics::LevelCompleted();

    const auto& events = memory.Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].event, "initialize");
    EXPECT_EQ(events[0].t, 0.5);
    EXPECT_EQ(events[1].event, "level_started");
    EXPECT_EQ(events[1].level, "3");
    EXPECT_EQ(events[2].event, "level_failed");
    EXPECT_EQ(events[3].event, "level_completed");
    EXPECT_EQ(events[3].t, 3.0);
    EXPECT_NE(&engine::Analytics::Sink(), &memory);
}

TEST(Analytics, ProgramClockStartsBeforeMainAndNeverGoesBack) {
    double first = engine::SecondsSinceProgramStart();
    double second = engine::SecondsSinceProgramStart();
    EXPECT_GT(first, 0.0);
    // Two readings close together may be equal, so only going backwards fails.
    EXPECT_GE(second, first);
}

TEST(Analytics, FileSinkRotatesAtTheSizeBoundKeepingOnePreviousFile) {
    TempDir dir;
    std::string error;
    constexpr std::uint64_t kBound = 200;
    auto sink = engine::FileAnalyticsSink::Open(dir.Path(), &error, Ticks({1.0}), kBound);
    ASSERT_NE(sink, nullptr) << error;
    // A line such as level 39 takes 47 bytes with its newline. Four make 188, a fifth would make
    // 235 and pass the bound of 200, so the forty events rotate the file repeatedly.
    for (int i = 0; i < 40; ++i) sink->LevelStarted(std::to_string(i));
    std::string current = ReadFile(dir.Path() / "analytics.jsonl");
    std::string previous = ReadFile(dir.Path() / "analytics.jsonl.1");
    EXPECT_LE(current.size(), kBound);
    EXPECT_LE(previous.size(), kBound);
    EXPECT_GT(previous.size(), kBound / 2) << "the bound is used, not wasted";
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics.jsonl.2"));
    // Whole lines on both sides of the cut, and the newest report last.
    for (const std::string& text : {current, previous}) {
        for (const std::string& line : Lines(text))
            EXPECT_NO_THROW(nlohmann::json::parse(line)) << line;
    }
    EXPECT_NE(Lines(current).back().find("\"39\""), std::string::npos);

    // A reopened sink continues from the size on disk.
    sink.reset();
    sink = engine::FileAnalyticsSink::Open(dir.Path(), &error, Ticks({1.0}), kBound);
    ASSERT_NE(sink, nullptr) << error;
    // These lines take 33 bytes each, so at most six fit in one file (198 bytes) and the ten
    // events force a rotation again.
    for (int i = 0; i < 10; ++i) sink->LevelFailed();
    EXPECT_LE(ReadFile(dir.Path() / "analytics.jsonl").size(), kBound);
}

}  // namespace
