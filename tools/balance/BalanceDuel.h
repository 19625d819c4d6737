#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One step of a merge line: two fighters of `weak` merge into one of `strong`.
struct DuelPair {
    std::string weak;
    std::string strong;
};

// One seeded duel on a real level of the main scene: one `strong` against two `weak`.
struct DuelResult {
    DuelPair pair;
    std::uint32_t seed = 0;
    bool strongWon = false;
    bool decidedByTime = false;
    float seconds = 0.0f;
    std::string error;  // empty when the duel was fought to a verdict
};

struct DuelSettings {
    std::filesystem::path contentDir;
    int level = 4;  // the level (its arena and boards) the duels are fought on
    double maxGameSeconds = 600.0;
};

// The merge recipes of the main scene's configuration, in list order; empty with a message when
// the scene cannot be loaded.
std::vector<DuelPair> ListDuelPairs(const std::filesystem::path& contentDir, std::string& error);

// Places the pair on the level's boards instead of its own fighters, taps start and waits for
// the verdict. Odd seeds put the strong fighter on the player's board, even seeds on the
// enemy's, so neither board's shape favours a side. Uses the process-wide prefs and analytics
// slots, so one duel at a time per process.
DuelResult PlayDuel(const DuelSettings& settings, const DuelPair& pair, std::uint32_t seed);

std::string DuelResultToJson(const DuelResult& result);
bool DuelResultFromJson(const std::string& text, DuelResult& result, std::string& error);

// What the duels of one pair say.
struct DuelRow {
    DuelPair pair;
    int duels = 0;
    int strongWins = 0;
    int decidedByTime = 0;
    int errors = 0;
    float meanSeconds = 0.0f;
    float WinRate() const { return duels > 0 ? static_cast<float>(strongWins) / duels : 0.0f; }
};

// One row per pair, in the order the pairs first appear.
std::vector<DuelRow> SummariseDuels(const std::vector<DuelResult>& results);
std::string DuelsToMarkdown(const std::vector<DuelRow>& rows);
