#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "engine/replay/ReplayLog.h"

namespace ragmerge {

// The version replays are stamped with and checked against.
const char* GameVersion();

// What a replay needs kept of the options it was recorded with; `sessionSpeed` is the battle
// speed the run played (null: the player's saved choice).
nlohmann::json RecordedOptions(const AppOptions& options, std::optional<int> sessionSpeed);

// A run started with --replay: the file, and the fresh data folder it plays on when none was
// given (removed afterwards).
struct ReplaySetup {
    engine::Replay replay;
    std::optional<std::filesystem::path> temporaryDataDir;

    ReplaySetup() = default;
    ReplaySetup(const ReplaySetup&) = delete;
    ReplaySetup& operator=(const ReplaySetup&) = delete;
    ~ReplaySetup();

    // The battle speed the recorded run played.
    std::optional<int> SessionSpeed() const;
    bool Window() const { return replay.header.window; }
};

// Reads options.replay, checks that this game and content made it, and turns `options` into the
// recorded run's (seed, scene, settings, size, scripted player). A replay plays on a fresh data
// folder, never over saved progress. Answers the exit status (0: go on), with `message` set
// otherwise: 1 for a replay of other content or another version or an unreadable file, 2 for
// options a replay fixes itself.
int PrepareReplay(AppOptions& options, ReplaySetup& setup, std::string& message);

}  // namespace ragmerge
