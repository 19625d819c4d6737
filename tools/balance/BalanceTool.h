#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/balance/BalanceDuel.h"
#include "tools/balance/BalanceRun.h"

struct BalanceOptions {
    std::filesystem::path contentDir;
    std::filesystem::path outDir = "balance-report";
    int firstLevel = 1;
    int lastLevel = 0;  // 0: the last level of the main scene's list
    int firstSeed = 1;
    int seeds = 8;    // seeds firstSeed .. firstSeed + seeds - 1
    int workers = 0;  // 0: one per core
    double maxGameSeconds = 3600.0;
    // Play on past the level list, as a player would, until maxGameSeconds have passed; the
    // report then covers every level reached.
    bool playOn = false;
    int duelSeeds = 0;        // duels per merge step; 0: none
    int duelLevel = 4;        // the level whose arena the duels are fought in
    bool quiet = false;       // no progress lines
    std::string commandLine;  // as given, written at the top of the report
};

// Parses the tool's arguments (argv[0] is the program); false with a message naming the option.
bool ParseBalanceOptions(int argc, const char* const* argv, BalanceOptions& options,
                         std::string& error);
std::string BalanceUsage(const char* program);

// How many levels the main scene's level manager lists; 0 with a message when the content
// cannot say.
int CountListedLevels(const std::filesystem::path& contentDir, std::string& error);

// Plays every seed, each in a worker process of its own (worlds share nothing), and returns the
// runs in seed order, so the result does not depend on the number of workers.
std::vector<SeedRun> PlaySeeds(const BalanceOptions& options);

// One duel per seed firstSeed .. firstSeed + duelSeeds - 1 for every merge step, in worker
// processes; in pair order, then seed order.
std::vector<DuelResult> PlayDuels(const BalanceOptions& options, std::string& error);

// Writes balance.md, balance.csv and balance.svg into the output folder.
bool WriteBalanceReport(const BalanceOptions& options, const std::vector<SeedRun>& runs,
                        std::string& error);
bool WriteBalanceReport(const BalanceOptions& options, const std::vector<SeedRun>& runs,
                        const std::vector<DuelResult>& duels, std::string& error);

int RunBalanceTool(int argc, const char* const* argv);
