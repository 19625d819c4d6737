/*
 * Checks that source folders include only downwards. SourceFloors holds the table, ReadSources
 * loads the tree into memory, and Violations matches each include line against the table and
 * returns one message per breach. Violations works only on the files and table passed in, so it
 * can be run on made-up sources as well as on the real tree. Both the including file and the
 * included path go through FolderOf, so they must be written relative to the repository root with
 * forward slashes.
 */
#include "support/IncludeFloors.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace floors {

const std::vector<std::vector<std::string>>& SourceFloors() {
    // The position in this list is the floor number, counted from 0: engine/math is 0 and
    // engine/core is 2. Inserting a row shifts the number of every floor after it, which also
    // changes the numbers in the messages.
    static const std::vector<std::vector<std::string>> floors = {
        {"engine/math"},
        {"engine/tween"},
        {"engine/core"},
        {"engine/physics", "engine/camera", "engine/ui", "engine/platform"},
        {"engine/audio", "engine/input"},
        {"engine/render", "engine/replay"},
        {"engine/record"},
        {"engine/web"},
        // Folders side by side on one floor do not include each other.
        {"game/core", "game/settings", "game/controls", "game/combat", "game/phases/camera"},
        {"game/phases/main", "game/soundbank", "game/weapons"},
        {"game/characters"},
        {"game/battlefield", "game/props"},
        {"game/effects", "game/flow", "game/sound"},
        {"game/ui"},
        {"game/tools"},
        {"app"},
    };
    return floors;
}

namespace {

struct Folder {
    std::string name;
    // Stays -1 when no listed folder holds the path; Violations tests for that before it compares
    // floors.
    int floor = -1;
};

Folder FolderOf(const std::string& path, const std::vector<std::vector<std::string>>& floors) {
    Folder best;
    for (int f = 0; f < static_cast<int>(floors.size()); ++f)
        for (const std::string& prefix : floors[f]) {
            // The slash after the prefix is required, so "game/core" claims "game/core/A.h" but
            // not "game/corex/A.h".
            const bool inside = path.size() > prefix.size() &&
                                path.compare(0, prefix.size(), prefix) == 0 &&
                                path[prefix.size()] == '/';
            // An empty name has length 0, so the first match is taken, and after that only a
            // longer prefix replaces it. The order of rows therefore doesn't matter when one
            // listed folder lies inside another.
            if (inside && prefix.size() > best.name.size())
                best = {prefix, f};
        }
    return best;
}

std::string TopOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

// The top folders the table speaks for ("engine", "game", "app"): every file under them must
// stand in a listed folder, and every include that names one is checked.
bool UnderListedTop(const std::string& path, const std::vector<std::vector<std::string>>& floors) {
    // A name without a slash, such as <vector>, has no folder, and TopOf would return the whole
    // name as if it were one.
    if (path.find('/') == std::string::npos)
        return false;
    const std::string top = TopOf(path);
    for (const auto& floor : floors)
        for (const std::string& folder : floor)
            if (TopOf(folder) == top)
                return true;
    return false;
}

std::string FolderPart(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

}  // namespace

std::vector<std::string> Violations(const std::vector<SourceFile>& files,
                                    const std::vector<std::vector<std::string>>& floors) {
    // Both forms: a project header may be named in angle brackets too.
    static const std::regex include(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
    std::vector<std::string> out;
    for (const SourceFile& file : files) {
        const Folder from = FolderOf(file.path, floors);
        if (from.floor < 0) {
            if (UnderListedTop(file.path, floors))
                out.push_back(file.path + ": folder " + FolderPart(file.path) +
                              " is not in the floor table");
            // A file outside the listed folders has no floor to compare with, so its includes are
            // not examined.
            continue;
        }
        std::istringstream lines(file.text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            // The pattern has one group per form and only one of them matches: group 1 for quotes,
            // group 2 for angle brackets.
            const std::string target = m[1].matched ? m[1].str() : m[2].str();
            const Folder to = FolderOf(target, floors);
            std::ostringstream msg;
            msg << file.path << ':' << number << ": includes " << target;
            if (to.floor < 0) {
                // Library headers such as <glm/vec2.hpp> end here silently, because no listed
                // folder starts with their top folder.
                if (!UnderListedTop(target, floors))
                    continue;
                msg << " (folder " << FolderPart(target) << " is not in the floor table)";
                out.push_back(msg.str());
                continue;
            }
            // The name is compared as well as the floor, since neighbours share a number:
            // engine/ui may include its own headers, but including engine/camera is reported
            // although both are on floor 3.
            if (to.name == from.name || to.floor < from.floor)
                continue;
            msg << " (" << from.name << " is on floor " << from.floor << ", " << to.name
                << " on floor " << to.floor << ")";
            out.push_back(msg.str());
        }
    }
    return out;
}

std::vector<SourceFile> ReadSources(const std::filesystem::path& root) {
    std::vector<SourceFile> files;
    for (const char* top : {"engine", "game", "app"}) {
        // The iterator throws if one of the three folders is missing, so a wrong root fails loudly
        // instead of giving an empty list. The order of entries is unspecified, and so is the
        // order of the files returned.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            std::ifstream in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            // Relative and '/' separated on every platform, as the prefix comparison in FolderOf
            // needs.
            files.push_back({entry.path().lexically_relative(root).generic_string(), text.str()});
        }
    }
    return files;
}

}  // namespace floors
