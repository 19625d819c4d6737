#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/InputDriver.h"

namespace engine {

// What a replay starts from: enough to build the recorded run's world again.
struct ReplayHeader {
    std::string version;      // the game's version
    std::string contentHash;  // ContentHash() of the content folder
    std::uint32_t seed = 1;
    glm::ivec2 screenSize{0};
    // A window run's frames last as long as they really took; each carries its delta then.
    bool window = false;
    float fixedDelta = 1.0f / 60.0f;
    // The run's options that change the game (scene, --set, speed, mute, autoplay), as the app
    // names them.
    nlohmann::json options = nlohmann::json::object();
    // The saved state as the run began (ReadSavedState).
    nlohmann::json startState = nlohmann::json::object();
};

// One thing that happened to the world before a frame ran. Within a frame, phase 0 comes before
// the game's own per-frame hook (the scripted player), phase 1 after it, in the recorded order.
struct ReplayEvent {
    enum class Kind { Pointer, Key, ScreenSize, Pause };
    int frame = 0;
    int phase = 0;
    Kind kind = Kind::Pointer;
    PointerCall pointer;  // Kind::Pointer
    int key = 0;          // Kind::Key: the app's key code
    glm::ivec2 size{0};   // Kind::ScreenSize
};

// How the recorded run ended; absent when it never ended (a crash or a kill).
struct ReplayEnd {
    int frames = 0;
    std::string summary;  // the run's summary line
    nlohmann::json endState = nlohmann::json::object();
    // The size limit stopped the recording at `frames`; what came after is not in the file.
    bool truncated = false;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayEvent> events;  // in frame order
    std::vector<float> deltas;        // per frame, window runs only
    std::optional<ReplayEnd> end;

    // The frame delta frame `frame` ran with.
    float DeltaOf(int frame) const;
    // Frames the file covers: the recorded end, or the last frame it mentions.
    int FrameCount() const;
};

// The file is text: a JSON header line, then one line per event or frame delta, then an "end"
// line with a JSON body. These append lines to `out`.
void AppendHeader(std::string& out, const ReplayHeader& header);
void AppendEvent(std::string& out, const ReplayEvent& event);
void AppendDelta(std::string& out, int frame, float seconds);
void AppendEnd(std::string& out, const ReplayEnd& end);

// Reads a replay file; false with `error` naming the file, line and problem.
bool ReadReplay(const std::filesystem::path& file, Replay& replay, std::string& error);
bool ParseReplay(std::string_view text, Replay& replay, std::string& error);

}  // namespace engine
