/*
 * Builds small folder trees under a root of its own for each test and checks which content folder
 * the search picks and in what order it looks. The search gets the program's path and the
 * installed folder relative to it; the program file itself is not created.
 */
#include "engine/platform/ContentDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class ContentDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests running side by side out of each other's
        // folders.
        root = fs::temp_directory_path() /
               ("ragmerge-content-dir-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // A folder that holds content, as the search recognises it.
    void MakeContent(const fs::path& folder) {
        fs::create_directories(folder / "scenes");
        std::ofstream(folder / "scenes" / "main.json") << "{}";
    }

    fs::path root;
};

TEST_F(ContentDirectory, InstalledDataFolderComesFirst) {
    MakeContent(root / "share" / "ragmerge" / "content");
    MakeContent(root / "content");
    engine::ContentSearch search =
        engine::FindContentDirectory(root / "bin" / "ragmerge", "../share/ragmerge/content");
    ASSERT_TRUE(search.found);
    // Paths compare by their text, so the result must come back without the "bin/.." step.
    EXPECT_EQ(*search.found, root / "share" / "ragmerge" / "content");
}

TEST_F(ContentDirectory, BuildTreeInsideTheSourceTreeFindsTheSourceContent) {
    MakeContent(root / "content");
    fs::create_directories(root / "build" / "release");
    engine::ContentSearch search = engine::FindContentDirectory(
        root / "build" / "release" / "ragmerge", "../share/ragmerge/content");
    ASSERT_TRUE(search.found);
    // The program lies two levels below the root, so the search has to climb to get here.
    EXPECT_EQ(*search.found, root / "content");
}

TEST_F(ContentDirectory, AFolderWithoutTheMainSceneDoesNotCountAndEveryTryIsListed) {
    fs::create_directories(root / "content");  // empty: not content
    engine::ContentSearch search =
        engine::FindContentDirectory(root / "bin" / "ragmerge", "../share/ragmerge/content");
    // The search may climb past the root and find content elsewhere on the machine; only a hit
    // inside the root is wrong.
    EXPECT_FALSE(search.found && search.found->string().starts_with(root.string()));
    ASSERT_GE(search.tried.size(), 3u);
    EXPECT_EQ(search.tried[0], root / "share" / "ragmerge" / "content");
    EXPECT_EQ(search.tried[1], root / "bin" / "content");
    EXPECT_EQ(search.tried[2], root / "content");
}

}  // namespace
