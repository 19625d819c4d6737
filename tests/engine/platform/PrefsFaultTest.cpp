/*
 * Runs the preferences store on the fault-injecting VFS to check what it does when the disk
 * refuses work, and how much disk work it causes. The parameterised test commits a baseline, sets
 * one fault, keeps changing and committing, then clears the fault and expects the kept changes to
 * land. A second store on the default VFS shows what is really in the file at each stage. The cost
 * tests compare the VFS's counters before and after a step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FaultyVfs.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/Prefs.h"

namespace {

using platform_test::Faults;
using platform_test::FaultyVfsName;
using platform_test::LogCapture;
using platform_test::TempDir;
using ::testing::HasSubstr;

struct FaultCase {
    const char* name;
    // A pointer to member, so one test body can set a different flag of the shared fault state for
    // each case.
    std::atomic<bool> platform_test::VfsFaults::*flag;
    const char* logged;
};

// gtest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsFault : public ::testing::TestWithParam<FaultCase> {
protected:
    // The flags are process-wide, and a failed ASSERT leaves the test early; without this the
    // fault would stay on for the tests that follow.
    void TearDown() override { Faults().Clear(); }
};

// The store keeps serving the game while the disk refuses it, the file keeps the last commit,
// and the kept changes land once the disk works again.
TEST_P(PrefsFault, FailedCommitKeepsTheGameGoingAndTheLastCommitIntact) {
    TempDir dir;
    std::string error;
    auto prefs = engine::Prefs::Open(dir.Path(), &error, FaultyVfsName());
    ASSERT_NE(prefs, nullptr) << error;
    prefs->SetInt("MoneyCount", 10);
    prefs->SetString("PartyStruct", "0.A,");
    ASSERT_TRUE(prefs->Commit());

    Faults().*(GetParam().flag) = true;
    LogCapture log;
    for (int frame = 0; frame < 5; ++frame) {
        prefs->SetInt("MoneyCount", 20 + frame);
        prefs->SetString("PartyStruct", "0.A,1.A,");
        prefs->SetInt("UnitBuyCount", 2);
        EXPECT_FALSE(prefs->Commit()) << "frame " << frame;
        EXPECT_EQ(prefs->GetInt("MoneyCount"), 20 + frame) << "the game reads what it wrote";
    }
    // Five failed commits in a row may log only one line, or a bad disk would flood the log once
    // per frame.
    ASSERT_EQ(log.Lines().size(), 1u) << log.All();
    EXPECT_THAT(log.Lines()[0], HasSubstr(GetParam().logged));
    EXPECT_THAT(log.Lines()[0], HasSubstr("prefs.sqlite"));
    {
        // Opened without the VFS name, so it reads through the real VFS while the first store
        // still holds its unsaved changes.
        auto disk = engine::Prefs::Open(dir.Path(), &error);
        ASSERT_NE(disk, nullptr) << error;
        EXPECT_EQ(disk->GetInt("MoneyCount"), 10);
        EXPECT_EQ(disk->GetString("PartyStruct"), "0.A,");
        EXPECT_FALSE(disk->HasKey("UnitBuyCount"));
    }

    Faults().Clear();
    EXPECT_TRUE(prefs->Commit());
    EXPECT_FALSE(prefs->HasPendingChanges());
    // One line for the failure and one for the recovery.
    EXPECT_EQ(log.Lines().size(), 2u) << "recovery is reported once";
    prefs.reset();
    auto disk = engine::Prefs::Open(dir.Path(), &error);
    ASSERT_NE(disk, nullptr) << error;
    // The value from the last frame, 20 + 4; the earlier frames were overwritten in memory.
    EXPECT_EQ(disk->GetInt("MoneyCount"), 24);
    EXPECT_EQ(disk->GetString("PartyStruct"), "0.A,1.A,");
    EXPECT_EQ(disk->GetInt("UnitBuyCount"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PrefsFault,
    ::testing::Values(FaultCase{"FailingWrites", &platform_test::VfsFaults::failWrites,
                                "I/O error"},
                      FaultCase{"FailingSyncs", &platform_test::VfsFaults::failSyncs, "I/O error"},
                      FaultCase{"DiskFull", &platform_test::VfsFaults::diskFull, "full"},
                      FaultCase{"ReadOnlyMidRun", &platform_test::VfsFaults::readOnly, "cannot"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(PrefsFaultCost, OneFrameOfChangesIsOneSync) {
    TempDir dir;
    std::string error;
    auto prefs = engine::Prefs::Open(dir.Path(), &error, FaultyVfsName());
    ASSERT_NE(prefs, nullptr) << error;
    // Gets anything left from opening out of the way, so that its syncs fall outside the count.
    ASSERT_TRUE(prefs->Commit());
    // Clear resets the flags but not the counters, so the tests work with differences.
    int before = Faults().syncsSeen;
    for (int i = 0; i < 20; ++i) prefs->SetInt("key" + std::to_string(i), i);
    ASSERT_TRUE(prefs->Commit());
    EXPECT_EQ(Faults().syncsSeen - before, 1) << "twenty keys, one durable commit";
    before = Faults().syncsSeen;
    ASSERT_TRUE(prefs->Commit());
    EXPECT_EQ(Faults().syncsSeen - before, 0) << "nothing pending, no disk work";
}

// A game started on an existing save writes nothing until it changes something.
TEST(PrefsFaultCost, ReopeningAnUnchangedFileWritesNothing) {
    TempDir dir;
    std::string error;
    {
        auto prefs = engine::Prefs::Open(dir.Path(), &error, FaultyVfsName());
        ASSERT_NE(prefs, nullptr) << error;
        prefs->SetInt("MoneyCount", 10);
        ASSERT_TRUE(prefs->Commit());
    }
    // Taken after the first store has closed, because closing may write as well.
    const int writes = Faults().writesSeen;
    const int syncs = Faults().syncsSeen;
    auto prefs = engine::Prefs::Open(dir.Path(), &error, FaultyVfsName());
    ASSERT_NE(prefs, nullptr) << error;
    EXPECT_EQ(prefs->GetInt("MoneyCount"), 10);
    EXPECT_EQ(Faults().writesSeen - writes, 0);
    EXPECT_EQ(Faults().syncsSeen - syncs, 0);
}

}  // namespace
