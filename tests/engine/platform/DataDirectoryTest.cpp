/*
 * Checks how the data directory is chosen and how it is made ready for writing. The choice is
 * tested with a table that passes the environment in as values, and once through the real process
 * environment, which that test restores. The remaining tests use a temporary directory for
 * creation, the write check and the error texts.
 */
#include "engine/platform/DataDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/platform/PlatformTestSupport.h"

namespace {

using platform_test::TempDir;
using platform_test::WriteFile;
using ::testing::HasSubstr;

TEST(DataDirectory, ResolutionOrder) {
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> override;
        engine::DataDirectoryEnvironment environment;
        std::filesystem::path expected;
    };
    // The rows fix the precedence: the override as given, then an absolute XDG path plus
    // "ragmerge", then the folder under home, then an empty path.
    const Case cases[] = {
        {"override wins", "/tmp/mine", {"/xdg", "/home/u"}, "/tmp/mine"},
        {"relative override kept", "saves", {"/xdg", "/home/u"}, "saves"},
        {"xdg absolute", std::nullopt, {"/xdg/data", "/home/u"}, "/xdg/data/ragmerge"},
        {"xdg relative ignored",
         std::nullopt,
         {"xdg/data", "/home/u"},
         "/home/u/.local/share/ragmerge"},
        {"xdg empty ignored", std::nullopt, {"", "/home/u"}, "/home/u/.local/share/ragmerge"},
        {"xdg unset", std::nullopt, {std::nullopt, "/home/u"}, "/home/u/.local/share/ragmerge"},
        {"nothing known", std::nullopt, {std::nullopt, std::nullopt}, ""},
        {"xdg without home", std::nullopt, {"/xdg", std::nullopt}, "/xdg/ragmerge"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ResolveDataDirectory(c.override, c.environment), c.expected) << c.name;
    }
}

TEST(DataDirectory, ReadsTheProcessEnvironment) {
    const char* saved = getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    std::string previous = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(engine::ResolveDataDirectory(std::nullopt), "/somewhere/data/ragmerge");
    // Unset and empty are different states, so a variable that was unset is removed again.
    if (saved != nullptr) {
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(DataDirectory, EnsureWritableCreatesNestedDirectories) {
    TempDir dir;
    std::filesystem::path nested = dir.Path() / "a" / "b" / "ragmerge";
    std::string error;
    EXPECT_TRUE(engine::EnsureWritableDirectory(nested, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(std::filesystem::is_empty(nested)) << "the write probe was left behind";
    EXPECT_TRUE(engine::EnsureWritableDirectory(nested, &error)) << "an existing dir is fine";
}

TEST(DataDirectory, EnsureWritableNamesTheDirectoryOnFailure) {
    TempDir dir;
    WriteFile(dir.Path() / "file", "x");
    // Neither path can become a directory while "file" is a plain file, whatever rights the test
    // runs with.
    const std::filesystem::path failing[] = {dir.Path() / "file" / "sub", dir.Path() / "file"};
    for (const auto& path : failing) {
        std::string error;
        EXPECT_FALSE(engine::EnsureWritableDirectory(path, &error));
        std::string quoted = "'";
        quoted += path.string();
        quoted += '\'';
        EXPECT_THAT(error, HasSubstr(quoted));
    }
    std::string error;
    // An empty path is what the resolver answers when nothing is known, so the message has to
    // point to the option that helps.
    EXPECT_FALSE(engine::EnsureWritableDirectory({}, &error));
    EXPECT_THAT(error, HasSubstr("--data-dir"));
    EXPECT_FALSE(engine::EnsureWritableDirectory({}, nullptr));
}

}  // namespace
