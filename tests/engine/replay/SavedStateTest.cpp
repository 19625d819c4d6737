/*
 * Checks that a preference store can be turned into JSON and back. ReadSavedState reads a store by
 * its path into an object with one entry per key, each holding the value under a type letter, and
 * RestoreSavedState writes such an object into an open Prefs. The tests cover exact values, a
 * store that doesn't exist, a malformed state and rows edited by hand.
 */
#include "engine/replay/SavedState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include <sqlite3.h>

#include "engine/platform/Prefs.h"

namespace {

namespace fs = std::filesystem;

class SavedStateTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("ragmerge-saved-" + std::to_string(::getpid()));
    // Cleared beforehand too, since a run that died could have left files under the same process
    // id.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SavedStateTest, AStateWrittenBackReadsTheSameToTheBit) {
    nlohmann::json state;
    std::string error;
    {
        auto prefs = engine::Prefs::Open(dir / "a", &error);
        ASSERT_TRUE(prefs) << error;
        prefs->SetInt("MoneyCount", 221);
        prefs->SetFloat("Volume", 0.1f);
        // Negative zero compares equal to zero, so its sign bit is checked below. The next value
        // is the smallest positive float, which rounding could turn into zero.
        prefs->SetFloat("Minus", -0.0f);
        prefs->SetFloat("Odd", std::numeric_limits<float>::denorm_min());
        prefs->SetString("PartyStruct", "0.thrower_2,");
        // ReadSavedState is given just the path, so the values have to be in the file first.
        ASSERT_TRUE(prefs->Commit());
        ASSERT_TRUE(engine::ReadSavedState(prefs->FilePath(), state, error)) << error;
    }
    EXPECT_EQ(state["MoneyCount"], (nlohmann::json{{"i", 221}}));
    EXPECT_EQ(state["PartyStruct"], (nlohmann::json{{"s", "0.thrower_2,"}}));

    auto fresh = engine::Prefs::Open(dir / "b", &error);
    ASSERT_TRUE(fresh) << error;
    fresh->SetInt("Stale", 1);
    ASSERT_TRUE(engine::RestoreSavedState(*fresh, state, error)) << error;
    EXPECT_FALSE(fresh->HasKey("Stale")) << "the restored state replaces what was there";
    EXPECT_EQ(fresh->GetFloat("Volume"), 0.1f);
    EXPECT_TRUE(std::signbit(fresh->GetFloat("Minus")));
    nlohmann::json again;
    // Read from the file with no Commit in between, so the restore itself must have stored the
    // values.
    ASSERT_TRUE(engine::ReadSavedState(fresh->FilePath(), again, error)) << error;
    EXPECT_EQ(again, state);
}

TEST_F(SavedStateTest, NoStoreIsAnEmptyStateAndAMalformedOneIsRefused) {
    nlohmann::json state;
    std::string error;
    ASSERT_TRUE(engine::ReadSavedState(dir / "none" / "prefs.sqlite", state, error)) << error;
    EXPECT_TRUE(state.empty());
    auto prefs = engine::Prefs::OpenInMemory();
    // The letter "x" names no known type, and the error tells which key it was found under.
    EXPECT_FALSE(engine::RestoreSavedState(*prefs, {{"MoneyCount", {{"x", 1}}}}, error));
    EXPECT_NE(error.find("'MoneyCount'"), std::string::npos) << error;
}

TEST_F(SavedStateTest, RowsTheStoreWouldNotLoadAreLeftOutAsItLeavesThemOut) {
    std::string error;
    fs::path file;
    {
        auto prefs = engine::Prefs::Open(dir / "a", &error);
        ASSERT_TRUE(prefs) << error;
        prefs->SetInt("MoneyCount", 5);
        ASSERT_TRUE(prefs->Commit());
        file = prefs->FilePath();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A hand edit: an int that is text, and one too large for an int.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs(key, type, value) VALUES('Text', 1, 'x'), "
                           "('Huge', 1, 99999999999)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    nlohmann::json state;
    ASSERT_TRUE(engine::ReadSavedState(file, state, error)) << error;
    // Just the good row is left. 99999999999 is beyond 2147483647, the most a 32-bit int holds,
    // and dropping a row doesn't make the read fail.
    EXPECT_EQ(state, (nlohmann::json{{"MoneyCount", {{"i", 5}}}}));
}

}  // namespace
