/*
 * Carries the game's saved preferences into and out of a replay. ReadSavedState turns the rows of
 * the SQLite file into a JSON object, tagging each value with its type, and RestoreSavedState
 * checks such an object and replaces the contents of a Prefs store with it. Floats travel as their
 * 32-bit pattern in both directions, so both functions have to agree on the tags and on that
 * encoding.
 */
#include "engine/replay/SavedState.h"

#include <bit>
#include <cfloat>
#include <climits>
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

// On failure `state` may already hold the rows read before the error, so use it only when the
// result is true.
bool ReadSavedState(const std::filesystem::path& prefsFile, nlohmann::json& state,
                    std::string& error) {
    state = nlohmann::json::object();
    std::error_code ec;
    if (!std::filesystem::exists(prefsFile, ec))
        return true;
    sqlite3* db = nullptr;
    // SQLite can hand back a connection even when opening fails, so the message is read from it
    // first and it is closed on this path as well.
    if (sqlite3_open_v2(prefsFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = "cannot read the saved state '" + prefsFile.string() + "': " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* select = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &select,
                                 nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    // The rows the store itself loads (Prefs::LoadRows), so a replay starts from what the
    // recorded run's game saw, hand-edited or damaged rows left out as it left them out.
    while (ok && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        // Bytes plus length rather than a C string, so a key with a zero byte inside stays whole.
        // A null pointer gives an empty key.
        const auto* keyText = static_cast<const char*>(sqlite3_column_blob(select, 0));
        const std::string key(keyText != nullptr ? keyText : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        const int type = sqlite3_column_int(select, 1);
        const int valueType = sqlite3_column_type(select, 2);
        if (type == kTypeInt && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(select, 2);
            // Stored integers are 64-bit; one outside the int range, such as 2147483648, is left
            // out rather than wrapped.
            if (value >= INT_MIN && value <= INT_MAX)
                state[key] = {{"i", static_cast<int>(value)}};
        } else if (type == kTypeFloat && valueType == SQLITE_NULL) {
            // SQLite stores a NaN as NULL, so a NULL in a float row is read back as a quiet NaN.
            const float nan = std::numeric_limits<float>::quiet_NaN();
            state[key] = {{"f", std::bit_cast<std::uint32_t>(nan)}};
        } else if (type == kTypeFloat && valueType == SQLITE_FLOAT) {
            const double value = sqlite3_column_double(select, 2);
            // Infinities pass, but a finite double too large for a float, such as 1e39, is left
            // out because converting it would be undefined. A stored 1.0 becomes the bits
            // 0x3f800000, written as 1065353216.
            if (!std::isfinite(value) || std::fabs(value) <= FLT_MAX)
                state[key] = {{"f", std::bit_cast<std::uint32_t>(static_cast<float>(value))}};
        } else if (type == kTypeString && (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB)) {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(select, 2));
            state[key] = {
                {"s", std::string(text != nullptr ? text : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(select, 2)))}};
        }
    }
    // The loop ends on SQLITE_DONE when all rows were read; another code means it broke off early.
    // The message has to be taken before the connection closes.
    if (!ok || rc != SQLITE_DONE) {
        error = "cannot read the saved state '" + prefsFile.string() + "': " + sqlite3_errmsg(db);
        ok = false;
    }
    // The statement goes first, since sqlite3_close refuses a connection with unfinalized
    // statements. Finalizing null, after a failed prepare, does nothing.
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
        // Reading the integer at both widths catches values that do not fit: 2147483648 narrows to
        // a negative int and no longer matches. The float bits must fit 32 bits for the bit_cast
        // below.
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
    // Keys absent from `state` must not survive, or the replay would start from a mix of two
    // states.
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
