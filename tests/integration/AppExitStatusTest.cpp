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

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the command could not be started or did not exit normally, which no
// expected exit code matches.
struct RunResult {
    int status = -1;
    std::string output;
};

// Clearing both display variables keeps the run away from any desktop session. The arguments reach
// the shell as written, so callers put paths in single quotes themselves, and error output is
// merged in because the tests search it for messages.
RunResult RunApp(const std::string& arguments) {
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + RAGMERGE_BINARY +
                          "' " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    // Output is read to its end before pclose, so the program can't stall on a full pipe. Longer
    // lines arrive in pieces and are joined again.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
    int raw = pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code has to be extracted.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

class AppExitStatus : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests from sharing a directory, and removing it first clears what
        // an aborted run left behind.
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
    // Status 2 is for a wrong command line; the content and data directory failures below give 1.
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
    // The JSON itself is valid, so the failure comes from the unknown component type and the
    // message must name both the scene and that type.
    std::ofstream(dir / "content" / "scenes" / "main.json")
        << R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})";
    RunResult r = RunApp("--headless --frames 3 --content '" + (dir / "content").string() +
                         "' --data-dir '" + (dir / "data").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("scenes/main.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("NoSuchThing"), std::string::npos) << r.output;
}

TEST_F(AppExitStatus, UnwritableDataDirectoryIsAClearError) {
    // A directory can't be created beneath a regular file, whatever rights the user running the
    // test has.
    std::ofstream(dir / "file") << "not a directory";
    RunResult r =
        RunApp("--headless --frames 3 --data-dir '" + (dir / "file" / "sub").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find((dir / "file").string()), std::string::npos) << r.output;
}

TEST_F(AppExitStatus, SecondInstanceOnOneDataDirectoryNamesItAndTheRunningOne) {
    std::string error;
    // The test process holds the lock itself and plays the running instance, which is why its own
    // process id is expected in the message.
    auto running = engine::InstanceLock::Acquire(dir, &error);
    ASSERT_NE(running, nullptr) << error;
    RunResult r = RunApp("--headless --frames 3 --data-dir '" + dir.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(dir.string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("process " + std::to_string(getpid())), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite")) << "the store is left alone";
    // With the lock released the same command succeeds, which shows that the lock alone was in the
    // way.
    running.reset();
    EXPECT_EQ(RunApp("--headless --frames 3 --data-dir '" + dir.string() + "'").status, 0);
}

TEST_F(AppExitStatus, AMainSceneThatCannotBeReadIsNamedAndExitsWithOne) {
    struct Case {
        const char* name;
        // Receives a path that does not exist yet and creates as much of it as the case needs; the
        // first case creates nothing.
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
             // Opening a FIFO for reading normally waits for a writer, and there is none here, so
             // a program that simply opened it would hang and RunApp with it.
             ASSERT_EQ(::mkfifo((c / "scenes" / "main.json").c_str(), 0600), 0);
         },
         "a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case names contain spaces, so this also relies on the quotes around the path below.
        const fs::path content = dir / c.name;
        c.make(content);
        RunResult r = RunApp("--headless --frames 3 --content '" + content.string() +
                             "' --data-dir '" + (dir / "data").string() + "'");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("--scene"), std::string::npos) << "no --scene was given";
    }
}

// Headless time advances 60 frames to the second: 5 s would be 300 frames, so the limit of 100
// comes first, while 0.5 s ends the other run after 30. The runs can share a data directory
// because RunApp returns only once the first has ended.
TEST_F(AppExitStatus, WithFramesAndSecondsTheFirstReachedEndsTheRun) {
    const std::string data = " --data-dir '" + dir.string() + "'";
    RunResult byFrames = RunApp("--headless --frames 100 --seconds 5" + data);
    EXPECT_EQ(byFrames.status, 0) << byFrames.output;
    EXPECT_NE(byFrames.output.find("ragmerge: 100 frames"), std::string::npos) << byFrames.output;
    RunResult bySeconds = RunApp("--headless --frames 100000 --seconds 0.5" + data);
    EXPECT_EQ(bySeconds.status, 0) << bySeconds.output;
    EXPECT_NE(bySeconds.output.find("ragmerge: 30 frames"), std::string::npos) << bySeconds.output;
}

}  // namespace
