#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ragmerge {

// A headless run without --frames or --seconds stops after this many frames of 1/60 s.
constexpr int kDefaultHeadlessFrames = 300;
// Frames a headless run goes on for once --pause-at has paused it (game time stands still).
constexpr int kPausedFramesShown = 30;

// What the ragmerge executable was asked to do. Unset optionals mean "the default".
struct AppOptions {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;  // unset: found beside the program
    std::optional<uint32_t> seed;
    std::optional<int> frames;      // > 0
    std::optional<double> seconds;  // > 0, finite; game time, windowed or headless
    bool headless = false;
    bool autoplay = false;
    bool mute = false;
    // "--speed 1|2": the battle speed of this run; unset: the player's saved choice in a window,
    // x1 for headless and scripted runs.
    std::optional<int> speed;
    // "--pause-at S" (a screenshot aid): the battle's pause opens once S seconds of game time
    // have passed and a battle runs; a headless run then ends kPausedFramesShown frames later.
    std::optional<double> pauseAt;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::pair<int, int>> size;  // width, height in pixels, each 64..8192
    bool fullscreen = false;
    bool verbose = false;  // library messages (sound, graphics) are shown, not silenced
    bool help = false;
    // "--scene NAME": the scene scenes/NAME.json instead of the main one; letters, digits, '_'
    // and '-' only, so it can only name a scene.
    std::optional<std::string> scene;
    // "--set KEY=VALUE", in the order given (each may repeat); what a key names is the game's.
    std::vector<std::pair<std::string, std::string>> settings;
    // "--replay FILE": play a recorded run again (its seed, options, saved state and input).
    std::optional<std::filesystem::path> replay;
    // "--record FILE.mp4": record the frames drawn and the sound into an MP4 video.
    std::optional<std::filesystem::path> record;
    int recordFps = 30;  // "--record-fps 30|60"
    // Write the content reference (Markdown) instead of running: to the file, or to stdout.
    bool describeContent = false;
    std::optional<std::filesystem::path> describeContentFile;
};

}  // namespace ragmerge
