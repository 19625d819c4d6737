/*
 * Records the options a replay depends on, and turns a replay file back into the options of a run.
 * RecordedOptions builds the JSON kept in the replay's header; PrepareReplay reads the file,
 * compares version and content hash, and only then lets ApplyRecordedOptions overwrite the
 * caller's options, so it must run before they are used. A data folder made for the replay belongs
 * to ReplaySetup, which deletes it on destruction and so has to outlive its use.
 */
#include "app/ReplaySetup.h"

#include <stdlib.h>

#include <system_error>

#include "engine/platform/Prefs.h"
#include "engine/replay/ContentHash.h"

#ifndef RAGMERGE_VERSION
// Builds that define no version all count as "0", so the version check passes between them.
#define RAGMERGE_VERSION "0"
#endif

namespace ragmerge {

const char* GameVersion() {
    return RAGMERGE_VERSION;
}

// An absent scene or speed is written as null, not left out: ApplyRecordedOptions looks keys up
// with at(), which throws on a missing one.
nlohmann::json RecordedOptions(const AppOptions& options, std::optional<int> sessionSpeed) {
    nlohmann::json j = nlohmann::json::object();
    j["scene"] = options.scene ? nlohmann::json(*options.scene) : nlohmann::json();
    j["settings"] = nlohmann::json::array();
    // Each pair becomes a two-element array such as ["key", "5"], which keeps the order and
    // repeated keys; an object would not.
    for (const auto& [key, value] : options.settings) j["settings"].push_back({key, value});
    j["sessionSpeed"] = sessionSpeed ? nlohmann::json(*sessionSpeed) : nlohmann::json();
    j["mute"] = options.mute;
    j["autoplay"] = options.autoplay;
    return j;
}

ReplaySetup::~ReplaySetup() {
    if (temporaryDataDir) {
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(*temporaryDataDir, ec);
    }
}

std::optional<int> ReplaySetup::SessionSpeed() const {
    // The const operator[] needs the key to exist; ApplyRecordedOptions has made sure of that once
    // PrepareReplay succeeds.
    const nlohmann::json& speed = replay.header.options["sessionSpeed"];
    if (speed.is_number_integer())
        return speed.get<int>();
    return std::nullopt;
}

namespace {

// The options a replay takes from its file; naming one as well is a mistake worth saying.
std::optional<std::string> FixedOption(const AppOptions& o) {
    if (o.seed)
        return "--seed";
    if (o.frames)
        return "--frames";
    if (o.seconds)
        return "--seconds";
    if (o.autoplay)
        return "--autoplay";
    if (o.mute)
        return "--mute";
    if (o.speed)
        return "--speed";
    if (o.pauseAt)
        return "--pause-at";
    if (o.size)
        return "--size";
    if (o.scene)
        return "--scene";
    if (!o.settings.empty())
        return "--set";
    return std::nullopt;
}

// False for a missing key or a wrong type; `options` may then be partly overwritten, so the caller
// must give up the run.
bool ApplyRecordedOptions(const engine::Replay& replay, AppOptions& options) {
    const nlohmann::json& j = replay.header.options;
    try {
        options.seed = replay.header.seed;
        options.size = std::make_pair(replay.header.screenSize.x, replay.header.screenSize.y);
        if (j.at("scene").is_string())
            options.scene = j.at("scene").get<std::string>();
        for (const nlohmann::json& pair : j.at("settings"))
            options.settings.emplace_back(pair.at(0).get<std::string>(),
                                          pair.at(1).get<std::string>());
        options.mute = j.at("mute").get<bool>();
        options.autoplay = j.at("autoplay").get<bool>();
        // Only checked here, since SessionSpeed() would quietly take a wrong type for no speed.
        const nlohmann::json& speed = j.at("sessionSpeed");
        return speed.is_null() || speed.is_number_integer();
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

int PrepareReplay(AppOptions& options, ReplaySetup& setup, std::string& message) {
    const std::string name = options.replay->string();
    // Must come before ApplyRecordedOptions, which sets the seed and size itself: checked
    // afterwards, every replay would be refused.
    if (std::optional<std::string> fixed = FixedOption(options)) {
        message = "--replay plays the recorded run as it was: " + *fixed + " cannot go with it";
        return 2;
    }
    if (!engine::ReadReplay(*options.replay, setup.replay, message))
        return 1;
    const engine::ReplayHeader& header = setup.replay.header;
    if (header.version != GameVersion()) {
        message = "replay '" + name + "' was made by version " + header.version +
                  " of the game; this is version " + GameVersion() +
                  ", which would play it differently";
        return 1;
    }
    // The same default folder as in RunCapture::Start, so both hashes cover the same content.
    const std::string hash = engine::ContentHash(options.contentDir.value_or("content"));
    if (header.contentHash != hash) {
        message = "replay '" + name + "' was made with other content (" + header.contentHash +
                  ", here " + hash + "); it would not play the same";
        return 1;
    }
    if (!ApplyRecordedOptions(setup.replay, options)) {
        message = "replay '" + name + "': the recorded options are malformed";
        return 1;
    }
    // Its saved state is put in place of the folder's: only a folder without one will do.
    if (options.dataDir) {
        std::error_code ec;
        if (std::filesystem::exists(*options.dataDir / engine::Prefs::kFileName, ec)) {
            message = "--replay plays on a fresh data folder, and " + options.dataDir->string() +
                      " holds saved progress; pass an empty --data-dir";
            return 2;
        }
        return 0;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ragmerge-replay-XXXXXX").string();
    // mkdtemp fills in the X's in place, so `pattern` holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        message = "cannot make a data folder for the replay in " +
                  std::filesystem::temp_directory_path().string();
        return 1;
    }
    // Set only for a folder made here: one given with --data-dir has returned above and is never
    // deleted.
    setup.temporaryDataDir = pattern;
    options.dataDir = pattern;
    return 0;
}

}  // namespace ragmerge
