/*
 * Tests the balance tool from its option parser to its reports. Most cases build battle or duel
 * records by hand, pass them to the summarising functions and compare the rows with figures that
 * can be worked out from the records. Others write small content folders under the test temp
 * directory to check how levels and their elements are read. Two cases play the real game content,
 * one through PlaySeeds and one through PlayDuel, and so depend on the content folder compiled in
 * as RAGMERGE_CONTENT_DIR.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/balance/BalanceDuel.h"
#include "tools/balance/BalanceElements.h"
#include "tools/balance/BalanceReport.h"
#include "tools/balance/BalanceTool.h"

namespace {

// Gives a small run that differs between callers only in its output folder and number of workers,
// so that a difference in results can only come from the workers.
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
    // Only the first set of runs is checked for size and errors; the second is held to it by
    // comparing the CSV text below.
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
        // Thirteen commas make fourteen columns, in the header as in the rows.
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 13) << line;
        // Row 0 is the header. Row n must begin with "n," because the range starts at level 1;
        // comparing two characters is enough for one-digit levels.
        if (rows > 0) {
            EXPECT_EQ(line.substr(0, 2), std::to_string(rows) + ",");
        }
        ++rows;
    }
    EXPECT_EQ(rows, 3);  // header and one row per level

    std::string error;
    ASSERT_TRUE(WriteBalanceReport(shared, b, error)) << error;
    // file_size throws when the file is missing, so a report that was not written fails here too.
    for (const char* file : {"balance.md", "balance.csv", "balance.svg"})
        EXPECT_GT(std::filesystem::file_size(shared.outDir / file), 100u) << file;
}

TEST(BalanceToolTest, SummaryCountsStreaksFirstTriesAndRewards) {
    SeedRun run;
    run.seed = 1;
    // Each entry starts with level, try, won and seconds. The next two numbers are money, whose
    // difference is what the battle earned (40 - 10 = 30 at level 1), and the last two describe
    // the party, which is what growth between tries is judged by.
    run.battles = {
        {1, 1, true, 10.0f, 10, 40, 10, 1},  {2, 1, false, 20.0f, 40, 45, 20, 2},
        {2, 2, false, 30.0f, 45, 50, 20, 2}, {2, 3, true, 40.0f, 50, 90, 20, 2},
        {3, 1, false, 10.0f, 90, 95, 30, 2}, {3, 2, false, 10.0f, 95, 99, 60, 3},
    };
    // The range reaches level 4, which has no battle in the records, to show that a level nobody
    // played still gets a row.
    const std::vector<LevelRow> rows = SummariseLevels({run}, 1, 4);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].firstTryWins, 1);
    EXPECT_FLOAT_EQ(rows[0].meanMoneyEarned, 30.0f);
    // Level 2 was lost, lost and won: a streak of 2, a win rate of 1/3, no win at the first try,
    // and a mean of (20 + 30 + 40) / 3 = 30 seconds.
    EXPECT_EQ(rows[1].battles, 3);
    EXPECT_EQ(rows[1].longestLossStreak, 2);
    EXPECT_FLOAT_EQ(rows[1].WinRate(), 1.0f / 3.0f);
    EXPECT_EQ(rows[1].firstTryWins, 0);
    EXPECT_FLOAT_EQ(rows[1].meanSeconds, 30.0f);
    EXPECT_FLOAT_EQ(rows[1].longestSeconds, 40.0f);
    // The second and third tries at level 2 came with the same party; level 3's retry had grown.
    EXPECT_EQ(rows[1].retriesWithoutGrowth, 2);
    // Between the two tries at level 3 the party went from 30, 2 to 60, 3, so the retry counts as
    // growth; both tries were lost, so no seed passed.
    EXPECT_EQ(rows[2].retriesWithoutGrowth, 0);
    EXPECT_EQ(rows[2].seedsPassed, 0);
    EXPECT_EQ(rows[3].seedsReached, 0);
}

TEST(BalanceToolTest, ALevelNoRunReachedShowsADashNotANoughtPercent) {
    SeedRun run;
    run.seed = 1;
    run.battles = {{1, 1, true, 10.0f, 10, 40, 10, 1}};
    const std::vector<LevelRow> rows = SummariseLevels({run}, 1, 2);

    const std::string markdown = LevelsToMarkdown(rows);
    // Cuts from the row of level 2 to the end of the text, so the search for '%' doesn't see level
    // 1's percentages. Were the row absent, find would return npos and substr would throw.
    const std::string unplayed = markdown.substr(markdown.find("\n| 2 |"));
    EXPECT_EQ(unplayed.find('%'), std::string::npos) << unplayed;
    EXPECT_NE(unplayed.find("| 0 | 0 | 0 | \u2014 | \u2014 |"), std::string::npos) << unplayed;
    EXPECT_NE(markdown.find("| 1 | 1 | 1 | 1 | 100 % | 100 % |"), std::string::npos) << markdown;

    const std::string csv = LevelsToCsv(rows);
    // Counts are written as 0, but figures that need at least one battle are left as empty fields,
    // so a spreadsheet doesn't take them for measured zeros.
    EXPECT_NE(csv.find("\n2,0,0,0,0,,,,,,,,0,0\n"), std::string::npos) << csv;

    // No bar for it: only level 1's bar is drawn.
    const std::string svg = LevelsToSvg(rows);
    // Bars are recognised by their fill colour alone, so changing that colour in the drawing code
    // means changing it here as well.
    std::size_t bars = 0;
    for (std::size_t at = svg.find("fill=\"#3b8\""); at != std::string::npos;
         at = svg.find("fill=\"#3b8\"", at + 1))
        ++bars;
    EXPECT_EQ(bars, 1u);
}

TEST(BalanceToolTest, BadOptionsAreNamed) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // The first argument stands for the program name, as in argv. Messages are matched as a part
    // of the error text, so more words around them are allowed.
    for (const Case& c : std::vector<Case>{
             {{"t", "--levels", "3-1"}, "--levels wants A-B"},
             {{"t", "--seeds", "0"}, "--seeds wants a whole number"},
             {{"t", "--seeds", "9-3"}, "--seeds wants N or A-B"},
             {{"t", "--minutes", "0"}, "--minutes wants a whole number from 1"},
             {{"t", "--duels", "-1"}, "--duels wants a whole number from 0"},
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
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before CountListedLevels opens it. The level manager is placed in a child object and after
    // another component, so that looking only at top objects or first components would miss it.
    std::ofstream(dir / "scenes" / "main.json")
        << R"({"objects": [{"name": "A"}, {"name": "Flow", "children": [{"name": "LevelManager",
           "components": [{"type": "Other"}, {"type": "LevelManager", "Levels": [{}, {}, {}]}]}]}]})";
    std::string error;
    EXPECT_EQ(CountListedLevels(dir, error), 3) << error;

    // Replaces the scene with JSON that is cut off. The file can be read but gives no levels,
    // which has a different message from the unreadable folder below.
    std::ofstream(dir / "scenes" / "main.json") << R"({"objects": [)";
    EXPECT_EQ(CountListedLevels(dir, error), 0);
    EXPECT_NE(error.find("lists no levels"), std::string::npos) << error;

    EXPECT_EQ(CountListedLevels(dir / "missing", error), 0);
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

    // A lower bound, so adding levels to the real scene doesn't break the test.
    EXPECT_GE(CountListedLevels(RAGMERGE_CONTENT_DIR, error), 20) << error;
}

TEST(BalanceToolTest, SeedRangesAndMinutesPlayOnPastTheList) {
    const char* args[] = {"t", "--seeds", "17-20", "--minutes", "30", "--duels", "8"};
    BalanceOptions options;
    std::string error;
    // The 7 is the number of entries in args, program name included.
    ASSERT_TRUE(ParseBalanceOptions(7, args, options, error)) << error;
    // The range counts both ends: 17 to 20 is 4 seeds starting at 17. Thirty minutes become 30 *
    // 60 = 1800 game seconds, and giving --minutes also turns playOn on.
    EXPECT_EQ(options.firstSeed, 17);
    EXPECT_EQ(options.seeds, 4);
    EXPECT_TRUE(options.playOn);
    EXPECT_EQ(options.maxGameSeconds, 1800.0);
    EXPECT_EQ(options.duelSeeds, 8);
    EXPECT_EQ(options.commandLine, "t --seeds 17-20 --minutes 30 --duels 8");
}

// Losses, the longest battle (one still running when its run stopped included) and the worst
// streak of losses, which runs on across levels.
TEST(BalanceToolTest, OverallCountsLossesTheLongestBattleAndTheWorstStreak) {
    SeedRun a;
    a.seed = 4;
    a.battles = {{1, 1, true, 10.0f, 0, 0, 40, 1},  {2, 1, false, 20.0f, 0, 0, 40, 1},
                 {2, 2, true, 50.0f, 0, 0, 40, 1},  {3, 1, false, 10.0f, 0, 0, 90, 2},
                 {3, 2, false, 10.0f, 0, 0, 90, 2}, {3, 3, false, 10.0f, 0, 0, 90, 2}};
    // These fields are set by index after the list: entry 3 is the first try at level 3 and entry
    // 4 the second.
    a.battles[3].lostFighters = 1;
    a.battles[3].lostWorth = 40;
    a.battles[4].decidedByTime = true;
    SeedRun b;
    b.seed = 9;
    b.battles = {{1, 1, true, 95.0f, 0, 0, 40, 1}};
    // Run b stopped while a battle at level 2 had lasted 120 seconds. That battle has no entry in
    // the list, only these fields.
    b.stoppedInBattle = true;
    b.openBattleSeconds = 120.0f;
    b.levelReached = 2;
    const Overall o = SummariseRuns({a, b});
    // Seven is 6 + 1 finished battles; the open one is not counted here. It does count among those
    // over 90 seconds, which are the 95 second win and the open 120 seconds.
    EXPECT_EQ(o.battles, 7);
    EXPECT_EQ(o.lostFighters, 1);
    EXPECT_EQ(o.lostWorth, 40);
    EXPECT_EQ(o.battlesWithLosses, 1);
    EXPECT_EQ(o.decidedByTime, 1);
    EXPECT_EQ(o.battlesOver90, 2);
    EXPECT_FLOAT_EQ(o.longestSeconds, 120.0f);
    EXPECT_EQ(o.longestSeed, 9u);
    EXPECT_EQ(o.longestLevel, 2);
    EXPECT_TRUE(o.longestUnfinished);
    // The loss at level 2 is followed by a win, which ends that streak at 1; the three losses at
    // level 3 make the worst one.
    EXPECT_EQ(o.worstLossStreak, 3);
    EXPECT_EQ(o.streakSeed, 4u);
    EXPECT_EQ(o.streakLevel, 3);
}

// Elements come from the level files and the prefabs they name; a level brings what no earlier
// one had, timed by the median first start over the runs that reached it.
TEST(BalanceToolTest, NewElementsAreReadFromTheLevelsAndTheirGapsTimed) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / "balance-elements";
    // The temp directory can outlive a test run, so files left by an earlier one are removed
    // before the tree is written.
    std::filesystem::remove_all(dir);
    for (const char* sub : {"scenes", "levels", "prefabs/fighters", "prefabs/weapons",
                            "prefabs/props", "prefabs/arena"})
        std::filesystem::create_directories(dir / sub);
    std::ofstream(dir / "scenes/main.json") << R"({"objects": [{"components": [{"type":
        "LevelManager", "Levels": [{"LevelTemplate": "levels/a.json"}, {"LevelTemplate":
        "levels/b.json"}, {"LevelTemplate": "levels/c.json"}]}]}]})";
    std::ofstream(dir / "levels/a.json") << R"({"children": [{"prefab": "prefabs/arena/ring.json"},
        {"components": [{"type": "CharacterSpawner", "template": "prefabs/fighters/grunt.json"}]}]})";
    std::ofstream(dir / "levels/b.json") << R"({"children": [{"prefab": "prefabs/arena/ring.json"},
        {"components": [{"template": "prefabs/fighters/grunt.json"}]}]})";
    std::ofstream(dir / "levels/c.json") << R"({"children": [{"prefab": "prefabs/props/log.json"},
        {"components": [{"template": "prefabs/fighters/boss_ogre.json"}]}]})";
    // The club is named only inside the fighter's prefab, so finding it from a level file means
    // following prefabs within prefabs.
    std::ofstream(dir / "prefabs/fighters/grunt.json")
        << R"({"children": [{"prefab": "prefabs/weapons/club.json"}]})";
    std::ofstream(dir / "prefabs/fighters/boss_ogre.json")
        << R"({"prefab": "prefabs/fighters/grunt.json"})";
    std::ofstream(dir / "prefabs/props/log.json") << R"({"name": "Log"})";
    std::ofstream(dir / "prefabs/arena/ring.json") << R"({"name": "Ring"})";
    std::string error;
    const std::vector<LevelElements> levels = ReadLevelElements(dir, error);
    ASSERT_EQ(levels.size(), 3u) << error;
    EXPECT_EQ(levels[0].elements,
              (std::set<std::string>{"arena ring", "kind grunt", "weapon club"}));
    // The ogre is built on the grunt's prefab, so it brings the club with it, yet the grunt itself
    // is not listed as an element of level c.
    EXPECT_EQ(levels[2].elements,
              (std::set<std::string>{"prop log", "boss boss_ogre", "weapon club"}));

    SeedRun run;
    run.seed = 1;
    run.battles = {{1, 1, true, 10.0f, 0, 0, 40, 1},
                   {2, 1, true, 10.0f, 0, 0, 40, 1},
                   {3, 1, false, 10.0f, 0, 0, 40, 1},
                   {3, 2, true, 10.0f, 0, 0, 40, 1}};
    // Level 1 starts at 6 s, which is 0.1 minutes, and level 3 first starts at 300 s, which is 5
    // minutes. The retry at 400 s must not move that time.
    run.battles[0].startSeconds = 6.0;
    run.battles[1].startSeconds = 60.0;
    run.battles[2].startSeconds = 300.0;
    run.battles[3].startSeconds = 400.0;
    const std::vector<Introduction> intros = Introductions(levels, {run});
    ASSERT_EQ(intros.size(), 2u);  // level 2 brings nothing new
    EXPECT_EQ(intros[1].level, 3);
    EXPECT_DOUBLE_EQ(intros[1].minutes, 5.0);
    // The club is left out because level 1 already had it.
    EXPECT_EQ(intros[1].elements, (std::vector<std::string>{"boss boss_ogre", "prop log"}));
    // With a horizon of 20 minutes the stretch after level 3 is 20 - 5 = 15, longer than the 5 -
    // 0.1 = 4.9 between levels 1 and 3. An untilLevel of 0 means that no later introduction closes
    // the gap.
    const Gap gap = LargestGap(intros, 20.0);
    EXPECT_DOUBLE_EQ(gap.minutes, 15.0);  // from level 3 to the end of the horizon
    EXPECT_EQ(gap.afterLevel, 3);
    EXPECT_EQ(gap.untilLevel, 0);
    // With a horizon of 6 minutes only 1 is left after level 3, so the gap between the
    // introductions wins.
    EXPECT_DOUBLE_EQ(LargestGap(intros, 6.0).minutes, 4.9);  // levels 1 to 3
}

TEST(BalanceToolTest, DuelsAreSummedPerMergeStep) {
    const DuelPair ab{"a", "b"}, bc{"b", "c"};
    // Each entry gives pair, seed, whether the stronger side won, whether the clock decided,
    // seconds and error. The last one failed, so it must add to errors but not to duels, wins or
    // the mean.
    std::vector<DuelResult> results = {
        {ab, 1, true, false, 10.0f, ""},           {ab, 2, false, true, 60.0f, ""},
        {ab, 3, true, false, 20.0f, ""},           {bc, 1, true, false, 5.0f, ""},
        {bc, 2, false, false, 0.0f, "no verdict"},
    };
    const std::vector<DuelRow> rows = SummariseDuels(results);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].pair.strong, "b");
    EXPECT_EQ(rows[0].duels, 3);
    EXPECT_EQ(rows[0].strongWins, 2);
    EXPECT_EQ(rows[0].decidedByTime, 1);
    // (10 + 60 + 20) / 3 = 30.
    EXPECT_FLOAT_EQ(rows[0].meanSeconds, 30.0f);
    EXPECT_EQ(rows[1].duels, 1);
    EXPECT_EQ(rows[1].errors, 1);
    EXPECT_FLOAT_EQ(rows[1].WinRate(), 1.0f);
    DuelResult back;
    std::string error;
    // Sends one result through JSON and back, so the keys written and the keys read must agree.
    ASSERT_TRUE(DuelResultFromJson(DuelResultToJson(results[1]), back, error)) << error;
    EXPECT_EQ(back.pair.weak, "a");
    EXPECT_TRUE(back.decidedByTime);
    EXPECT_FLOAT_EQ(back.seconds, 60.0f);
}

// A real duel on the main scene's content: it is fought by the battle code to a verdict.
TEST(BalanceToolTest, ADuelIsFoughtToAVerdictOnARealLevel) {
    std::string error;
    const std::vector<DuelPair> pairs = ListDuelPairs(RAGMERGE_CONTENT_DIR, error);
    ASSERT_FALSE(pairs.empty()) << error;
    DuelSettings settings;
    settings.contentDir = RAGMERGE_CONTENT_DIR;
    // One odd and one even seed, so the stronger fighter is tried on both boards.
    for (std::uint32_t seed : {1u, 2u}) {
        const DuelResult r = PlayDuel(settings, pairs.front(), seed);
        EXPECT_EQ(r.error, "") << "seed " << seed;
        EXPECT_GT(r.seconds, 0.0f);
        EXPECT_LE(r.seconds, 75.0f) << "the battle clock ends every duel";
    }
}

}  // namespace
