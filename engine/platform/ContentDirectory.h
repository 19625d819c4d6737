#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where the content folder is looked for, relative to the running executable's folder: first the
// installed data folder, then `content/` beside each folder above (a build tree inside the
// source tree). Nothing is fixed at configure time, so a moved checkout or install still runs.
struct ContentSearch {
    std::optional<std::filesystem::path> found;
    std::vector<std::filesystem::path> tried;  // in order, for the message when nothing is found
};

// `installedRelative` is the installed content folder relative to the executable's folder,
// e.g. "../share/ragmerge/content". A folder counts when it holds scenes/main.json.
ContentSearch FindContentDirectory(const std::filesystem::path& executable,
                                   const std::filesystem::path& installedRelative);

// The running program's own path (from /proc/self/exe), else `argv0` made absolute.
std::filesystem::path CurrentExecutable(const char* argv0);

}  // namespace engine
