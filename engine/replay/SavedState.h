#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Prefs;

// The saved state as JSON, one member per key: {"i": int} / {"f": float bits} / {"s": text}
// (float bits keep every float, NaN too, exactly). Read from the store's file through a reader
// connection of its own; a missing file is an empty state. False with `error` when the file
// cannot be read.
bool ReadSavedState(const std::filesystem::path& prefsFile, nlohmann::json& state,
                    std::string& error);

// Writes `state` into `prefs` and commits; false with `error` on a malformed member.
bool RestoreSavedState(Prefs& prefs, const nlohmann::json& state, std::string& error);

}  // namespace engine
