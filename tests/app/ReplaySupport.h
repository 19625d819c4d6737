#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/replay/SavedState.h"
#include "integration/AppRunSupport.h"

namespace replay_test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A folder of the test's own, removed afterwards.
class ReplayRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ragmerge-replay-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const {
        return app_test::ShellQuoted((dir / name).string());
    }
    fs::path LastReplay(const std::string& dataDir) const {
        return dir / dataDir / "replays" / "last.replay";
    }
    nlohmann::json SavedState(const std::string& dataDir) const {
        nlohmann::json state;
        std::string error;
        EXPECT_TRUE(engine::ReadSavedState(dir / dataDir / "prefs.sqlite", state, error)) << error;
        return state;
    }
    fs::path dir;
};

// The run's summary line ("ragmerge: N frames, ..."), or empty.
inline std::string SummaryLine(const std::string& output) {
    std::smatch match;
    static const std::regex line("(^|\n)(ragmerge: [0-9]+ frames[^\n]*)");
    return std::regex_search(output, match, line) ? match[2].str() : std::string();
}

// The game headless, for runs that draw: the software GL driver leaks a few bytes at exit that
// LeakSanitizer can neither attribute nor suppress (see the GL tests in CMakeLists.txt).
inline app_test::RunResult RunDrawingGame(const std::string& arguments) {
    return app_test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " +
                                app_test::ShellQuoted(RAGMERGE_BINARY) + " " + arguments);
}

// True when `tool` is on the PATH.
inline bool HaveTool(const std::string& tool) {
    return app_test::RunCommand("command -v " + tool).status == 0;
}

}  // namespace replay_test
