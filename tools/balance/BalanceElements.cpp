/*
 * Works out which labelled elements each level brings by following prefab paths through the JSON
 * content. ReadLevelElements loads the main scene, searches it for the level list and hands each
 * entry's template to Collect, which walks from file to file and passes fighters on to WeaponsOf.
 * All of them read through one ContentFiles cache, so a prefab shared by several levels is parsed
 * once. Sets of visited files end the recursion when prefabs refer to each other.
 */
#include "tools/balance/BalanceElements.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

struct ContentFiles {
    std::filesystem::path dir;
    // Keyed by the path as written in the content, relative to dir. It has to be a container whose
    // entries stay put, like std::map: callers hold references from Get while recursion adds more
    // files.
    std::map<std::string, nlohmann::json> cache;

    const nlohmann::json& Get(const std::string& path) {
        auto it = cache.find(path);
        if (it != cache.end())
            return it->second;
        std::ifstream in(dir / path, std::ios::binary);
        nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
        // A missing file and one that fails to parse both end up as a cached null, in which
        // References finds nothing, so neither is read again.
        if (j.is_discarded())
            j = nlohmann::json();
        return cache.emplace(path, std::move(j)).first->second;
    }
};

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string Stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// Every content path of a prefab that a JSON value names, in document order.
void References(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_string()) {
        const std::string& s = node.get_ref<const std::string&>();
        if (StartsWith(s, "prefabs/") && s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0)
            out.push_back(s);
    } else if (node.is_object() || node.is_array()) {
        for (const auto& item : node) References(item, out);
    }
}

// The weapons a fighter prefab carries, through the prefabs it builds on.
void WeaponsOf(ContentFiles& files, const std::string& fighter, std::set<std::string>& out,
               std::set<std::string>& visited) {
    // Stops at a fighter already seen, so a chain of base prefabs that loops back still ends.
    if (!visited.insert(fighter).second)
        return;
    std::vector<std::string> refs;
    References(files.Get(fighter), refs);
    for (const std::string& ref : refs) {
        if (StartsWith(ref, "prefabs/weapons/"))
            out.insert("weapon " + Stem(ref));
        else if (StartsWith(ref, "prefabs/fighters/"))
            WeaponsOf(files, ref, out, visited);
    }
}

// Fighters named by a level (or a prefab placed in it) are the kinds it brings; props and arena
// pieces are looked into for what they bring themselves.
void Collect(ContentFiles& files, const std::string& file, std::set<std::string>& out,
             std::set<std::string>& visited) {
    if (!visited.insert(file).second)
        return;
    std::vector<std::string> refs;
    References(files.Get(file), refs);
    for (const std::string& ref : refs) {
        const std::string name = Stem(ref);
        if (StartsWith(ref, "prefabs/fighters/")) {
            // Gives "kind thrower_1" for prefabs/fighters/thrower_1.json and "boss boss_ogre" for
            // boss_ogre.json. Fighters it builds on add weapons through WeaponsOf, but no kind of
            // their own.
            out.insert((name.find("boss") != std::string::npos ? "boss " : "kind ") + name);
            std::set<std::string> seen;
            WeaponsOf(files, ref, out, seen);
        } else if (StartsWith(ref, "prefabs/weapons/")) {
            out.insert("weapon " + name);
        } else if (StartsWith(ref, "prefabs/props/")) {
            out.insert("prop " + name);
            Collect(files, ref, out, visited);
        } else if (StartsWith(ref, "prefabs/arena/") || StartsWith(ref, "prefabs/ground")) {
            out.insert("arena " + name);
            Collect(files, ref, out, visited);
        }
    }
}

}  // namespace

std::vector<LevelElements> ReadLevelElements(const std::filesystem::path& contentDir,
                                             std::string& error) {
    std::vector<LevelElements> levels;
    ContentFiles files{contentDir, {}};
    const nlohmann::json& scene = files.Get("scenes/main.json");
    const nlohmann::json* list = nullptr;
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& node) {
        // The first match wins; once list is set, the remaining calls return at once.
        if (list != nullptr)
            return;
        if (node.is_object()) {
            if (node.value("type", "") == "LevelManager" && node.contains("Levels") &&
                node["Levels"].is_array()) {
                list = &node["Levels"];
                return;
            }
            for (const auto& item : node) find(item);
        } else if (node.is_array()) {
            for (const auto& item : node) find(item);
        }
    };
    find(scene);
    if (list == nullptr) {
        error = (contentDir / "scenes/main.json").string() + " lists no levels";
        return levels;
    }
    // The list lives inside the cached scene, and Collect adds files to that same cache while this
    // loop runs.
    for (const auto& entry : *list) {
        LevelElements level;
        // Counts the levels already stored, so the first entry is level 1. An entry without a
        // template is still stored, with no elements, which keeps later numbers in step with the
        // list.
        level.level = static_cast<int>(levels.size()) + 1;
        const std::string path =
            entry.is_object() ? entry.value("LevelTemplate", std::string()) : std::string();
        std::set<std::string> visited;
        if (!path.empty())
            Collect(files, path, level.elements, visited);
        levels.push_back(std::move(level));
    }
    return levels;
}
