// Checks a data directory left by a game that was killed: the store passes SQLite's integrity
// check, the saved state obeys the game's invariants and, given STATES_FILE (one fingerprint a
// line: the states an uninterrupted run of the same start committed), is one of those states.
// Reads the raw rows, not through the game's reader, so a value the reader would mend still
// counts as a violation.
//   ragmerge_savecheck DATA_DIR SCENE_JSON [STATES_FILE]
//   ragmerge_savecheck --fingerprint DATA_DIR   prints the store's fingerprint, or "none"
// Exit 0 when all holds, 1 on an integrity failure, 2 on an invariant violation, 3 on bad use,
// 4 on a state the uninterrupted run never committed.
#include <sqlite3.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

namespace {

struct Row {
    int type = 0;
    sqlite3_int64 integer = 0;
    std::string text;
};

// The game's Prefs::Fingerprint, computed from the rows: FNV-1a over every entry in key order,
// each as key, NUL, type number, NUL, value (decimal int; float "%.9g" of the stored float, NaN
// stored as NULL reads "nan"; the string's bytes), newline.
std::uint64_t Fingerprint(sqlite3* db) {
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    };
    auto text = [&add](const std::string& s) { add(s.data(), s.size()); };
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &select,
                           nullptr) != SQLITE_OK)
        return hash;
    while (sqlite3_step(select) == SQLITE_ROW) {
        add(sqlite3_column_blob(select, 0),
            static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        const int type = sqlite3_column_int(select, 1);
        text(std::string(1, '\0') + std::to_string(type) + std::string(1, '\0'));
        if (type == 1) {
            text(std::to_string(sqlite3_column_int64(select, 2)));
        } else if (type == 2) {
            const bool nan = sqlite3_column_type(select, 2) == SQLITE_NULL;
            const float value = static_cast<float>(sqlite3_column_double(select, 2));
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
            text(nan || std::isnan(value) ? "nan" : buffer);
        } else {
            add(sqlite3_column_blob(select, 2),
                static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
        }
        text("\n");
    }
    sqlite3_finalize(select);
    return hash;
}

std::string Hex(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, value);
    return buffer;
}

int PrintFingerprint(const std::string& dataDir) {
    const std::string file = dataDir + "/prefs.sqlite";
    sqlite3* db = nullptr;
    if (!std::ifstream(file) ||
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        std::printf("none\n");
        return 0;
    }
    std::printf("%s\n", Hex(Fingerprint(db)).c_str());
    sqlite3_close(db);
    return 0;
}

std::optional<std::size_t> LevelCount(const nlohmann::json& node) {
    if (node.contains("components"))
        for (const auto& c : node["components"])
            if (c.value("type", "") == "LevelManager" && c.contains("Levels"))
                return c["Levels"].size();
    for (const char* list : {"children", "objects"})
        if (node.contains(list))
            for (const auto& child : node[list])
                if (auto n = LevelCount(child))
                    return n;
    return std::nullopt;
}

// "<cell>.<kind>," pieces; answers the number of fighters or nullopt when unreadable.
std::optional<int> PartySize(const std::string& text) {
    int fighters = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            return std::nullopt;
        std::string piece = text.substr(at, comma - at);
        std::size_t dot = piece.find('.');
        if (dot == 0 || dot == std::string::npos || dot + 1 == piece.size() ||
            piece.find_first_not_of("0123456789") != dot)
            return std::nullopt;
        ++fighters;
        at = comma + 1;
    }
    return fighters;
}

int Violation(const std::string& what) {
    std::fprintf(stderr, "savecheck: invariant violated: %s\n", what.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--fingerprint")
        return PrintFingerprint(argv[2]);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: ragmerge_savecheck DATA_DIR SCENE_JSON [STATES_FILE]\n"
                     "       ragmerge_savecheck --fingerprint DATA_DIR\n");
        return 3;
    }
    const std::string file = std::string(argv[1]) + "/prefs.sqlite";
    if (!std::ifstream(file))
        return 0;  // killed before the store was made: nothing to check
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "savecheck: cannot open %s: %s\n", file.c_str(), sqlite3_errmsg(db));
        return 1;
    }
    std::string verdict;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        },
        &verdict, nullptr);
    if (verdict != "ok") {
        std::fprintf(stderr, "savecheck: integrity check of %s: %s\n", file.c_str(),
                     verdict.c_str());
        return 1;
    }
    const std::string fingerprint = Hex(Fingerprint(db));
    std::map<std::string, Row> rows;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            Row row;
            row.type = sqlite3_column_int(select, 1);
            row.integer = sqlite3_column_int64(select, 2);
            const unsigned char* text = sqlite3_column_text(select, 2);
            row.text = text ? reinterpret_cast<const char*>(text) : "";
            rows[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] = row;
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);

    auto integer = [&](const char* key) -> std::optional<sqlite3_int64> {
        auto it = rows.find(key);
        if (it == rows.end())
            return std::nullopt;
        return it->second.integer;
    };
    if (auto money = integer("MoneyCount"); money && *money < 0)
        return Violation("MoneyCount " + std::to_string(*money) + " < 0");
    const sqlite3_int64 count = integer("UnitBuyCount").value_or(0);
    if (count < 0)
        return Violation("UnitBuyCount " + std::to_string(count) + " < 0");
    const std::string party = rows.count("PartyStruct") ? rows["PartyStruct"].text : "";
    std::optional<int> fighters = PartySize(party);
    if (!fighters)
        return Violation("PartyStruct '" + party + "' cannot be read");
    // Every fighter on the field was bought (a merge turns two into one); a count without a
    // fighter is a purchase lost halfway.
    if (*fighters > count)
        return Violation(std::to_string(*fighters) + " fighters but UnitBuyCount " +
                         std::to_string(count));
    if (count > 0 && *fighters == 0)
        return Violation("UnitBuyCount " + std::to_string(count) + " but no fighter");
    std::ifstream sceneFile(argv[2]);
    nlohmann::json scene = nlohmann::json::parse(sceneFile, nullptr, false);
    std::optional<std::size_t> levels = LevelCount(scene);
    if (!levels) {
        std::fprintf(stderr, "savecheck: no LevelManager in %s\n", argv[2]);
        return 3;
    }
    if (auto last = integer("LastLevelIndex");
        last && (*last < 0 || *last >= static_cast<sqlite3_int64>(*levels)))
        return Violation("LastLevelIndex " + std::to_string(*last) + " outside [0, " +
                         std::to_string(*levels) + ")");
    if (auto completed = integer("CurrentLevelCount"); completed && *completed < 0)
        return Violation("CurrentLevelCount " + std::to_string(*completed) + " < 0");
    // A kept win is the level being played, one past the completed count at most.
    if (auto won = integer("WonLevelCount");
        won && (*won < 0 || *won > integer("CurrentLevelCount").value_or(0) + 1))
        return Violation("WonLevelCount " + std::to_string(*won) + " is not the level played");
    if (auto owed = integer("RewardOwed"); owed && *owed < 0)
        return Violation("RewardOwed " + std::to_string(*owed) + " < 0");
    if (argc == 4) {
        std::ifstream statesFile(argv[3]);
        std::set<std::string> states;
        for (std::string line; std::getline(statesFile, line);)
            if (!line.empty())
                states.insert(line);
        if (states.count(fingerprint) == 0) {
            std::fprintf(stderr,
                         "savecheck: the store holds state %s, which the uninterrupted run "
                         "never committed (%zu states known)\n",
                         fingerprint.c_str(), states.size());
            return 4;
        }
    }
    return 0;
}
