#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/record/VideoEncoder.h"

namespace engine {

class OpenAlDevice;

// Records what a run draws into an MP4 at a steady rate of game time, not of the wall clock: a
// headless run records faster than real time, a slow window frame is shown twice, and 20 s of
// game time make 20 s of video whatever the slow motions and battle speed did (a pause makes
// none). Video frame k holds the picture drawn when the clock reached (k + 1) / fps. The sound
// comes from an OpenAL loopback device, mixed for as long as game time moved. Pictures are read
// on the calling thread (the GL one) and encoded on a thread of its own.
class GameRecorder {
public:
    static constexpr int kSampleRate = 48000;

    // `sound` may be null: a video without sound. `clock` is the run's clock now; the video
    // starts there. Null with `error` when the file cannot be made.
    static std::unique_ptr<GameRecorder> Start(const std::filesystem::path& file, glm::ivec2 size,
                                               int fps, double clock, OpenAlDevice* sound,
                                               std::string& error);
    ~GameRecorder();
    GameRecorder(const GameRecorder&) = delete;
    GameRecorder& operator=(const GameRecorder&) = delete;

    // True when the frame that brings the clock to `clock` lands in the video, so it must be
    // drawn.
    bool WantsFrame(double clock) const;
    // After a frame was drawn into the bound framebuffer, with the clock it ran to.
    void FrameDrawn(double clock);
    // Writes what is queued and closes the file; false with `error` when anything failed.
    bool Finish(std::string& error);

    // Headless runs: one line on standard error, redrawn about once a second; `endClock` (when
    // known) gives the estimated end. The last call with `done` ends the line.
    void Progress(double clock, std::optional<double> endClock, bool done = false);

    std::int64_t framesWritten() const { return framesQueued_; }
    const std::filesystem::path& file() const { return file_; }
    int fps() const { return fps_; }

private:
    struct Job {
        std::vector<std::uint8_t> pixels;
        int repeat = 0;
        std::vector<float> sound;
    };
    GameRecorder() = default;
    void Push(Job job);
    void Run();

    std::filesystem::path file_;
    std::unique_ptr<VideoEncoder> encoder_;
    OpenAlDevice* sound_ = nullptr;
    glm::ivec2 size_{0};
    int fps_ = 30;
    std::int64_t framesQueued_ = 0, samplesMixed_ = 0;
    double clockStart_ = 0.0;

    std::mutex mutex_;
    std::condition_variable wake_, room_;
    std::deque<Job> queue_;
    bool stop_ = false;
    std::string error_;
    std::thread thread_;

    std::chrono::steady_clock::time_point wallStart_, lastProgress_;
};

}  // namespace engine
