#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/Display.h"
#include "app/ReplaySetup.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"

#if RAGMERGE_RECORDING
#include "engine/record/GameRecorder.h"
#endif

namespace engine {
class Prefs;
class World;
}  // namespace engine

namespace ragmerge {

// Keys a replay carries; the others do not change the game.
enum ReplayKey : int { kReplayKeyBack = 1 };

// What a run keeps of itself and what it plays back: the replay it writes (every run, into
// <data dir>/replays/last.replay), the replay it plays (--replay) and the video it records
// (--record, F9). The frame loops call it around the game's per-frame hook and the tick.
class RunCapture {
public:
    RunCapture(const AppOptions& options, const std::filesystem::path& dataDir,
               engine::World& world, Display& display, const ReplaySetup* playback);
    ~RunCapture();
    RunCapture(const RunCapture&) = delete;
    RunCapture& operator=(const RunCapture&) = delete;

    // Before the content loads (the replay keeps the saved state as it was before): starts the
    // replay file, the playback and the video. False with `error` when the video cannot be made.
    bool Start(std::optional<int> sessionSpeed, std::string& error);

    // During a playback, what carries out the scripted player's calls; empty otherwise.
    std::function<void(const engine::PointerCall&)> Hand();
    void BeforeHook();
    void AfterHook();

    // The frame's delta: the live one, or the recorded one in a playback.
    float Delta(float live);
    bool Playing() const { return player_ != nullptr; }
    // A playback has run all its frames.
    bool PlaybackDone() const { return player_ != nullptr && player_->Done(); }
    int PlaybackFrames() const { return player_ != nullptr ? player_->FrameCount() : 0; }

    // Headless: true when the coming frame, of `delta` real seconds, lands in the video.
    bool WantsDraw(float delta) const;
    // After the tick, with the frame drawn into the bound framebuffer when `drawn`.
    void AfterTick(bool drawn, std::optional<double> endClock = std::nullopt);

    void Key(int code);
    void Pause();
    // F9 in a window: starts a recording into the data folder, or stops the one running.
    void ToggleRecording();
    bool Recording() const;

    void SetSummary(std::string line) { summary_ = std::move(line); }
    // Before the world goes: stops watching it and closes the video. False when the video
    // could not be written (said on standard error).
    bool EndWorld();
    // After the world has gone and written its last: ends the replay file with the saved state,
    // or checks a playback against the recorded end. Answers the run's exit status.
    int Finish(int status, engine::Prefs& prefs);

private:
    bool StartVideo(const std::filesystem::path& file, std::string& error);
    bool StopVideo();

    const AppOptions& options_;
    std::filesystem::path dataDir_;
    engine::World* world_;
    Display& display_;
    const ReplaySetup* playback_;
    std::unique_ptr<engine::ReplayRecorder> recorder_;
    std::unique_ptr<engine::ReplayPlayer> player_;
#if RAGMERGE_RECORDING
    std::unique_ptr<engine::GameRecorder> video_;
#endif
    int recordings_ = 0;
    int level_ = -1;
    int framesPlayed_ = 0;
    int divergences_ = 0;
    std::string summary_;
    bool videoFailed_ = false;
};

}  // namespace ragmerge
