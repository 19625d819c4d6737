#pragma once

#include <string>
#include <vector>

#include "tools/balance/BalanceRun.h"

// What the runs say about one level.
struct LevelRow {
    int level = 0;
    int seedsReached = 0;  // runs that played it at least once
    int seedsPassed = 0;
    int battles = 0;
    int wins = 0;
    int firstTryWins = 0;
    float meanSeconds = 0.0f;
    float longestSeconds = 0.0f;
    float meanMoneyEarned = 0.0f;  // per battle, rewards of the battle and its result screen
    float meanPartyWorth = 0.0f;   // on the first try
    int longestLossStreak = 0;     // losses in a row before a win (or before the run ended)
    // Retries after a loss on which the party was worth no more than on the lost try: the
    // player could neither buy nor merge up in between. Zero when nothing soft-locks.
    int retriesWithoutGrowth = 0;

    float WinRate() const { return battles > 0 ? static_cast<float>(wins) / battles : 0.0f; }
    float FirstTryWinRate() const {
        return seedsReached > 0 ? static_cast<float>(firstTryWins) / seedsReached : 0.0f;
    }
};

std::vector<LevelRow> SummariseLevels(const std::vector<SeedRun>& runs, int firstLevel,
                                      int lastLevel);

std::string LevelsToMarkdown(const std::vector<LevelRow>& rows);
std::string LevelsToCsv(const std::vector<LevelRow>& rows);
// Win rate as bars and mean battle length as a line, per level.
std::string LevelsToSvg(const std::vector<LevelRow>& rows);
