/*
 * Ties a run's frames to a recorder that writes its replay, a player that feeds a recorded one
 * back, and a video. Start sets up what the options ask for; the per-frame calls then pass deltas,
 * hook boundaries and ticks on to whichever of them exist. EndWorld must run while the world is
 * alive, because it reads the clock and frame count before letting go of it. Finish comes last and
 * settles the exit status, for a playback by comparing summary and saved state with the recorded
 * ones.
 */
#include "app/RunCapture.h"

#include <algorithm>
#include <iostream>

#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "engine/replay/ContentHash.h"
#include "engine/replay/SavedState.h"
#include "game/core/LevelManager.h"
#include "game/ui/UIBackKey.h"
#include "game/ui/UIBattleControls.h"

namespace ragmerge {

namespace {
// last.replay and the four runs before it.
constexpr int kReplaysKept = 5;
}  // namespace

// Options, display and playback are not copied and must outlive this object; the destructor still
// uses the display to stop a video.
RunCapture::RunCapture(const AppOptions& options, const std::filesystem::path& dataDir,
                       engine::World& world, Display& display, const ReplaySetup* playback)
    : options_(options),
      dataDir_(dataDir),
      world_(&world),
      display_(display),
      playback_(playback) {}

// Covers a run that leaves early. The world must still exist here unless EndWorld has already been
// called, in which case this does nothing.
RunCapture::~RunCapture() {
    EndWorld();
}

// Only a video that cannot start makes this false; a replay file that cannot be made is reported
// and the run goes on without a recorder.
bool RunCapture::Start(std::optional<int> sessionSpeed, std::string& error) {
    engine::World& world = *world_;
    std::string problem;
    std::filesystem::path file;
    // A run that cannot keep its replay still plays; it says so once.
    if (engine::MakeRoomForReplay(dataDir_, kReplaysKept, file, problem)) {
        engine::ReplayHeader header;
        header.version = GameVersion();
        header.contentHash = engine::ContentHash(options_.contentDir.value_or("content"));
        header.seed = options_.seed.value_or(1);
        header.screenSize = world.screenSize();
        header.window = display_.window != nullptr;
        header.options = RecordedOptions(options_, sessionSpeed);
        if (!engine::ReadSavedState(dataDir_ / engine::Prefs::kFileName, header.startState,
                                    problem))
            std::cerr << "ragmerge: the replay starts without the saved state: " << problem << "\n";
        recorder_ = std::make_unique<engine::ReplayRecorder>(
            world, std::make_unique<engine::ReplayWriter>(file), header);
    } else {
        std::cerr << "ragmerge: " << problem << "; this run keeps no replay\n";
    }
    if (playback_ != nullptr) {
        engine::ReplayPlayer::Handlers handlers;
        handlers.key = [](int key) {
            if (key == kReplayKeyBack)
                UIBackKey::Press();
        };
        handlers.pause = [] {
            if (UIBattleControls* controls = UIBattleControls::Default())
                controls->SetPaused(true);
        };
        // `world` refers to the world itself, not to a local, so the handler stays valid after
        // Start returns; EndWorld drops the player along with it.
        handlers.screenSize = [&world](glm::ivec2 size) { world.SetScreenSize(size); };
        player_ =
            std::make_unique<engine::ReplayPlayer>(world, playback_->replay, std::move(handlers));
    }
    if (options_.record)
        return StartVideo(*options_.record, error);
    return true;
}

// Call it after Start, since without a player it answers an empty function. The function uses
// player_, so it must not be called once EndWorld has reset it.
std::function<void(const engine::PointerCall&)> RunCapture::Hand() {
    if (!player_)
        return {};
    return [this](const engine::PointerCall& call) { player_->HookCall(call); };
}

// The player goes first, so the recorder notes the screen size as the playback has left it.
void RunCapture::BeforeHook() {
    if (player_)
        player_->BeforeHook();
    if (recorder_) {
        recorder_->ScreenSize(world_->screenSize());
        recorder_->HookStarts();
    }
}

void RunCapture::AfterHook() {
    if (player_)
        player_->AfterHook();
}

float RunCapture::Delta(float live) {
    const float delta = player_ ? player_->Delta() : live;
    // In a playback the recorder gets the replayed delta, not the live one. Without a window
    // nothing is noted, as RunHeadless ticks by a constant.
    if (recorder_ && display_.window)
        recorder_->Delta(delta);
    return delta;
}

bool RunCapture::WantsDraw(float delta) const {
#if RAGMERGE_RECORDING
    if (video_) {
        const engine::Time& time = world_->time();
        // The tick's game step is fixed by the time scale before it runs.
        const double step = std::clamp(delta, 0.0f, time.maximumDeltaTime) * time.EffectiveScale();
        return video_->WantsFrame(time.timeExact + step);
    }
#endif
    return false;
}

void RunCapture::AfterTick(bool drawn, std::optional<double> endClock) {
    // A replay cut short by a crash still holds every level up to it.
    if (const LevelManager* levels = LevelManager::Default()) {
        const int level = levels->CurrentLevelCount();
        // level_ starts at -1, so the first level seen only sets it; going from 0 to 1 then
        // flushes.
        if (level != level_ && level_ >= 0 && recorder_)
            recorder_->Flush();
        level_ = level;
    }
#if RAGMERGE_RECORDING
    if (video_ && drawn) {
        video_->FrameDrawn(world_->time().timeExact);
        if (!display_.window)
            video_->Progress(world_->time().timeExact, endClock);
    }
#endif
}

void RunCapture::Key(int code) {
    if (recorder_)
        recorder_->Key(code);
}

void RunCapture::Pause() {
    if (recorder_)
        recorder_->Pause();
}

bool RunCapture::StartVideo(const std::filesystem::path& file, std::string& error) {
#if RAGMERGE_RECORDING
    // The loopback device mixes the game's sound for the file.
    engine::OpenAlDevice* sound = display_.RecordSound(true);
    // The sound device has to be feeding before the recorder is handed it; a null one means a
    // video without the game's sound. If the start fails, the feed is switched off again.
    video_ = engine::GameRecorder::Start(file, world_->screenSize(), options_.recordFps,
                                         world_->time().timeExact, sound, error);
    if (!video_)
        display_.RecordSound(false);
    return video_ != nullptr;
#else
    error = "this build records no video";
    return false;
#endif
}

// True also when no video is running, so EndWorld can call it regardless.
bool RunCapture::StopVideo() {
#if RAGMERGE_RECORDING
    if (!video_)
        return true;
    std::string error;
    const bool ok = video_->Finish(error);
    if (!display_.window)
        video_->Progress(world_ != nullptr ? world_->time().timeExact : 0.0, std::nullopt, true);
    if (ok)
        std::cout << "ragmerge: recorded " << video_->framesWritten() << " frames into "
                  << video_->file().string() << "\n";
    else
        std::cerr << "ragmerge: " << error << "\n";
    // The file name and frame count are read before this, and the loopback feed stops only after
    // the recorder that was given it has gone.
    video_.reset();
    display_.RecordSound(false);
    return ok;
#else
    return true;
#endif
}

void RunCapture::ToggleRecording() {
#if RAGMERGE_RECORDING
    if (video_) {
        // A failure here is printed but not kept: only a video closed by EndWorld sets
        // videoFailed_.
        StopVideo();
        return;
    }
    std::filesystem::path file;
    // Skips names already taken: with recording-1.mp4 and recording-2.mp4 in the folder, the first
    // of this run is recording-3.mp4.
    do {
        file = dataDir_ / ("recording-" + std::to_string(++recordings_) + ".mp4");
    } while (std::filesystem::exists(file));
    std::string error;
    if (!StartVideo(file, error))
        std::cerr << "ragmerge: " << error << "\n";
#endif
}

bool RunCapture::Recording() const {
#if RAGMERGE_RECORDING
    return video_ != nullptr;
#else
    return false;
#endif
}

bool RunCapture::EndWorld() {
    // A second call repeats the first one's answer, so the owner, Finish and the destructor may
    // each call it.
    if (world_ == nullptr)
        return !videoFailed_;
    // The video closes first because its last progress report reads the world's clock.
    if (!StopVideo())
        videoFailed_ = true;
    if (recorder_)
        recorder_->Detach();
    // Copied out now, as Finish needs both numbers after the world and the player are gone.
    framesPlayed_ = world_->time().frameCount;
    divergences_ = player_ ? player_->divergences() : 0;
    player_.reset();
    world_ = nullptr;
    return !videoFailed_;
}

int RunCapture::Finish(int status, engine::Prefs& prefs) {
    EndWorld();
    // A lost video turns success into 1 but leaves an earlier failure's status alone.
    if (videoFailed_ && status == 0)
        status = 1;
    if (!recorder_ && !playback_)
        return status;
    // The end state is read from the file below, so the preferences are committed first.
    prefs.Commit();
    nlohmann::json endState;
    std::string error;
    if (!engine::ReadSavedState(prefs.FilePath(), endState, error))
        std::cerr << "ragmerge: " << error << "\n";
    if (recorder_ && !recorder_->finished())
        recorder_->Finish(summary_, endState);
    if (playback_ == nullptr || status != 0)
        return status;
    const engine::Replay& replay = playback_->replay;
    const std::string name = options_.replay ? options_.replay->string() : "the replay";
    // The next three cases have no complete pair of ends to compare, so they report and leave the
    // status unchanged: stopping at frame 900 of 1000, for example, is no mismatch.
    if (!replay.end) {
        std::cerr << "ragmerge: " << name << " ends where its run stopped without finishing; "
                  << "played its " << replay.FrameCount() << " frames\n";
        return status;
    }
    if (framesPlayed_ < replay.FrameCount()) {
        std::cerr << "ragmerge: " << name << " stopped at frame " << framesPlayed_ << " of "
                  << replay.FrameCount() << "\n";
        return status;
    }
    if (replay.end->truncated) {
        std::cerr << "ragmerge: " << name << " was cut at its size limit; played its "
                  << replay.FrameCount() << " frames\n";
        return status;
    }
    if (summary_ != replay.end->summary || endState != replay.end->endState) {
        std::cerr << "ragmerge: " << name << " played differently from the recorded run"
                  << (summary_ != replay.end->summary ? "; it ended with\n  " + replay.end->summary
                                                      : std::string("; the saved state differs"))
                  << "\n";
        // Differing presses are told only to help explain a mismatch; on their own they do not
        // fail the playback.
        if (divergences_ > 0)
            std::cerr << "ragmerge: the scripted player's presses differed from the recorded ones "
                      << divergences_ << " times\n";
        return 1;
    }
    return status;
}

}  // namespace ragmerge
