#pragma once

#include <string>
#include <vector>

#include "tools/balance/BalanceElements.h"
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
    float medianSeconds = 0.0f;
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

// What all runs say together.
struct Overall {
    int battles = 0;
    // Fighters that went into a battle and were gone on the next start screen; must be 0.
    int lostFighters = 0;
    long long lostWorth = 0;
    int battlesWithLosses = 0;
    // The longest battle, a battle still running when its run stopped included.
    float longestSeconds = 0.0f;
    std::uint32_t longestSeed = 0;
    int longestLevel = 0;
    bool longestUnfinished = false;
    int battlesOver90 = 0;
    int decidedByTime = 0;
    // Losses in a row within one run, wherever they fell.
    int worstLossStreak = 0;
    std::uint32_t streakSeed = 0;
    int streakLevel = 0;  // where the streak ended
    double medianRunMinutes = 0.0;
};

Overall SummariseRuns(const std::vector<SeedRun>& runs);

// Levels of the list that bring something new, with the median time the runs reach them.
std::vector<Introduction> Introductions(const std::vector<LevelElements>& levels,
                                        const std::vector<SeedRun>& runs);

// The longest stretch of play without anything new, from the start up to `horizonMinutes`.
struct Gap {
    double minutes = 0.0;
    int afterLevel = 0;  // 0: from the start
    int untilLevel = 0;  // 0: until the horizon
};
Gap LargestGap(const std::vector<Introduction>& introductions, double horizonMinutes);

std::string OverallToMarkdown(const Overall& overall, const Gap& gap, double horizonMinutes);
std::string IntroductionsToMarkdown(const std::vector<Introduction>& introductions);
