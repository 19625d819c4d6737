/*
 * Turns game-clock times into counts of video frames and sound samples, and hands them as jobs
 * through a bounded queue to one encoding thread. Each count is a total since the start minus what
 * was already queued, so rounding errors do not add up. While the thread runs, mutex_ guards
 * queue_, stop_ and error_, and the encoder is used by that thread alone; the frame and sample
 * counters stay with the drawing side. Finish joins the thread before it touches the encoder
 * itself.
 */
#include "engine/record/GameRecorder.h"

#include <cmath>
#include <cstdio>

#include <unistd.h>

#include "engine/audio/OpenAlDevice.h"
#include "engine/render/GlDevice.h"

namespace engine {

namespace {
// Frames waiting for the encoder; a full queue makes the drawing wait rather than grow.
constexpr std::size_t kQueueDepth = 6;
// Clock values are sums of float frame times; this keeps k / fps from missing by a rounding.
constexpr double kClockSlack = 1e-6;
}  // namespace

std::unique_ptr<GameRecorder> GameRecorder::Start(const std::filesystem::path& file,
                                                  glm::ivec2 size, int fps, double clock,
                                                  OpenAlDevice* sound, std::string& error) {
    std::unique_ptr<GameRecorder> recorder(new GameRecorder());
    recorder->encoder_ =
        VideoEncoder::Open(file, size, fps, sound != nullptr ? kSampleRate : 0, error);
    // The recorder is destroyed here without a thread, so its Finish returns before it would reach
    // the null encoder.
    if (!recorder->encoder_)
        return nullptr;
    recorder->file_ = file;
    recorder->sound_ = sound;
    recorder->size_ = size;
    recorder->fps_ = fps;
    recorder->clockStart_ = clock;
    recorder->wallStart_ = recorder->lastProgress_ = std::chrono::steady_clock::now();
    // Started last, once the encoder is in place. The raw pointer stays valid because the
    // destructor joins the thread through Finish.
    recorder->thread_ = std::thread([r = recorder.get()] { r->Run(); });
    return recorder;
}

GameRecorder::~GameRecorder() {
    std::string ignored;
    Finish(ignored);
}

bool GameRecorder::WantsFrame(double clock) const {
    return static_cast<double>(framesQueued_ + 1) / fps_ <= clock - clockStart_ + kClockSlack;
}

void GameRecorder::FrameDrawn(double clock) {
    const double elapsed = clock - clockStart_;
    Job job;
    // At 30 fps, 0.1 s elapsed makes 3 frames due; with 1 already queued, repeat is 2 and this
    // picture is encoded twice.
    const auto due = static_cast<std::int64_t>(std::floor(elapsed * fps_ + kClockSlack));
    job.repeat = static_cast<int>(std::max<std::int64_t>(0, due - framesQueued_));
    if (job.repeat > 0)
        GlDevice::ReadPixels(size_, job.pixels);
    if (sound_ != nullptr) {
        // Sound follows the clock even when no picture is due: 0.5 s makes 24000 samples per
        // channel in total, less those already mixed.
        const auto samples = static_cast<std::int64_t>(std::llround(elapsed * kSampleRate));
        const int count = static_cast<int>(std::max<std::int64_t>(0, samples - samplesMixed_));
        if (count > 0) {
            job.sound.resize(static_cast<std::size_t>(count) * 2);
            sound_->RenderSamples(job.sound.data(), count);
            samplesMixed_ += count;
        }
    }
    framesQueued_ += job.repeat;
    if (job.repeat > 0 || !job.sound.empty())
        Push(std::move(job));
}

void GameRecorder::Push(Job job) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return queue_.size() < kQueueDepth; });
    queue_.push_back(std::move(job));
    wake_.notify_one();
}

// Encodes with the mutex released, so drawing can queue more meanwhile. stop_ ends the loop only
// once the queue is empty, so jobs already queued are still handled. After a first error, later
// jobs are taken but dropped, which keeps Push from waiting forever on a full queue.
void GameRecorder::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        room_.notify_one();
        const bool failed = !error_.empty();
        lock.unlock();
        std::string error;
        bool ok = true;
        if (!failed) {
            // Sound first: the muxer interleaves by time either way.
            ok =
                encoder_->AddAudio(job.sound.data(), static_cast<int>(job.sound.size() / 2), error);
            for (int i = 0; ok && i < job.repeat; ++i)
                ok = encoder_->AddFrame(job.pixels.data(), error);
        }
        lock.lock();
        if (!ok && error_.empty())
            error_ = error;
    }
}

bool GameRecorder::Finish(std::string& error) {
    if (!thread_.joinable())
        return error_.empty() || (error = error_, false);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    std::string finishError;
    // The encoder is finished even after an earlier error, so that the file gets closed; the
    // earlier error is the one reported.
    if (!encoder_->Finish(finishError) && error_.empty())
        error_ = finishError;
    if (!error_.empty()) {
        error = "cannot record '" + file_.string() + "': " + error_;
        return false;
    }
    return true;
}

void GameRecorder::Progress(double clock, std::optional<double> endClock, bool done) {
    const auto now = std::chrono::steady_clock::now();
    if (!done && now - lastProgress_ < std::chrono::seconds(1))
        return;
    lastProgress_ = now;
    const double wall = std::chrono::duration<double>(now - wallStart_).count();
    const double recorded = clock - clockStart_;
    char left[64] = "";
    if (!done && endClock && recorded > 0.0 && wall > 0.0) {
        // Game seconds recorded per real second: 20 s recorded in 5 s is a rate of 4, so 40 s
        // still to go shows as 10 s left.
        const double rate = recorded / wall;
        std::snprintf(left, sizeof left, ", about %.0f s left",
                      std::max(0.0, (*endClock - clock) / rate));
    }
    // On a terminal the line is redrawn in place; in a log each update is a line of its own.
    static const bool terminal = ::isatty(STDERR_FILENO) != 0;
    std::fprintf(stderr, "%sragmerge: recording %s: %lld frames, %.1f s of game time%s%s",
                 terminal ? "\r" : "", file_.filename().c_str(),
                 static_cast<long long>(framesQueued_), recorded, left,
                 terminal && !done ? "   " : "\n");
    std::fflush(stderr);
}

}  // namespace engine
