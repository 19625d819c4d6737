#include "engine/platform/PrefsMemory.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/Prefs.h"

namespace {

// Once its blocks are made, a commit of a changed value, and a key written and deleted again,
// take every block SQLite asks for from the free lists.
TEST(PrefsMemory, WarmCommitsTakeNoBlockFromTheHeap) {
    platform_test::TempDir dir;
    std::string error;
    auto prefs = engine::Prefs::Open(dir.Path(), &error);
    ASSERT_NE(prefs, nullptr) << error;
    if (!engine::prefs_memory::Installed())
        GTEST_SKIP() << "SQLite keeps the system allocator here (sanitizer build, or SQLite was "
                        "in use before the first store opened)";
    auto cycle = [&](int i) {
        prefs->SetInt("MoneyCount", i);
        if (i % 2 == 0)
            prefs->SetInt("WonLevelCount", i);
        else
            prefs->DeleteKey("WonLevelCount");
        ASSERT_TRUE(prefs->Commit());
    };
    for (int i = 0; i < 4; ++i) cycle(i);
    const engine::prefs_memory::Stats before = engine::prefs_memory::GetStats();
    for (int i = 4; i < 40; ++i) cycle(i);
    const engine::prefs_memory::Stats after = engine::prefs_memory::GetStats();
    EXPECT_GT(after.requests, before.requests);
    EXPECT_EQ(after.fromHeap, before.fromHeap);
}

}  // namespace
