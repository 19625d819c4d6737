#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One battle of a simulated player's run, as a designer reads it.
struct BattleRecord {
    int level = 0;    // the level count the player sees, from 1
    int attempt = 0;  // 1 for the first try at this level
    bool won = false;
    float seconds = 0.0f;  // game time from the start tap to the verdict
    int moneyBefore = 0;   // balance when the battle started (after buying)
    int moneyAfter = 0;    // balance when the next start screen showed
    int partyWorth = 0;    // catalogue worth of the fighters that went into battle
    int partySize = 0;
    double startSeconds = 0.0;  // game time of the start tap since the run began
    // Fighters that went into battle (on the board or waiting) and were no longer the
    // player's on the next start screen, and their catalogue worth: must stay 0.
    int lostFighters = 0;
    int lostWorth = 0;
    bool decidedByTime = false;  // the battle clock ran out
};

// A whole run of the scripted player from a fresh install with one seed.
struct SeedRun {
    std::uint32_t seed = 0;
    std::vector<BattleRecord> battles;
    int levelReached = 0;  // the level being played when the run stopped
    double gameSeconds = 0.0;
    // A battle still running when the run stopped, and how long it had lasted then.
    bool stoppedInBattle = false;
    float openBattleSeconds = 0.0f;
    std::string error;  // empty when the run went as planned
};

struct SeedRunSettings {
    std::filesystem::path contentDir;
    std::uint32_t seed = 1;
    int lastLevel = 5;             // stop once this level is won; 0: play on past the list
    double maxGameSeconds = 3600;  // or when this much game time has passed
};

// Plays the main scene headless with the scripted player on a fresh in-memory save. Uses the
// process-wide prefs and analytics slots, so one run at a time per process.
SeedRun PlaySeed(const SeedRunSettings& settings);

// The run as one JSON object and back, so worker processes can hand it over.
std::string SeedRunToJson(const SeedRun& run);
bool SeedRunFromJson(const std::string& text, SeedRun& run, std::string& error);
