// Overriding the configuration from the command line, and choosing a scene by name.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the executable as a child process and judges it by its exit code and by what it prints.
// Each test gets its own data folder, and Run turns an argument string into one of these results.
// The status stays -1 when the child could not be started or did not exit normally, so it is never
// mistaken for the 0 or 2 the tests expect.
struct RunResult {
    int status = -1;
    std::string output;
};

class RunSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ragmerge-set-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The arguments reach the shell unquoted so that it splits them; a value with brackets must
    // bring its own quotes, as selectOffset does.
    RunResult Run(const std::string& arguments) {
        const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") +
                                    RAGMERGE_BINARY + "' --headless --data-dir '" + dir.string() +
                                    "' " + arguments + " 2>&1";
        RunResult result;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return result;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
        const int raw = pclose(pipe);
        // pclose gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return result;
    }

    fs::path dir;
};

TEST_F(RunSettingsTest, KnownKeysOfEveryTypeAndTheBenchSceneRun) {
    for (const char* set :
         {"--set enableCreativeMerge=true --autoplay --seconds 2",
          "--set enableCreativeWinFail=true --set timeToSelect=0.4 --set UIColor=#ff8800 "
          "--set 'selectOffset=[0,2,0]' --set startCharacter=prefabs/fighters/archer_1.json "
          "--frames 5",
          "--scene testbench --frames 30"}) {
        SCOPED_TRACE(set);
        const RunResult r = Run(set);
        EXPECT_EQ(r.status, 0) << r.output;
    }
}

TEST_F(RunSettingsTest, AnUnknownKeyOrAWronglyTypedValueExitsWithTwoNamingIt) {
    struct Case {
        const char* set;
        const char* mentions;
    };
    const Case cases[] = {
        {"--set enableCreativeMerj=true", "'enableCreativeMerj'"},
        {"--set enableCreativeMerge=yes", "enableCreativeMerge"},
        {"--set moneyForStartCharacter=lots", "moneyForStartCharacter"},
        {"--set startCharacter=prefabs/none.json", "startCharacter"},
        {"--scene nowhere", "scenes/nowhere.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // The frame limit ends the run soon even if a bad setting were accepted.
        const RunResult r = Run(std::string(c.set) + " --frames 5");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("ran "), std::string::npos) << "nothing was played";
    }
}

}  // namespace
