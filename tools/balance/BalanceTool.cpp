#include "tools/balance/BalanceTool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/balance/BalanceReport.h"

namespace {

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

SeedRunSettings SettingsFor(const BalanceOptions& options, std::uint32_t seed) {
    SeedRunSettings s;
    s.contentDir = options.contentDir;
    s.seed = seed;
    s.lastLevel = options.lastLevel;
    s.maxGameSeconds = options.maxGameSeconds;
    return s;
}

}  // namespace

std::string BalanceUsage(const char* program) {
    return std::string("usage: ") + program +
           " [--levels A-B] [--seeds N] [--workers K] [--max-seconds S] [--out DIR] [--content "
           "DIR] "
           "[--quiet]\n"
           "  Plays the scripted player from a fresh install once per seed (1..N) until level B "
           "is\n"
           "  won or S seconds of game time pass, and reports levels A..B as balance.md, "
           "balance.csv\n"
           "  and balance.svg in DIR (default balance-report). Defaults: --levels 1-L (L: the "
           "last\n"
           "  level of the main scene's list) --seeds 8\n"
           "  --max-seconds 3600, one worker per core.\n";
}

bool ParseBalanceOptions(int argc, const char* const* argv, BalanceOptions& options,
                         std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--levels") {
            if (!value(v))
                return false;
            const auto dash = v.find('-');
            int a = 0, b = 0;
            if (dash == std::string::npos || !ParseInt(v.substr(0, dash), a) ||
                !ParseInt(v.substr(dash + 1), b) || a < 1 || b < a || b > 1000) {
                error = "--levels wants A-B with 1 <= A <= B <= 1000, not '" + v + "'";
                return false;
            }
            options.firstLevel = a;
            options.lastLevel = b;
        } else if (arg == "--seeds" || arg == "--workers") {
            int n = 0;
            if (!value(v))
                return false;
            if (!ParseInt(v, n) || n < 1 || n > 10000) {
                error = arg + " wants a whole number from 1 to 10000, not '" + v + "'";
                return false;
            }
            (arg == "--seeds" ? options.seeds : options.workers) = n;
        } else if (arg == "--max-seconds") {
            int n = 0;
            if (!value(v))
                return false;
            if (!ParseInt(v, n) || n < 1 || n > 1'000'000) {
                error = "--max-seconds wants whole seconds from 1 to 1000000, not '" + v + "'";
                return false;
            }
            options.maxGameSeconds = n;
        } else if (arg == "--out") {
            if (!value(v))
                return false;
            options.outDir = v;
        } else if (arg == "--content") {
            if (!value(v))
                return false;
            options.contentDir = v;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

std::vector<SeedRun> PlaySeeds(const BalanceOptions& options) {
    std::filesystem::create_directories(options.outDir / "runs");
    const int workers = options.workers > 0
                            ? options.workers
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::map<pid_t, std::uint32_t> running;
    std::vector<SeedRun> runs(options.seeds);
    int done = 0;
    auto finishOne = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid <= 0)
            return;
        const std::uint32_t seed = running[pid];
        running.erase(pid);
        SeedRun& run = runs[seed - 1];
        run.seed = seed;
        std::string text, error;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            run.error = "worker for seed " + std::to_string(seed) + " ended abnormally";
        else if (!ReadFile(RunFile(options, seed), text) || !SeedRunFromJson(text, run, error))
            run.error = "cannot read the run of seed " + std::to_string(seed) + ": " + error;
        ++done;
        if (!options.quiet)
            std::cerr << "balance: seed " << seed << " reached level " << run.levelReached << " in "
                      << run.battles.size() << " battles, " << static_cast<int>(run.gameSeconds)
                      << " s of game time [" << done << "/" << options.seeds << "]"
                      << (run.error.empty() ? "" : " — " + run.error) << "\n";
    };
    for (int s = 1; s <= options.seeds; ++s) {
        while (static_cast<int>(running.size()) >= workers) finishOne();
        std::cout.flush();
        std::cerr.flush();
        const pid_t pid = fork();
        if (pid == 0) {
            const SeedRun run = PlaySeed(SettingsFor(options, static_cast<std::uint32_t>(s)));
            std::string error;
            const bool ok = WriteFile(RunFile(options, run.seed), SeedRunToJson(run), error);
            _exit(ok ? 0 : 3);
        }
        if (pid < 0) {
            runs[s - 1] = PlaySeed(SettingsFor(options, static_cast<std::uint32_t>(s)));
            ++done;
            continue;
        }
        running[pid] = static_cast<std::uint32_t>(s);
    }
    while (!running.empty()) finishOne();
    return runs;
}

bool WriteBalanceReport(const BalanceOptions& options, const std::vector<SeedRun>& runs,
                        std::string& error) {
    const std::vector<LevelRow> rows = SummariseLevels(runs, options.firstLevel, options.lastLevel);
    std::ostringstream md;
    md << "# Balance report\n\n"
       << "The scripted player from a fresh install, " << runs.size() << " seeds (1–" << runs.size()
       << "), levels " << options.firstLevel << "–" << options.lastLevel << ", at most "
       << static_cast<int>(options.maxGameSeconds) << " s of game time per seed.\n\n"
       << "![win rate and battle length per level](balance.svg)\n\n"
       << LevelsToMarkdown(rows) << "\n"
       << "| seed | level reached | battles | game time |\n|---:|---:|---:|---:|\n";
    for (const SeedRun& run : runs)
        md << "| " << run.seed << " | " << run.levelReached << " | " << run.battles.size() << " | "
           << static_cast<int>(run.gameSeconds) << " s |"
           << (run.error.empty() ? "" : " " + run.error) << "\n";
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
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // The level manager sits somewhere in the scene's object tree.
    int found = 0;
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
        return 2;
    }
    if (options.lastLevel == 0) {
        options.lastLevel = CountListedLevels(options.contentDir, error);
        if (options.lastLevel == 0) {
            std::cerr << "ragmerge-balance: " << error << "\n";
            return 2;
        }
    }
    const std::vector<SeedRun> runs = PlaySeeds(options);
    if (!WriteBalanceReport(options, runs, error)) {
        std::cerr << "ragmerge-balance: " << error << "\n";
        return 1;
    }
    std::cout << LevelsToMarkdown(SummariseLevels(runs, options.firstLevel, options.lastLevel));
    std::cout << "ragmerge-balance: report in " << (options.outDir / "balance.md").string() << "\n";
    for (const SeedRun& run : runs)
        if (!run.error.empty())
            return 1;
    return 0;
}
