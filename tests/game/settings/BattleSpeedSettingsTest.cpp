/*
 * Checks the choice between battle speeds 1 and 2: its default, its toggle, what bad saved values
 * do, and the session speed that overrides it. BattleSpeedSettings works through static calls on
 * the current PlayerPrefs store, so the fixture installs an in-memory store for each test.
 * Current() prefers a session speed to the stored one, and toggling while one is set leaves the
 * store alone.
 */
#include "game/settings/BattleSpeedSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"

namespace {

class BattleSpeedSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::SetCurrent(store.get());
        // The session speed is static state and would otherwise carry over from one test to the
        // next.
        BattleSpeedSettings::SetSessionSpeed(std::nullopt);
    }
    void TearDown() override {
        BattleSpeedSettings::SetSessionSpeed(std::nullopt);
        // Detached here because the store is destroyed with the fixture, right after TearDown.
        engine::PlayerPrefs::SetCurrent(nullptr);
    }
    std::unique_ptr<engine::Prefs> store = engine::Prefs::OpenInMemory();
};

TEST_F(BattleSpeedSettingsTest, FreshInstallIsNormalAndTheToggleIsKept) {
    EXPECT_EQ(BattleSpeedSettings::Current(), 1);
    // Reading the default must not write it.
    EXPECT_FALSE(store->HasKey(BattleSpeedSettings::PREFS_BATTLE_SPEED));
    EXPECT_EQ(BattleSpeedSettings::Toggle(), 2);
    EXPECT_EQ(store->GetInt(BattleSpeedSettings::PREFS_BATTLE_SPEED, 0), 2);
    EXPECT_EQ(BattleSpeedSettings::Toggle(), 1);
    EXPECT_EQ(store->GetInt(BattleSpeedSettings::PREFS_BATTLE_SPEED, 0), 1);
    // Only the offered speeds are taken.
    BattleSpeedSettings::Set(3);
    BattleSpeedSettings::Set(0);
    // The 1 saved by the second Toggle is still there: a refused value is dropped, not clamped to
    // 2.
    EXPECT_EQ(store->GetInt(BattleSpeedSettings::PREFS_BATTLE_SPEED, 0), 1);
}

TEST_F(BattleSpeedSettingsTest, BadSavedValuesPlayAtNormalSpeed) {
    // The text and float cases hold 2, an offered speed, so they fail on the type and not on the
    // range.
    const std::pair<const char*, std::function<void(engine::Prefs&)>> cases[] = {
        {"zero", [](engine::Prefs& p) { p.SetInt("BattleSpeed", 0); }},
        {"three", [](engine::Prefs& p) { p.SetInt("BattleSpeed", 3); }},
        {"negative", [](engine::Prefs& p) { p.SetInt("BattleSpeed", -2); }},
        {"huge", [](engine::Prefs& p) { p.SetInt("BattleSpeed", 2147483647); }},
        {"text", [](engine::Prefs& p) { p.SetString("BattleSpeed", "2"); }},
        {"float", [](engine::Prefs& p) { p.SetFloat("BattleSpeed", 2.0f); }},
    };
    for (const auto& [name, write] : cases) {
        // Without this, the 2 saved at the end of one case would still be there in the next.
        store->DeleteAll();
        write(*store);
        EXPECT_EQ(BattleSpeedSettings::Current(), 1) << name;
        // The next choice replaces the bad value.
        EXPECT_EQ(BattleSpeedSettings::Toggle(), 2) << name;
        EXPECT_EQ(store->GetInt(BattleSpeedSettings::PREFS_BATTLE_SPEED, 0), 2) << name;
    }
}

TEST_F(BattleSpeedSettingsTest, SessionSpeedRulesTheRunAndLeavesTheSavedChoice) {
    // The stored 2 differs from the session's 1, so the result shows which of them Current() used.
    store->SetInt(BattleSpeedSettings::PREFS_BATTLE_SPEED, 2);
    BattleSpeedSettings::SetSessionSpeed(1);
    EXPECT_EQ(BattleSpeedSettings::Current(), 1);
    EXPECT_EQ(BattleSpeedSettings::Toggle(), 2);
    EXPECT_EQ(BattleSpeedSettings::Toggle(), 1);
    EXPECT_EQ(BattleSpeedSettings::Stored(), 2) << "a change under a session speed is not saved";
    // A speed the game does not offer is no session speed.
    BattleSpeedSettings::SetSessionSpeed(5);
    // Refusing 5 also drops the session speed of 1 set before, so Current() falls back to the
    // stored 2.
    EXPECT_FALSE(BattleSpeedSettings::SessionSpeed().has_value());
    EXPECT_EQ(BattleSpeedSettings::Current(), 2);
}

}  // namespace
