// The executable's answers to bad options, bad content and an unusable data directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/InstanceLock.h"
#include "engine/platform/Prefs.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string output;
};

RunResult RunApp(const std::string& arguments) {
    // Bounded: a game that hangs on what it finds fails the test instead of stalling it.
    std::string command = std::string("timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY '") +
                          RAGMERGE_BINARY + "' " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
    int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

class AppExitStatus : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ragmerge-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AppExitStatus, UnknownOptionPrintsUsageAndExitsWithTwo) {
    RunResult r = RunApp("--bogus");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--bogus"), std::string::npos);
    EXPECT_NE(r.output.find("--data-dir"), std::string::npos) << "the usage follows";
}

TEST_F(AppExitStatus, HeadlessRunOfTheMainSceneExitsWithZero) {
    RunResult r = RunApp("--headless --frames 30 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));
    EXPECT_TRUE(fs::exists(dir / "analytics.jsonl"));
}

TEST_F(AppExitStatus, BadContentNamesTheFileAndExitsWithOne) {
    fs::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "scenes" / "main.json")
        << R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})";
    RunResult r = RunApp("--headless --frames 3 --content '" + (dir / "content").string() +
                         "' --data-dir '" + (dir / "data").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("scenes/main.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("NoSuchThing"), std::string::npos) << r.output;
}

TEST_F(AppExitStatus, UnwritableDataDirectoryIsAClearError) {
    std::ofstream(dir / "file") << "not a directory";
    RunResult r =
        RunApp("--headless --frames 3 --data-dir '" + (dir / "file" / "sub").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find((dir / "file").string()), std::string::npos) << r.output;
}

TEST_F(AppExitStatus, SecondInstanceOnOneDataDirectoryNamesItAndTheRunningOne) {
    std::string error;
    auto running = engine::InstanceLock::Acquire(dir, &error);
    ASSERT_NE(running, nullptr) << error;
    RunResult r = RunApp("--headless --frames 3 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(dir.string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("process " + std::to_string(getpid())), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite")) << "the store is left alone";
    running.reset();
    EXPECT_EQ(RunApp("--headless --frames 3 --data-dir '" + dir.string() + "'").status, 0);
}

TEST_F(AppExitStatus, AMainSceneThatCannotBeReadIsNamedAndExitsWithOne) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& content);
        std::string says;
    };
    const Case cases[] = {
        {"no content folder", [](const fs::path&) {}, "no such folder"},
        {"no main scene", [](const fs::path& c) { fs::create_directories(c / "scenes"); },
         "scenes/main.json"},
        {"a folder", [](const fs::path& c) { fs::create_directories(c / "scenes" / "main.json"); },
         "a directory"},
        {"a FIFO",
         [](const fs::path& c) {
             fs::create_directories(c / "scenes");
             ASSERT_EQ(::mkfifo((c / "scenes" / "main.json").c_str(), 0600), 0);
         },
         "a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path content = dir / c.name;
        c.make(content);
        RunResult r = RunApp("--headless --frames 3 --content '" + content.string() +
                             "' --data-dir '" + (dir / "data").string() + "'");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("--scene"), std::string::npos) << "no --scene was given";
    }
}

TEST_F(AppExitStatus, WithFramesAndSecondsTheFirstReachedEndsTheRun) {
    const std::string data = " --data-dir '" + dir.string() + "'";
    RunResult byFrames = RunApp("--headless --frames 100 --seconds 5" + data);
    EXPECT_EQ(byFrames.status, 0) << byFrames.output;
    EXPECT_NE(byFrames.output.find("ragmerge: 100 frames"), std::string::npos) << byFrames.output;
    RunResult bySeconds = RunApp("--headless --frames 100000 --seconds 0.5" + data);
    EXPECT_EQ(bySeconds.status, 0) << bySeconds.output;
    EXPECT_NE(bySeconds.output.find("ragmerge: 30 frames"), std::string::npos) << bySeconds.output;
}

// Nothing in the data folder is followed out of it, blocks the game, or fails it without a name.
TEST_F(AppExitStatus, SpecialFilesInTheDataFolderAreRefusedByName) {
    struct Case {
        const char* name;
        const char* file;
        void (*make)(const fs::path& data, const fs::path& outside);
        std::string says;
    };
    const Case cases[] = {
        {"analytics FIFO", "analytics.jsonl",
         [](const fs::path& d, const fs::path&) {
             ASSERT_EQ(::mkfifo((d / "analytics.jsonl").c_str(), 0600), 0);
         },
         "not a regular file"},
        {"analytics link", "analytics.jsonl",
         [](const fs::path& d, const fs::path& o) { fs::create_symlink(o, d / "analytics.jsonl"); },
         "symbolic link"},
        {"store link", "prefs.sqlite",
         [](const fs::path& d, const fs::path& o) { fs::create_symlink(o, d / "prefs.sqlite"); },
         "symbolic link"},
        {"dangling store link", "prefs.sqlite",
         [](const fs::path& d, const fs::path& o) {
             fs::create_symlink(o.string() + "-gone", d / "prefs.sqlite");
         },
         "symbolic link"},
        {"-shm folder", "prefs.sqlite-shm",
         [](const fs::path& d, const fs::path&) { fs::create_directory(d / "prefs.sqlite-shm"); },
         "directory"},
        {"-wal folder", "prefs.sqlite-wal",
         [](const fs::path& d, const fs::path&) { fs::create_directory(d / "prefs.sqlite-wal"); },
         "directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / c.name;
        const fs::path outside = dir / (std::string(c.name) + "-outside");
        fs::create_directories(data);
        std::ofstream(outside) << "";
        c.make(data, outside);
        RunResult r = RunApp("--headless --frames 3 --data-dir '" + data.string() + "'");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find((data / c.file).string()), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(fs::file_size(outside), 0u) << "a link out of the folder was written";
    }
}

// A store that can no longer be written (here a file-size limit, as a full disk) is said on
// screen, ends a headless run, and the run exits with one naming the store; what was saved
// before stays.
TEST_F(AppExitStatus, ASaveThatFailsEndsTheRunWithOneAndKeepsWhatWasSaved) {
    const std::string command = "sh -c \"ulimit -f 64; exec env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                std::string(RAGMERGE_BINARY) +
                                "' --headless --autoplay --seconds 600 --data-dir '" +
                                dir.string() + "'\" 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) r.output += buffer;
    const int raw = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(raw)) << "killed by a signal: " << r.output;
    EXPECT_EQ(WEXITSTATUS(raw), 1) << r.output;
    EXPECT_NE(r.output.find("progress could not be saved to '" + (dir / "prefs.sqlite").string()),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("36000 frames"), std::string::npos) << "the run played on";
    std::string error;
    auto saved = engine::Prefs::Open(dir, &error);
    ASSERT_NE(saved, nullptr) << error;
    EXPECT_TRUE(saved->HasKey("MoneyCount")) << "the saves before the failure are kept";
}

// A hand-edited level count at the integer limit plays (the sanitizer build aborts on an
// overflow): it reads as the highest count the game keeps.
TEST_F(AppExitStatus, ALevelCountAtTheIntegerLimitPlaysWithoutOverflow) {
    {
        std::string error;
        auto prefs = engine::Prefs::Open(dir, &error);
        ASSERT_NE(prefs, nullptr) << error;
        prefs->SetInt("CurrentLevelCount", 2147483646);
    }
    RunResult r = RunApp("--headless --autoplay --seconds 30 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level 1000000001 reached"), std::string::npos) << r.output;
}

}  // namespace
