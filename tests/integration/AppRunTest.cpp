// What a run prints and records: the summary line, the early screenshot check, game time in
// the analytics lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

#include "engine/platform/Prefs.h"
#include "integration/AppRunSupport.h"

namespace {

namespace fs = std::filesystem;
using app_test::RunGame;
using app_test::ShellQuoted;

class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ragmerge-run-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string DataDir(const std::string& name) const {
        return " --data-dir " + ShellQuoted((dir / name).string());
    }

    // The game_t values of the analytics file, in order.
    std::vector<std::string> GameTimes(const std::string& name) const {
        std::ifstream in(dir / name / "analytics.jsonl");
        std::vector<std::string> times;
        const std::regex gameT("\"game_t\":([0-9.e+-]+)");
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (std::regex_search(line, match, gameT))
                times.push_back(match[1]);
        }
        return times;
    }

    // The frame count of the summary line, or -1.
    static int Frames(const std::string& output) {
        std::smatch match;
        const std::regex frames("ragmerge: ([0-9]+) frames");
        return std::regex_search(output, match, frames) ? std::stoi(match[1]) : -1;
    }
    void StoreSpeed(const std::string& name, int speed) const {
        fs::create_directories(dir / name);
        std::string error;
        std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(dir / name, &error);
        ASSERT_TRUE(prefs) << error;
        prefs->SetInt("BattleSpeed", speed);
    }
    int StoredSpeed(const std::string& name) const {
        std::string error;
        std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(dir / name, &error);
        return prefs ? prefs->GetInt("BattleSpeed", -1) : -2;
    }

    fs::path dir;
};

TEST_F(AppRun, SummaryLineUsesSingularsAndPlainWords) {
    app_test::RunResult one = RunGame("--headless --frames 1" + DataDir("one"));
    EXPECT_EQ(one.status, 0) << one.output;
    EXPECT_NE(one.output.find("ragmerge: 1 frame, 0.02 s of game time\n"), std::string::npos)
        << one.output;
    app_test::RunResult played = RunGame("--headless --autoplay --frames 2" + DataDir("played"));
    EXPECT_EQ(played.status, 0) << played.output;
    // The start money may already count as earned, so the last count is not pinned.
    EXPECT_NE(played.output.find("ragmerge: 2 frames, 0.03 s of game time, 0 fighters bought, 0 "
                                 "merges, 0 battles started, 0 result screens closed, 0 levels "
                                 "completed, "),
              std::string::npos)
        << played.output;
    EXPECT_NE(played.output.find(" coins earned, level 1 reached\n"), std::string::npos)
        << played.output;
}

TEST_F(AppRun, UnwritableScreenshotPathFailsBeforeTheRunWithTheReason) {
    app_test::RunResult run =
        RunGame("--headless --seconds 600 --screenshot " +
                ShellQuoted((dir / "missing" / "shot.png").string()) + DataDir("data"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("No such file or directory"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find((dir / "missing" / "shot.png").string()), std::string::npos);
    EXPECT_EQ(run.output.find("frames"), std::string::npos) << "no frame was run: " << run.output;
}

TEST_F(AppRun, TwoRunsOfOneSeedRecordTheSameGameTimes) {
    const std::string run = "--headless --autoplay --seed 5 --seconds 3";
    ASSERT_EQ(RunGame(run + DataDir("a")).status, 0);
    ASSERT_EQ(RunGame(run + DataDir("b")).status, 0);
    std::vector<std::string> a = GameTimes("a");
    EXPECT_FALSE(a.empty()) << "a level starts within three seconds of autoplay";
    EXPECT_EQ(a, GameTimes("b"));
}

// Taps land on whole pixels, so the screen's size shapes a seed's game: asking for a picture
// of a moment must not change which game is played up to it. By thirty seconds this seed has
// fought two battles, the second decided differently on a screen of another size.
TEST_F(AppRun, APictureOfASeededRunShowsTheGameTheRunWithoutOnePlays) {
    const std::string run = "--headless --autoplay --seed 5 --seconds 30";
    const app_test::RunResult plain = RunGame(run + DataDir("plain"));
    ASSERT_EQ(plain.status, 0) << plain.output;
    // The leak checker is off for the drawing run: the software GL driver leaks at exit.
    const app_test::RunResult pictured =
        app_test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " +
                             ShellQuoted(RAGMERGE_BINARY) + " " + run + DataDir("pictured") +
                             " --screenshot " + ShellQuoted((dir / "shot.png").string()));
    if (pictured.status != 0 &&
        pictured.output.find("cannot draw the screenshot offscreen") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << pictured.output;
    ASSERT_EQ(pictured.status, 0) << pictured.output;
    EXPECT_EQ(GameTimes("plain"), GameTimes("pictured"));
    const std::regex summary("ragmerge: [^\\n]*");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_search(plain.output, a, summary));
    ASSERT_TRUE(std::regex_search(pictured.output, b, summary));
    EXPECT_EQ(a.str(), b.str());
}

TEST_F(AppRun, ScriptedRunsKeepNormalSpeedUnlessAskedAndLeaveTheSavedChoice) {
    // Game time runs to the same end: battles at x2 need fewer frames.
    const std::string run = "--headless --autoplay --seed 5 --seconds 25";
    StoreSpeed("kept", 2);
    const app_test::RunResult saved = RunGame(run + DataDir("kept"));
    const app_test::RunResult plain = RunGame(run + DataDir("plain"));
    const app_test::RunResult fast = RunGame(run + " --speed 2" + DataDir("fast"));
    ASSERT_EQ(saved.status, 0) << saved.output;
    ASSERT_EQ(plain.status, 0) << plain.output;
    ASSERT_EQ(fast.status, 0) << fast.output;
    EXPECT_EQ(Frames(saved.output), Frames(plain.output)) << "a saved x2 does not apply";
    EXPECT_LT(Frames(fast.output), Frames(plain.output) * 9 / 10) << fast.output;
    EXPECT_EQ(StoredSpeed("kept"), 2);
    EXPECT_EQ(StoredSpeed("fast"), -1) << "--speed is for the run only";

    const app_test::RunResult bad = RunGame("--headless --speed 3" + DataDir("bad"));
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("--speed: '3' is not a battle speed (1 or 2)"), std::string::npos)
        << bad.output;
}

}  // namespace
