// `cmake --install` lays out a game that runs from anywhere without --content.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "integration/AppRunSupport.h"

namespace {

namespace fs = std::filesystem;
using app_test::RunCommand;
using app_test::ShellQuoted;

// Each test installs the built game into a temporary prefix and removes it afterwards, so one test
// can delete installed files without affecting the other.
class Install : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's prefix.
        prefix = fs::temp_directory_path() / ("ragmerge-install-" + std::to_string(::getpid()));
        // Leftovers under the same name could make a file look installed when it was not.
        fs::remove_all(prefix);
        // The install command needs the build folder, taken here as the one that holds the binary.
        const fs::path buildDir = fs::path(RAGMERGE_BINARY).parent_path();
        app_test::RunResult install =
            RunCommand("cmake --install " + ShellQuoted(buildDir.string()) + " --prefix " +
                       ShellQuoted(prefix.string()));
        // A fatal failure here skips the test body, but TearDown still clears the prefix.
        ASSERT_EQ(install.status, 0) << install.output;
    }
    void TearDown() override { fs::remove_all(prefix); }

    // Runs the installed game headless from the root folder, far from any source tree.
    app_test::RunResult RunInstalled() {
        // The display variables are unset so the run cannot lean on a desktop session, and the
        // data folder lies inside the prefix so TearDown removes it too.
        return RunCommand("cd / && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          ShellQuoted((prefix / "bin" / "ragmerge").string()) +
                          " --headless --frames 5 --data-dir " +
                          ShellQuoted((prefix / "data").string()));
    }

    fs::path prefix;
};

TEST_F(Install, InstalledGameRunsHeadlessFromAnotherFolderWithItsOwnContent) {
    EXPECT_TRUE(
        fs::is_regular_file(prefix / "share" / "ragmerge" / "content" / "scenes" / "main.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "applications" / "ragmerge.desktop"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" /
                                    "ragmerge.png"));
    app_test::RunResult run = RunInstalled();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ragmerge: 5 frames"), std::string::npos) << run.output;
}

TEST_F(Install, WithoutContentTheGameSaysWhereItLookedAndFails) {
    // Only the content goes; the executable stays, so the run gets as far as looking for it.
    fs::remove_all(prefix / "share" / "ragmerge" / "content");
    app_test::RunResult run = RunInstalled();
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot find the content folder"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find((prefix / "share" / "ragmerge" / "content").string()),
              std::string::npos)
        << run.output;
}

}  // namespace
