// docs/content.md is generated from the type registry; a type whose fields change without the
// document being regenerated fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "integration/AppRunSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs the game with --describe-content and checks what comes out: the generated file against the
// committed docs/content.md, the text printed when no file is named, and the error for a path that
// cannot be written. Both documents are read whole and in binary, so they are compared byte for
// byte. The line-by-line search runs only once that comparison has failed, to word the message.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where the two differ, for a short failure message.
std::string FirstDifference(const std::string& committed, const std::string& generated) {
    std::istringstream a(committed), b(generated);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        bool moreA = static_cast<bool>(std::getline(a, lineA));
        bool moreB = static_cast<bool>(std::getline(b, lineB));
        // getline drops the newline, so texts that differ only in a final newline end here.
        if (!moreA && !moreB)
            return "no line differs";
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(line) + ": committed \"" + (moreA ? lineA : "<end>") +
                   "\", generated \"" + (moreB ? lineB : "<end>") + "\"";
    }
}

TEST(ContentReference, CommittedDocumentMatchesTheRegisteredTypes) {
    const fs::path generated =
        fs::temp_directory_path() / ("ragmerge-content-" + std::to_string(::getpid()) + ".md");
    app_test::RunResult run =
        app_test::RunGame("--describe-content " + app_test::ShellQuoted(generated.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string fresh = ReadFile(generated);
    // Removed before the comparison, so a stale document leaves no temporary file behind.
    fs::remove(generated);
    const std::string committed = ReadFile(fs::path(RAGMERGE_SOURCE_DIR) / "docs" / "content.md");
    // A plain truth check keeps a failure from printing both documents in full.
    EXPECT_TRUE(committed == fresh)
        << "docs/content.md is stale (" << FirstDifference(committed, fresh)
        << "). Regenerate it from the repository root with\n"
           "    build/dev/ragmerge --describe-content docs/content.md\n"
           "(or build/release/ragmerge) and commit it.";
}

TEST(ContentReference, WritesToStandardOutputWithoutAFile) {
    app_test::RunResult run = app_test::RunGame("--describe-content");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.output.starts_with("# Content reference\n")) << run.output.substr(0, 200);
    EXPECT_NE(run.output.find("### GameData\n"), std::string::npos);
}

TEST(ContentReference, AnUnwritableFileIsAnErrorWithTheReason) {
    app_test::RunResult run =
        app_test::RunGame("--describe-content /nonexistent-folder/content.md");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("/nonexistent-folder/content.md"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("No such file or directory"), std::string::npos) << run.output;
}

}  // namespace
