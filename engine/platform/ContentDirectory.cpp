/*
 * Finds the game's content folder by testing candidates in order and stopping at the first that
 * holds the main scene file. The result lists the paths tried, including the successful one.
 */
#include "engine/platform/ContentDirectory.h"

#include <system_error>

namespace engine {
namespace {

// Build trees sit a few folders below the source tree (build/release/ragmerge).
constexpr int kLevelsUp = 4;

// The error_code overload makes an unreadable folder count as not holding content instead of
// throwing.
bool HoldsContent(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "scenes" / "main.json", ec);
}

}  // namespace

ContentSearch FindContentDirectory(const std::filesystem::path& executable,
                                   const std::filesystem::path& installedRelative) {
    ContentSearch search;
    const std::filesystem::path folder = executable.parent_path();
    auto consider = [&search](const std::filesystem::path& candidate) {
        if (search.found)
            return;
        // Normalizing is purely textual: /opt/bin/../share becomes /opt/share.
        std::filesystem::path clean = candidate.lexically_normal();
        search.tried.push_back(clean);
        if (HoldsContent(clean))
            search.found = clean;
    };
    if (!installedRelative.empty())
        consider(folder / installedRelative);
    std::filesystem::path up = folder;
    // From /src/build/release this tries content there, then in /src/build, then in /src.
    for (int level = 0; level <= kLevelsUp && !search.found; ++level) {
        consider(up / "content");
        // The root is its own parent, so climbing must stop there.
        if (!up.has_parent_path() || up.parent_path() == up)
            break;
        up = up.parent_path();
    }
    return search;
}

std::filesystem::path CurrentExecutable(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty())
        return self;
    if (argv0 == nullptr || argv0[0] == '\0')
        return {};
    return std::filesystem::absolute(argv0, ec);
}

}  // namespace engine
