#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/balance/BalanceReport.h"
#include "tools/balance/BalanceTool.h"

namespace {

BalanceOptions TwoLevelsTwoSeeds(const std::string& out, int workers) {
    BalanceOptions options;
    options.contentDir = RAGMERGE_CONTENT_DIR;
    options.outDir = std::filesystem::path(testing::TempDir()) / out;
    options.firstLevel = 1;
    options.lastLevel = 2;
    options.seeds = 2;
    options.workers = workers;
    options.maxGameSeconds = 40;
    options.quiet = true;
    return options;
}

TEST(BalanceToolTest, SameSeedsGiveTheSameTableWhateverTheWorkers) {
    const BalanceOptions alone = TwoLevelsTwoSeeds("balance-one", 1);
    const BalanceOptions shared = TwoLevelsTwoSeeds("balance-two", 2);
    const std::vector<SeedRun> a = PlaySeeds(alone);
    const std::vector<SeedRun> b = PlaySeeds(shared);
    ASSERT_EQ(a.size(), 2u);
    for (const SeedRun& run : a) {
        EXPECT_EQ(run.error, "");
        EXPECT_FALSE(run.battles.empty()) << "seed " << run.seed;
    }
    const std::string csv = LevelsToCsv(SummariseLevels(a, 1, 2));
    EXPECT_EQ(csv, LevelsToCsv(SummariseLevels(b, 1, 2)));

    std::istringstream lines(csv);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 12) << line;
        if (rows > 0) {
            EXPECT_EQ(line.substr(0, 2), std::to_string(rows) + ",");
        }
        ++rows;
    }
    EXPECT_EQ(rows, 3);  // header and one row per level

    std::string error;
    ASSERT_TRUE(WriteBalanceReport(shared, b, error)) << error;
    for (const char* file : {"balance.md", "balance.csv", "balance.svg"})
        EXPECT_GT(std::filesystem::file_size(shared.outDir / file), 100u) << file;
}

TEST(BalanceToolTest, SummaryCountsStreaksFirstTriesAndRewards) {
    SeedRun run;
    run.seed = 1;
    run.battles = {
        {1, 1, true, 10.0f, 10, 40, 10, 1},  {2, 1, false, 20.0f, 40, 45, 20, 2},
        {2, 2, false, 30.0f, 45, 50, 20, 2}, {2, 3, true, 40.0f, 50, 90, 20, 2},
        {3, 1, false, 10.0f, 90, 95, 30, 2}, {3, 2, false, 10.0f, 95, 99, 60, 3},
    };
    const std::vector<LevelRow> rows = SummariseLevels({run}, 1, 4);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].firstTryWins, 1);
    EXPECT_FLOAT_EQ(rows[0].meanMoneyEarned, 30.0f);
    EXPECT_EQ(rows[1].battles, 3);
    EXPECT_EQ(rows[1].longestLossStreak, 2);
    EXPECT_FLOAT_EQ(rows[1].WinRate(), 1.0f / 3.0f);
    EXPECT_EQ(rows[1].firstTryWins, 0);
    EXPECT_FLOAT_EQ(rows[1].meanSeconds, 30.0f);
    EXPECT_FLOAT_EQ(rows[1].longestSeconds, 40.0f);
    // The second and third tries at level 2 came with the same party; level 3's retry had grown.
    EXPECT_EQ(rows[1].retriesWithoutGrowth, 2);
    EXPECT_EQ(rows[2].retriesWithoutGrowth, 0);
    EXPECT_EQ(rows[2].seedsPassed, 0);
    EXPECT_EQ(rows[3].seedsReached, 0);
}

TEST(BalanceToolTest, BadOptionsAreNamed) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {{"t", "--levels", "3-1"}, "--levels wants A-B"},
             {{"t", "--seeds", "0"}, "--seeds wants a whole number"},
             {{"t", "--out"}, "--out needs a value"},
             {{"t", "--fast"}, "unknown option '--fast'"},
         }) {
        BalanceOptions options;
        std::string error;
        EXPECT_FALSE(
            ParseBalanceOptions(static_cast<int>(c.args.size()), c.args.data(), options, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Without --levels the report covers the main scene's whole list, however deep the level
// manager sits in the scene.
TEST(BalanceToolTest, DefaultRangeIsTheMainSceneList) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "balance-scene";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "main.json")
        << R"({"objects": [{"name": "A"}, {"name": "Flow", "children": [{"name": "LevelManager",
           "components": [{"type": "Other"}, {"type": "LevelManager", "Levels": [{}, {}, {}]}]}]}]})";
    std::string error;
    EXPECT_EQ(CountListedLevels(dir, error), 3) << error;

    std::ofstream(dir / "scenes" / "main.json") << R"({"objects": [)";
    EXPECT_EQ(CountListedLevels(dir, error), 0);
    EXPECT_NE(error.find("lists no levels"), std::string::npos) << error;

    EXPECT_EQ(CountListedLevels(dir / "missing", error), 0);
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

    EXPECT_GE(CountListedLevels(RAGMERGE_CONTENT_DIR, error), 20) << error;
}

}  // namespace
