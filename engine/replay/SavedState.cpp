#include "engine/replay/SavedState.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <sqlite3.h>

#include "engine/platform/Prefs.h"

namespace engine {

namespace {
// The store's own type tags (Prefs.cpp).
enum StoredType : int { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };
}  // namespace

bool ReadSavedState(const std::filesystem::path& prefsFile, nlohmann::json& state,
                    std::string& error) {
    state = nlohmann::json::object();
    std::error_code ec;
    if (!std::filesystem::exists(prefsFile, ec))
        return true;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(prefsFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = "cannot read the saved state '" + prefsFile.string() + "': " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* select = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &select,
                                 nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const int type = sqlite3_column_int(select, 1);
        if (key == nullptr)
            continue;
        if (type == kTypeInt) {
            state[key] = {{"i", sqlite3_column_int(select, 2)}};
        } else if (type == kTypeFloat) {
            const float value = sqlite3_column_type(select, 2) == SQLITE_NULL
                                    ? std::numeric_limits<float>::quiet_NaN()
                                    : static_cast<float>(sqlite3_column_double(select, 2));
            state[key] = {{"f", std::bit_cast<std::uint32_t>(value)}};
        } else if (type == kTypeString) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(select, 2));
            const int size = sqlite3_column_bytes(select, 2);
            state[key] = {{"s", std::string(text != nullptr ? text : "", size)}};
        }
    }
    if (!ok || rc != SQLITE_DONE) {
        error = "cannot read the saved state '" + prefsFile.string() + "': " + sqlite3_errmsg(db);
        ok = false;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return ok;
}

bool RestoreSavedState(Prefs& prefs, const nlohmann::json& state, std::string& error) {
    if (!state.is_object()) {
        error = "the saved state is not an object";
        return false;
    }
    auto has = [](const nlohmann::json& value, const char* type) {
        return value.is_object() && value.contains(type);
    };
    // Checked whole first: a bad member leaves the store as it was.
    for (const auto& [key, value] : state.items()) {
        const bool ok = (has(value, "i") && value["i"].is_number_integer() &&
                         value["i"].get<std::int64_t>() == value["i"].get<int>()) ||
                        (has(value, "f") && value["f"].is_number_unsigned() &&
                         value["f"].get<std::uint64_t>() <= 0xffffffffu) ||
                        (has(value, "s") && value["s"].is_string());
        if (!ok) {
            error = "the saved state's '" + key + "' has no int, float or text value";
            return false;
        }
    }
    prefs.DeleteAll();
    for (const auto& [key, value] : state.items()) {
        if (has(value, "i"))
            prefs.SetInt(key, value["i"].get<int>());
        else if (has(value, "f"))
            prefs.SetFloat(key, std::bit_cast<float>(value["f"].get<std::uint32_t>()));
        else
            prefs.SetString(key, value["s"].get<std::string>());
    }
    if (!prefs.Commit()) {
        error = "cannot write the saved state";
        return false;
    }
    return true;
}

}  // namespace engine
