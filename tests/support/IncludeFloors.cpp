#include "support/IncludeFloors.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace floors {

const std::vector<std::vector<std::string>>& SourceFloors() {
    static const std::vector<std::vector<std::string>> floors = {
        {"engine/math"},
        {"engine/tween"},
        {"engine/core"},
        {"engine/physics", "engine/camera", "engine/ui", "engine/platform"},
        {"engine/audio", "engine/input"},
        {"engine/render", "engine/replay"},
        {"engine/record"},
        {"game/core"},
        {"game/phases/camera"},
        {"game/phases/main"},
        {"game/combat"},
        {"game/weapons"},
        {"game/characters"},
        {"game/battlefield"},
        {"game/effects"},
        {"game/flow"},
        {"game/ui"},
        {"game/sound"},
        {"game/props"},
        {"game/tools"},
        {"app"},
    };
    return floors;
}

namespace {

struct Folder {
    std::string name;
    int floor = -1;
};

Folder FolderOf(const std::string& path, const std::vector<std::vector<std::string>>& floors) {
    Folder best;
    for (int f = 0; f < static_cast<int>(floors.size()); ++f)
        for (const std::string& prefix : floors[f]) {
            const bool inside = path.size() > prefix.size() &&
                                path.compare(0, prefix.size(), prefix) == 0 &&
                                path[prefix.size()] == '/';
            if (inside && prefix.size() > best.name.size())
                best = {prefix, f};
        }
    return best;
}

}  // namespace

std::vector<std::string> Violations(const std::vector<SourceFile>& files,
                                    const std::vector<std::vector<std::string>>& floors) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> out;
    for (const SourceFile& file : files) {
        const Folder from = FolderOf(file.path, floors);
        if (from.floor < 0)
            continue;
        std::istringstream lines(file.text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const std::string target = m[1];
            const Folder to = FolderOf(target, floors);
            if (to.floor < 0 || to.name == from.name || to.floor < from.floor)
                continue;
            std::ostringstream msg;
            msg << file.path << ':' << number << ": includes " << target << " (" << from.name
                << " is on floor " << from.floor << ", " << to.name << " on floor " << to.floor
                << ")";
            out.push_back(msg.str());
        }
    }
    return out;
}

std::vector<SourceFile> ReadSources(const std::filesystem::path& root) {
    std::vector<SourceFile> files;
    for (const char* top : {"engine", "game", "app"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            std::ifstream in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            files.push_back({entry.path().lexically_relative(root).generic_string(), text.str()});
        }
    }
    return files;
}

}  // namespace floors
