// Every run keeps a replay; --replay plays it back to the same end, and refuses one it cannot.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/ReplaySupport.h"
#include "support/HumanInput.h"

namespace {

using app_test::RunCommand;
using app_test::RunGame;
using replay_test::ReadText;
using replay_test::SummaryLine;
using replay_test::WriteText;
namespace fs = std::filesystem;

// Tests here compare a run with its replay by the summary line and, in most cases where both
// should match, the saved state. The replay gets a data folder of its own, since one that holds
// progress is refused.
class ReplayRun : public replay_test::ReplayRunTest {
protected:
    // Plays `replayFile` headless on a fresh data folder `dataDir`.
    app_test::RunResult Replay(const fs::path& replayFile, const std::string& dataDir) {
        return RunGame("--headless --replay " + app_test::ShellQuoted(replayFile.string()) +
                       " --data-dir " + Path(dataDir));
    }
};

// A person at the window: taps and a held drag of human length (xdotool under Xvfb), on the real
// frame times of a window, replayed headless.
TEST_F(ReplayRun, AWindowSessionReplayedHeadlessEndsTheSame) {
    ASSERT_TRUE(replay_test::HaveTool("xvfb-run") && replay_test::HaveTool("xdotool"))
        << "xvfb-run and xdotool are needed (scripts/install-deps.sh)";
    char hold[16];
    std::snprintf(hold, sizeof hold, "%.2f", test_support::kHumanTapSeconds);
    // Starts with a space because it is appended to an `xdotool mousemove` command: the pointer
    // moves and presses in one call, and a second call releases it.
    const std::string tap = std::string(" mousedown 1; sleep ") + hold + "; xdotool mouseup 1\n";
    // Window coordinates (origin top-left) of the buy button, a field cell and the start area.
    const std::string script =
        "W=$(xdotool search --sync --name ragmerge | head -1)\n"
        "sleep 1.5\n"
        "xdotool mousemove --window $W 268 830" +
        tap +
        "sleep 1\n"
        "xdotool mousemove --window $W 268 575 mousedown 1; sleep 0.5\n"
        "for x in 250 230 210 190 170 164; do xdotool mousemove --window $W $x 573; "
        "sleep 0.03; done\n"
        "sleep 0.1; xdotool mouseup 1\n"
        "sleep 0.8\n"
        "xdotool mousemove --window $W 270 80" +
        tap;
    // The script runs beside the game, so `search --sync` first waits for the window to appear.
    // The drag moves in six short steps from x 250 to 164, with the button held throughout, so
    // that the game sees a path and not a jump.
    WriteText(dir / "session.sh", script);
    // Quoted twice on purpose: the inner quotes protect the binary's path from the shell inside
    // xvfb-run, the outer ones carry the whole command through the first shell. `wait` keeps that
    // inner shell, and with it the virtual display, alive until the game has finished.
    const app_test::RunResult window = RunCommand(
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 540x960x24' sh -c " +
        app_test::ShellQuoted(app_test::ShellQuoted(RAGMERGE_BINARY) + " --seconds 8 --data-dir " +
                              Path("window") + " & sh " + Path("session.sh") + "; wait"));
    ASSERT_EQ(window.status, 0) << window.output;
    const std::string recorded = SummaryLine(window.output);
    // Two empty summaries would compare equal further down, so the recorded one must hold
    // something.
    ASSERT_FALSE(recorded.empty()) << window.output;
    const nlohmann::json state = SavedState("window");
    // Makes sure the tap reached the buy button. A session in which nothing happened would replay
    // the same and prove little.
    ASSERT_TRUE(state.contains("UnitBuyCount")) << "the tap bought nothing:\n" << state.dump();
    const std::string replayText = ReadText(LastReplay("window"));
    // Presses stand in the replay text as " p " entries.
    EXPECT_NE(replayText.find(" p "), std::string::npos) << "no press was recorded";
    EXPECT_NE(replayText.find("\"window\":true"), std::string::npos);

    const app_test::RunResult replay = Replay(LastReplay("window"), "replayed");
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(SummaryLine(replay.output), recorded);
    // The summary line is only a digest; comparing the whole saved state catches differences it
    // leaves out.
    EXPECT_EQ(SavedState("replayed"), state);
}

TEST_F(ReplayRun, AScriptedRunReplaysToTheSameEnd) {
    const app_test::RunResult run =
        RunGame("--headless --autoplay --seed 5 --seconds 12 --data-dir " + Path("run"));
    ASSERT_EQ(run.status, 0) << run.output;
    const app_test::RunResult replay = Replay(LastReplay("run"), "replayed");
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(SummaryLine(replay.output), SummaryLine(run.output));
    // Guards the comparison above, which would also hold for two empty lines.
    EXPECT_NE(SummaryLine(run.output).find("fighter"), std::string::npos) << run.output;
    EXPECT_EQ(SavedState("replayed"), SavedState("run"));
}

TEST_F(ReplayRun, AReplayThatPlaysDifferentlySaysSo) {
    const app_test::RunResult run =
        RunGame("--headless --autoplay --seed 5 --frames 400 --data-dir " + Path("run"));
    ASSERT_EQ(run.status, 0) << run.output;
    // The first press moves off the buy button: the run it replays no longer buys.
    std::string text = ReadText(LastReplay("run"));
    // The 1 marks a press as the scripted player's own.
    const std::size_t press = text.find(" 1 p ");
    ASSERT_NE(press, std::string::npos) << text;
    text.replace(press, 5, " 0 p ");  // before the scripted player, so it counts as foreign
    // Old and new marker are both five characters long, so this still points at the start of the x
    // coordinate. The next line replaces everything up to the following space, whatever its
    // length, and leaves y alone.
    const std::size_t x = press + 5;
    text.replace(x, text.find(' ', x) - x, "5");
    WriteText(dir / "edited.replay", text);
    const app_test::RunResult replay = Replay(dir / "edited.replay", "replayed");
    // The replay is readable and does play, yet a different outcome still counts as failure. Two
    // messages are expected: the verdict, and the cause, since the scripted player's press no
    // longer has its match in the file.
    EXPECT_EQ(replay.status, 1) << replay.output;
    EXPECT_NE(replay.output.find("played differently from the recorded run"), std::string::npos)
        << replay.output;
    EXPECT_NE(replay.output.find("the scripted player's presses differed"), std::string::npos)
        << replay.output;
}

// One way to make a replay unacceptable, with the exit status and the message it must lead to.
struct Refusal {
    const char* name;
    // Changes the replay file, the content copy or the options before the replay.
    void (*change)(const fs::path& replay, const fs::path& content, std::string& options);
    // 1 when the replay file itself is refused, 2 when the options given with it do not fit.
    int status;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Refusal. Without it a failure would print the struct as raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class ReplayRefused : public ReplayRun, public ::testing::WithParamInterface<Refusal> {};

// A replay made with other content or by another version never plays on silently.
TEST_P(ReplayRefused, SaysWhyAndStops) {
    // Works on a copy, because one of the cases edits the content and must not touch the source
    // tree.
    fs::copy(RAGMERGE_SOURCE_DIR "/content", dir / "content", fs::copy_options::recursive);
    // Recording and replay both use this copy, so content differs between them only if the case
    // changes it.
    const std::string content = " --content " + Path("content");
    const app_test::RunResult run = RunGame("--headless --autoplay --seed 3 --frames 120" +
                                            content + " --data-dir " + Path("run"));
    ASSERT_EQ(run.status, 0) << run.output;
    // Placed directly in the test's folder, next to "run"; one case finds that data folder through
    // the replay's parent path.
    fs::copy_file(LastReplay("run"), dir / "kept.replay");
    std::string options = " --data-dir " + Path("replayed");
    // Runs after the recording and before the replay. It may add to the options or replace them
    // altogether.
    GetParam().change(dir / "kept.replay", dir / "content", options);
    const app_test::RunResult replay =
        RunGame("--headless --replay " + Path("kept.replay") + content + options);
    EXPECT_EQ(replay.status, GetParam().status) << replay.output;
    EXPECT_NE(replay.output.find(GetParam().message), std::string::npos) << replay.output;
    // The refusal has to come before play starts, not after a game that went wrong.
    EXPECT_EQ(SummaryLine(replay.output), "") << "nothing was played";
}

void AppendTo(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // game starts.
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

// The last argument turns each name into part of the test's name, where GoogleTest allows only
// letters, digits and underscores; hence names without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayRefused,
    ::testing::Values(Refusal{"ChangedContent",
                              [](const fs::path&, const fs::path& content, std::string&) {
                                  // A newline at the end leaves the JSON's meaning unchanged, so
                                  // this case also requires that content is compared by its bytes
                                  // and not by its parsed values.
                                  AppendTo(content / "data" / "GameData.json", "\n");
                              },
                              1, "was made with other content"},
                      Refusal{"AnotherVersion",
                              [](const fs::path& replay, const fs::path&, std::string&) {
                                  std::string text = replay_test::ReadText(replay);
                                  const std::string from = "\"version\":\"";
                                  // Inserted right after the opening quote: a version "1.2" would
                                  // become "0.1.2", which the expected message matches up to "0.".
                                  text.insert(text.find(from) + from.size(), "0.");
                                  replay_test::WriteText(replay, text);
                              },
                              1, "was made by version 0."},
                      Refusal{"NotAReplay",
                              [](const fs::path& replay, const fs::path&, std::string&) {
                                  replay_test::WriteText(replay, "hello\n");
                              },
                              1, "not a ragmerge replay"},
                      Refusal{"OverSavedProgress",
                              [](const fs::path& replay, const fs::path&, std::string& options) {
                                  // Assigned, not appended: the data folder becomes the one the
                                  // first run saved into.
                                  options =
                                      " --data-dir " + app_test::ShellQuoted(
                                                           (replay.parent_path() / "run").string());
                              },
                              2, "holds saved progress"},
                      Refusal{"WithItsOwnSeed",
                              [](const fs::path&, const fs::path&, std::string& options) {
                                  // A replay already fixes the seed, so a second one on the
                                  // command line is turned down even though the file is good.
                                  options += " --seed 4";
                              },
                              2, "--seed cannot go with it"}),
    [](const auto& info) { return std::string(info.param.name); });

// Six runs share one data folder, each with its own seed, so the seed tells which run a file came
// from.
TEST_F(ReplayRun, TheLastFewReplaysAreKept) {
    for (int seed = 1; seed <= 6; ++seed) {
        const app_test::RunResult run = RunGame("--headless --frames 2 --seed " +
                                                std::to_string(seed) + " --data-dir " + Path("d"));
        ASSERT_EQ(run.status, 0) << run.output;
    }
    const fs::path folder = dir / "d" / "replays";
    EXPECT_NE(ReadText(folder / "last.replay").find("\"seed\":6"), std::string::npos);
    // The number counts back from the newest run: seed 6 is in last.replay and seed 2, four runs
    // earlier, in last-4. Seed 1 would be last-5, which must be gone, so five replays remain.
    EXPECT_NE(ReadText(folder / "last-4.replay").find("\"seed\":2"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "last-5.replay"));
}

}  // namespace
