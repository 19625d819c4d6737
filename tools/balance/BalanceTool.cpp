/*
 * Reads the command line, plays the requested seeds and duels in worker processes, and writes the
 * results as a Markdown, CSV and SVG report. RunBalanceTool sets the order: options, the level
 * count when none was given, seeds, duels, report, and a summary on standard output. A worker
 * hands its result over as a JSON file in the output folder's runs directory; the parent reads it
 * back into the slot of that job, so the order of results does not depend on which worker ends
 * first. PlaySeeds also creates the folder the report goes into.
 */
#include "tools/balance/BalanceTool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/balance/BalanceElements.h"
#include "tools/balance/BalanceReport.h"

namespace {

// Accepts the text when all of it is one number in int range: 12 passes, while 12x, an empty text
// and a leading space or plus sign do not. value may already be changed when this returns false,
// as with 12x, so callers parse into locals first.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

bool ReadFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool WriteFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered, so the stream is checked after it; a file that
    // could not be opened ends in the same message.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::filesystem::path RunFile(const BalanceOptions& options, std::uint32_t seed) {
    return options.outDir / "runs" / ("seed-" + std::to_string(seed) + ".json");
}

// pair is the index in the list of duel pairs. With the seed it gives each job a name of its own,
// such as duel-2-5.json, so workers running at once do not write over one another.
std::filesystem::path DuelFile(const BalanceOptions& options, std::size_t pair,
                               std::uint32_t seed) {
    return options.outDir / "runs" /
           ("duel-" + std::to_string(pair) + "-" + std::to_string(seed) + ".json");
}

SeedRunSettings SettingsFor(const BalanceOptions& options, std::uint32_t seed) {
    SeedRunSettings s;
    s.contentDir = options.contentDir;
    s.seed = seed;
    s.lastLevel = options.playOn ? 0 : options.lastLevel;
    s.maxGameSeconds = options.maxGameSeconds;
    return s;
}

int WorkerCount(const BalanceOptions& options) {
    // hardware_concurrency may answer 0 when the number is unknown, so at least one worker is
    // used; ForEachInWorkers needs a count above 0 to get past its waiting loop.
    return options.workers > 0
               ? options.workers
               : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Runs job i of [0, count) in a worker process of its own, `workers` at a time: the worker
// writes what work(i) answers to file(i) and exits; done(i, ok) follows in the parent once it
// has ended, ok false when it ended abnormally. Without processes the jobs run here.
void ForEachInWorkers(int count, int workers, const std::function<std::string(int)>& work,
                      const std::function<std::filesystem::path(int)>& file,
                      const std::function<void(int, bool)>& done) {
    // Maps each child process to its job, because wait reports whichever child ends first and done
    // must name the job.
    std::map<pid_t, int> running;
    auto finishOne = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid <= 0)
            return;
        const int job = running[pid];
        running.erase(pid);
        // A worker counts as ok when it exited by itself with status 0; a crash and the status 3
        // of a failed write both give false.
        done(job, WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    for (int i = 0; i < count; ++i) {
        while (static_cast<int>(running.size()) >= workers) finishOne();
        // fork copies any text still in the stream buffers, and a flush in the child would then
        // print it a second time.
        std::cout.flush();
        std::cerr.flush();
        const pid_t pid = fork();
        if (pid == 0) {
            std::string error;
            const bool ok = WriteFile(file(i), work(i), error);
            // _exit leaves without running the exit handlers and static destructors the child
            // inherited. It also keeps the child from going on in this loop and starting jobs of
            // its own.
            _exit(ok ? 0 : 3);
        }
        // When no process can be made, the job runs in the parent and done follows at once. The
        // result still goes through the file, so done reads it in the same way as a worker's.
        if (pid < 0) {
            std::string error;
            done(i, WriteFile(file(i), work(i), error));
            continue;
        }
        running[pid] = i;
    }
    while (!running.empty()) finishOne();
}

}  // namespace

std::string BalanceUsage(const char* program) {
    return std::string("usage: ") + program +
           " [--levels A-B] [--seeds N|A-B] [--minutes M] [--max-seconds S] [--duels N]\n"
           "       [--duel-level L] [--workers K] [--out DIR] [--content DIR] [--quiet]\n"
           "  Plays the scripted player from a fresh install once per seed (1..N, or A..B)\n"
           "  until level B is won or S seconds of game time pass (with --minutes: plays on past\n"
           "  the level list for M minutes, as a player would), fights N seeded duels of every\n"
           "  merge step (one merged fighter against the two it is made of, on level L), and\n"
           "  reports levels A..B as balance.md, balance.csv and balance.svg in DIR (default\n"
           "  balance-report). Defaults: --levels 1-L (L: the last level of the main scene's\n"
           "  list, or the last one reached with --minutes) --seeds 8 --max-seconds 3600\n"
           "  --duels 0 --duel-level 4, one worker per core.\n";
}

namespace {

// Splits at the first dash, so 3-7 gives 3 and 7. A missing side, as in -7 or 3-, fails in
// ParseInt, by which time a may have been set. Whether a is below b is left to the callers.
bool ParseRange(const std::string& v, int& a, int& b) {
    const auto dash = v.find('-');
    return dash != std::string::npos && ParseInt(v.substr(0, dash), a) &&
           ParseInt(v.substr(dash + 1), b);
}

bool ParseLevels(const std::string& v, BalanceOptions& options, std::string& error) {
    int a = 0, b = 0;
    // options is written after these checks, so a refused value leaves it alone. They also keep
    // lastLevel from becoming 0, which RunBalanceTool takes to mean that no levels were given.
    if (!ParseRange(v, a, b) || a < 1 || b < a || b > 1000) {
        error = "--levels wants A-B with 1 <= A <= B <= 1000, not '" + v + "'";
        return false;
    }
    options.firstLevel = a;
    options.lastLevel = b;
    return true;
}

bool ParseSeeds(const std::string& v, BalanceOptions& options, std::string& error) {
    int a = 0, b = 0;
    if (v.find('-') != std::string::npos) {
        // b - a is one less than the number of seeds: 1-10000 gives 9999 and passes, 1-10001 gives
        // 10000 and is refused. The earlier tests leave 1 <= a <= b, so the subtraction cannot
        // overflow.
        if (!ParseRange(v, a, b) || a < 1 || b < a || b - a >= 10000) {
            error =
                "--seeds wants N or A-B with 1 <= A <= B and at most 10000 seeds, not '" + v + "'";
            return false;
        }
        options.firstSeed = a;
        options.seeds = b - a + 1;
        return true;
    }
    if (!ParseInt(v, a) || a < 1 || a > 10000) {
        error = "--seeds wants a whole number from 1 to 10000 or a range A-B, not '" + v + "'";
        return false;
    }
    options.firstSeed = 1;
    options.seeds = a;
    return true;
}

// --workers, --duels, --duel-level and --minutes: whole numbers in a range of their own.
bool ParseCount(const std::string& arg, const std::string& v, BalanceOptions& options,
                std::string& error) {
    // 0 is a valid number of duels and means none; the other options need at least 1.
    const int lowest = arg == "--duels" ? 0 : 1;
    const int highest = arg == "--minutes" ? 1000 : 10000;
    int n = 0;
    if (!ParseInt(v, n) || n < lowest || n > highest) {
        error = arg + " wants a whole number from " + std::to_string(lowest) + " to " +
                std::to_string(highest) + ", not '" + v + "'";
        return false;
    }
    if (arg == "--workers") {
        options.workers = n;
    } else if (arg == "--duels") {
        options.duelSeeds = n;
    } else if (arg == "--duel-level") {
        options.duelLevel = n;
    } else {
        // --minutes is the option left over here. A value of 30 gives a limit of 1800 seconds and
        // also sets playOn, which switches off the stop at the last level.
        options.maxGameSeconds = 60.0 * n;
        options.playOn = true;
    }
    return true;
}

bool ParseMaxSeconds(const std::string& v, BalanceOptions& options, std::string& error) {
    int n = 0;
    if (!ParseInt(v, n) || n < 1 || n > 1'000'000) {
        error = "--max-seconds wants whole seconds from 1 to 1000000, not '" + v + "'";
        return false;
    }
    options.maxGameSeconds = n;
    return true;
}

// One option with its value, `v` holding the value already taken from the command line.
bool ParseValueOption(const std::string& arg, const std::string& v, BalanceOptions& options,
                      std::string& error) {
    if (arg == "--levels")
        return ParseLevels(v, options, error);
    if (arg == "--seeds")
        return ParseSeeds(v, options, error);
    if (arg == "--workers" || arg == "--duels" || arg == "--duel-level" || arg == "--minutes")
        return ParseCount(arg, v, options, error);
    if (arg == "--max-seconds")
        return ParseMaxSeconds(v, options, error);
    // What remains is --out or --content, because ParseBalanceOptions lets through just the names
    // TakesValue knows. A name added there needs a branch here too, or its value would end up as
    // the content folder.
    if (arg == "--out")
        options.outDir = v;
    else
        options.contentDir = v;
    return true;
}

bool TakesValue(const std::string& arg) {
    for (const char* name : {"--levels", "--seeds", "--workers", "--duels", "--duel-level",
                             "--minutes", "--max-seconds", "--out", "--content"})
        if (arg == name)
            return true;
    return false;
}

}  // namespace

bool ParseBalanceOptions(int argc, const char* const* argv, BalanceOptions& options,
                         std::string& error) {
    options.commandLine.clear();
    for (int i = 0; i < argc; ++i) {
        if (i > 0)
            options.commandLine += ' ';
        options.commandLine += argv[i];
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (!TakesValue(arg)) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        // The increment consumes the value, so it is not read as an option on the next turn.
        // Options apply from left to right: a repeated one overwrites the earlier value, and those
        // before a bad one stay applied when this returns false.
        if (!ParseValueOption(arg, argv[++i], options, error))
            return false;
    }
    return true;
}

std::vector<SeedRun> PlaySeeds(const BalanceOptions& options) {
    // Must come before the workers start, because WriteFile does not create folders.
    std::filesystem::create_directories(options.outDir / "runs");
    // Sized in advance so that each job has its own slot: workers may end in any order, yet
    // runs[i] belongs to seed firstSeed + i.
    std::vector<SeedRun> runs(static_cast<std::size_t>(options.seeds));
    auto seedOf = [&](int i) { return static_cast<std::uint32_t>(options.firstSeed + i); };
    int finished = 0;
    ForEachInWorkers(
        options.seeds, WorkerCount(options),
        [&](int i) { return SeedRunToJson(PlaySeed(SettingsFor(options, seedOf(i)))); },
        [&](int i) { return RunFile(options, seedOf(i)); },
        [&](int i, bool ok) {
            // This part runs in the parent. The seed is set before reading, so a run whose worker
            // failed still names it in the report. An error that PlaySeed itself noted comes back
            // through the JSON and is kept.
            const std::uint32_t seed = seedOf(i);
            SeedRun& run = runs[static_cast<std::size_t>(i)];
            run.seed = seed;
            std::string text, error;
            if (!ok)
                run.error = "worker for seed " + std::to_string(seed) + " ended abnormally";
            else if (!ReadFile(RunFile(options, seed), text) || !SeedRunFromJson(text, run, error))
                run.error = "cannot read the run of seed " + std::to_string(seed) + ": " + error;
            ++finished;
            if (!options.quiet)
                std::cerr << "balance: seed " << seed << " reached level " << run.levelReached
                          << " in " << run.battles.size() << " battles, "
                          << static_cast<int>(run.gameSeconds) << " s of game time [" << finished
                          << "/" << options.seeds << "]"
                          << (run.error.empty() ? "" : " — " + run.error) << "\n";
        });
    return runs;
}

std::vector<DuelResult> PlayDuels(const BalanceOptions& options, std::string& error) {
    std::vector<DuelResult> results;
    // Asking for no duels is not an error: the list is empty and error is left alone.
    // RunBalanceTool tells this from a failure by looking at duelSeeds.
    if (options.duelSeeds <= 0)
        return results;
    const std::vector<DuelPair> pairs = ListDuelPairs(options.contentDir, error);
    if (pairs.empty()) {
        if (error.empty())
            error = "the configuration has no merge recipes to duel";
        return results;
    }
    std::filesystem::create_directories(options.outDir / "runs");
    const int perPair = options.duelSeeds;
    const int count = static_cast<int>(pairs.size()) * perPair;
    results.resize(static_cast<std::size_t>(count));
    DuelSettings settings;
    settings.contentDir = options.contentDir;
    settings.level = options.duelLevel;
    // Jobs are numbered pair by pair. With 3 duels per pair and firstSeed 1, job 7 is pair 7 / 3 =
    // 2 with seed 1 + 7 % 3 = 2. Every pair is fought with the same seeds.
    auto pairOf = [&](int i) { return static_cast<std::size_t>(i / perPair); };
    auto seedOf = [&](int i) {
        return static_cast<std::uint32_t>(options.firstSeed + i % perPair);
    };
    int finished = 0;
    ForEachInWorkers(
        count, WorkerCount(options),
        [&](int i) { return DuelResultToJson(PlayDuel(settings, pairs[pairOf(i)], seedOf(i))); },
        [&](int i) { return DuelFile(options, pairOf(i), seedOf(i)); },
        [&](int i, bool ok) {
            DuelResult& r = results[static_cast<std::size_t>(i)];
            r.pair = pairs[pairOf(i)];
            r.seed = seedOf(i);
            std::string text, problem;
            if (!ok)
                r.error = "worker ended abnormally";
            else if (!ReadFile(DuelFile(options, pairOf(i), seedOf(i)), text) ||
                     !DuelResultFromJson(text, r, problem))
                r.error = "cannot read the duel: " + problem;
            if (!options.quiet && ++finished % perPair == 0)
                std::cerr << "balance: duels " << finished << "/" << count << "\n";
        });
    return results;
}

bool WriteBalanceReport(const BalanceOptions& options, const std::vector<SeedRun>& runs,
                        std::string& error) {
    return WriteBalanceReport(options, runs, {}, error);
}

namespace {

// The elements' gaps are counted up to the end of the first hour of play, or of the runs.
double Horizon(const BalanceOptions& options, const Overall& overall) {
    // With playOn, a limit of 90 minutes gives min(60, 90) = 60 and one of 30 gives 30. Otherwise
    // the runs may end early at the last level, so their median length is taken.
    return options.playOn ? std::min(60.0, options.maxGameSeconds / 60.0)
                          : overall.medianRunMinutes;
}

std::string OverallSection(const BalanceOptions& options, const std::vector<SeedRun>& runs,
                           const std::vector<Introduction>& intros) {
    const Overall overall = SummariseRuns(runs);
    const double horizon = Horizon(options, overall);
    return OverallToMarkdown(overall, LargestGap(intros, horizon), horizon);
}

}  // namespace

bool WriteBalanceReport(const BalanceOptions& options, const std::vector<SeedRun>& runs,
                        const std::vector<DuelResult>& duels, std::string& error) {
    const std::vector<LevelRow> rows = SummariseLevels(runs, options.firstLevel, options.lastLevel);
    std::string elementsError;
    // A failure here does not stop the report: the message takes the place of the table of new
    // elements further down.
    const std::vector<Introduction> intros =
        Introductions(ReadLevelElements(options.contentDir, elementsError), runs);
    const std::uint32_t lastSeed =
        static_cast<std::uint32_t>(options.firstSeed) + static_cast<std::uint32_t>(runs.size()) - 1;
    std::ostringstream md;
    md << "# Balance report\n\n";
    if (!options.commandLine.empty())
        md << "Made with `" << options.commandLine << "`.\n\n";
    md << "The scripted player from a fresh install, " << runs.size() << " seeds ("
       << options.firstSeed << "–" << lastSeed << "), levels " << options.firstLevel << "–"
       << options.lastLevel << ", at most " << static_cast<int>(options.maxGameSeconds)
       << " s of game time per seed"
       << (options.playOn ? ", playing on past the level list as a player would" : "")
       << ".\n\n## Overall\n\n"
       << OverallSection(options, runs, intros)
       << "\n## Merges: one merged fighter against the two it is made of\n\n";
    if (duels.empty())
        md << "No duels were fought (`--duels 0`).\n";
    else
        md << options.duelSeeds << " seeded duels per step on level " << options.duelLevel
           << "; odd seeds put the merged fighter on the player's board, even seeds on the "
              "enemy's.\n\n"
           << DuelsToMarkdown(SummariseDuels(duels));
    md << "\n## New elements\n\nA level brings something new when it has a fighter kind, "
          "weapon, prop, arena piece or boss no earlier level of the list had.\n\n"
       << (elementsError.empty() ? IntroductionsToMarkdown(intros) : elementsError + "\n")
       << "\n## Per level\n\n"
       << "![win rate and battle length per level](balance.svg)\n\n"
       << LevelsToMarkdown(rows) << "\n## Seeds\n\n"
       << "| seed | level reached | battles | game time |\n|---:|---:|---:|---:|\n";
    for (const SeedRun& run : runs)
        md << "| " << run.seed << " | " << run.levelReached << " | " << run.battles.size() << " | "
           << static_cast<int>(run.gameSeconds) << " s |"
           << (run.error.empty() ? "" : " " + run.error) << "\n";
    // The first file that cannot be written ends the chain, and error names it. The Markdown shows
    // balance.svg by a relative name, so the two must stay in one folder, which has to exist
    // already.
    return WriteFile(options.outDir / "balance.md", md.str(), error) &&
           WriteFile(options.outDir / "balance.csv", LevelsToCsv(rows), error) &&
           WriteFile(options.outDir / "balance.svg", LevelsToSvg(rows), error);
}

int CountListedLevels(const std::filesystem::path& contentDir, std::string& error) {
    const std::filesystem::path scene = contentDir / "scenes" / "main.json";
    std::string text;
    if (!ReadFile(scene, text)) {
        error = "cannot read " + scene.string();
        return 0;
    }
    // Broken text gives a discarded value instead of an exception; it is not searched and ends in
    // the message that no levels are listed.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // The level manager sits somewhere in the scene's object tree.
    int found = 0;
    // A lambda cannot name itself, so it is handed to itself as self. The walk goes depth first,
    // and found doubles as the stop sign: once a list with entries is seen, further calls return
    // at once. An empty list leaves found at 0, so the other branches are still searched.
    auto search = [&](const nlohmann::json& node, auto&& self) -> void {
        if (found > 0)
            return;
        if (node.is_object()) {
            if (node.value("type", "") == "LevelManager" && node.contains("Levels") &&
                node["Levels"].is_array()) {
                found = static_cast<int>(node["Levels"].size());
                return;
            }
            for (const auto& item : node.items()) self(item.value(), self);
        } else if (node.is_array()) {
            for (const auto& item : node) self(item, self);
        }
    };
    if (!j.is_discarded())
        search(j, search);
    if (found == 0)
        error = scene.string() + " lists no levels";
    return found;
}

int RunBalanceTool(int argc, const char* const* argv) {
    BalanceOptions options;
    options.contentDir = RAGMERGE_CONTENT_DIR;
    std::string error;
    if (!ParseBalanceOptions(argc, argv, options, error)) {
        std::cerr << "ragmerge-balance: " << error << "\n" << BalanceUsage(argv[0]);
        // Status 2 means that nothing was played, because of bad options or a level list that
        // could not be read; 1 means trouble during or after the runs.
        return 2;
    }
    // Noted now, because the next step overwrites the 0 that marks the levels as not given.
    const bool levelsGiven = options.lastLevel != 0;
    if (!levelsGiven) {
        options.lastLevel = CountListedLevels(options.contentDir, error);
        if (options.lastLevel == 0) {
            std::cerr << "ragmerge-balance: " << error << "\n";
            return 2;
        }
    }
    const std::vector<SeedRun> runs = PlaySeeds(options);
    // Played on past the list: the report covers every level reached.
    if (options.playOn && !levelsGiven)
        for (const SeedRun& run : runs)
            for (const BattleRecord& b : run.battles)
                options.lastLevel = std::max(options.lastLevel, b.level);
    const std::vector<DuelResult> duels = PlayDuels(options, error);
    // When duels were asked for, PlayDuels gives an empty list if it has no pairs to fight; a
    // single failed duel keeps its place in the list with an error.
    if (options.duelSeeds > 0 && duels.empty()) {
        std::cerr << "ragmerge-balance: " << error << "\n";
        return 1;
    }
    if (!WriteBalanceReport(options, runs, duels, error)) {
        std::cerr << "ragmerge-balance: " << error << "\n";
        return 1;
    }
    std::string elementsError;
    std::cout << OverallSection(
        options, runs, Introductions(ReadLevelElements(options.contentDir, elementsError), runs));
    if (!duels.empty())
        std::cout << "\n" << DuelsToMarkdown(SummariseDuels(duels));
    std::cout << "ragmerge-balance: report in " << (options.outDir / "balance.md").string() << "\n";
    // Seeds with errors are looked at last, so the report and the summary come out even when the
    // exit status is 1.
    for (const SeedRun& run : runs)
        if (!run.error.empty())
            return 1;
    return 0;
}
