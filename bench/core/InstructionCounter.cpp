#include "bench/core/InstructionCounter.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_HAVE_CALLGRIND 1
#else
#define BENCH_HAVE_CALLGRIND 0
#endif

namespace bench {

namespace {

// Callgrind writes each dump to "<out-file>.<n>"; the one of a given label carries it as its
// trigger. Read its summary and remove the file, which only this counter asked for
// (BENCH_KEEP_DUMPS=1 renames it to "kept.<label>" instead, for comparing functions).
std::uint64_t ReadDump(const std::string& label) {
    const std::string prefix = "callgrind.out.";
    const std::string trigger = "desc: Trigger: Client Request: " + label;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        std::ifstream in(entry.path());
        std::string line;
        bool ours = false;
        std::uint64_t summary = 0;
        while (std::getline(in, line)) {
            if (line == trigger)
                ours = true;
            if (line.rfind("summary:", 0) == 0) {
                summary = std::stoull(line.substr(8));
                break;
            }
            if (line.rfind("fn=", 0) == 0)
                break;  // past the header
        }
        if (!ours)
            continue;
        in.close();
        if (std::getenv("BENCH_KEEP_DUMPS") != nullptr)
            std::filesystem::rename(entry.path(), "kept." + label, ec);
        else
            std::filesystem::remove(entry.path(), ec);
        return summary;
    }
    return 0;
}

}  // namespace

bool InstructionsAvailable() {
#if BENCH_HAVE_CALLGRIND
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

std::uint64_t CountInstructions(const std::function<void()>& work) {
#if BENCH_HAVE_CALLGRIND
    if (InstructionsAvailable()) {
        static int serial = 0;
        const std::string label =
            "bench-count-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
        CALLGRIND_ZERO_STATS;
        work();
        CALLGRIND_DUMP_STATS_AT(label.c_str());
        return ReadDump(label);
    }
#endif
    work();
    return 0;
}

}  // namespace bench
