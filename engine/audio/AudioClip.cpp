/*
 * Turns sound files into clips through libsndfile and wraps samples made in code in the same type.
 * Loading opens the file for its header alone and leaves the samples to a Decoding held by both
 * the clip and the worker's queue. Whichever of data() and the worker locks it first does the
 * decode, and the other waits on the mutex and then finds the result. A static initializer hooks
 * the loader up to the asset database by file extension.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/AssetDatabase.h"
#include "engine/platform/Log.h"

namespace engine {

RAGMERGE_REGISTER_ASSET(AudioClip)

// The samples of a loaded file, decoded once by whoever asks first: data(), or the background
// worker. Shared, so that a queued decode outlives a clip that goes first.
struct AudioClip::Decoding {
    // LoadFile fills in file, frames and channels before the worker can see the object. Nothing
    // writes them afterwards, so Decode needs no further copy of the header.
    std::filesystem::path file;
    sf_count_t frames = 0;
    int channels = 1;
    std::mutex mutex;
    bool done = false;
    std::vector<float> data;

    const std::vector<float>& Get() {
        std::lock_guard<std::mutex> lock(mutex);
        if (!done) {
            // Set before the attempt, so a failed decode is not retried: later calls get the empty
            // vector, and the error is logged once.
            done = true;
            Decode();
        }
        // The reference is used after the lock is gone. That works because data is not touched
        // again once the first Get has finished, but it is valid only as long as this Decoding
        // lives.
        return data;
    }

    void Decode() {
        SF_INFO info{};
        SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
        if (sf == nullptr || info.channels != channels) {
            if (sf != nullptr)
                sf_close(sf);
            LogError("cannot decode sound '" + file.string() + "': it changed since it was loaded");
            return;
        }
        // libsndfile counts in frames here but writes one float per channel, so 1000 stereo frames
        // need room for 2000 floats.
        data.resize(static_cast<std::size_t>(frames * channels));
        const sf_count_t read = sf_readf_float(sf, data.data(), frames);
        sf_close(sf);
        // Cuts the buffer to what was really read: 900 of 1000 stereo frames leave 1800 floats. A
        // negative count becomes an empty buffer.
        data.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * channels));
    }
};

namespace {

std::atomic<bool> decodeAhead{false};

// One background thread for every decode-ahead: it works through the queue and ends when the
// queue is empty; the next load starts another.
class DecodeWorker {
public:
    template <class Job>
    void Add(std::shared_ptr<Job> job) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // No threads in the browser build: the decode runs now, while the scene loads.
        job->Get();
        return;
#endif
        std::lock_guard<std::mutex> lock(mutex_);
        // The lambda holds its own shared_ptr, which keeps the job alive until it has run.
        queue_.push_back([job] { job->Get(); });
        if (running_)
            return;
        running_ = true;
        std::thread([this] { Run(); }).detach();
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The empty check and the clearing of running_ share one lock with Add. A job is
                // therefore either seen by this loop or finds running_ false and starts a new
                // thread; none is left waiting in the queue.
                if (queue_.empty()) {
                    running_ = false;
                    return;
                }
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs outside the lock, so Add does not wait for a decode in progress.
            job();
        }
    }

    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
};

DecodeWorker& Worker() {
    // Never destroyed: a detached worker may still be finishing a job as the program exits.
    static auto* worker = new DecodeWorker();
    return *worker;
}

}  // namespace

void AudioClip::SetDecodeAhead(bool on) {
    decodeAhead = on;
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file,
                                               std::string& error) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (sf == nullptr) {
        error = std::string("cannot decode sound: ") + sf_strerror(nullptr);
        return nullptr;
    }
    sf_close(sf);
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0) {
        error = "unsupported sound: " + std::to_string(info.channels) + " channels at " +
                std::to_string(info.samplerate) + " Hz (mono or stereo needed)";
        return nullptr;
    }
    auto clip = Create(file.filename().string(), {}, info.channels, info.samplerate);
    clip->decoding_ = std::make_shared<Decoding>();
    clip->decoding_->file = file;
    clip->decoding_->frames = info.frames;
    clip->decoding_->channels = info.channels;
    // Create got no samples and set the count to 0, so the header's count replaces it. samples()
    // and length() thus answer without decoding.
    clip->frames_ = static_cast<int>(info.frames);
    if (decodeAhead)
        Worker().Add(clip->decoding_);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->name_ = std::move(name);
    clip->data_ = std::move(samples);
    // Any count other than 2 is treated as mono. The frame count below rounds down: 5 stereo
    // samples make 2 frames.
    clip->channels_ = channels == 2 ? 2 : 1;
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    clip->frames_ =
        static_cast<int>(clip->data_.size() / static_cast<std::size_t>(clip->channels_));
    return clip;
}

const std::vector<float>& AudioClip::data() const {
    return decoding_ ? decoding_->Get() : data_;
}

int AudioClip::samples() const {
    return frames_;
}

float AudioClip::length() const {
    // The divisor is above zero: Create replaces a frequency of 0 or less with 44100, and LoadFile
    // rejects such files.
    return static_cast<float>(samples()) / static_cast<float>(frequency_);
}

namespace {

std::unique_ptr<Asset> LoadClip(const std::filesystem::path& file, std::string& error) {
    auto clip = AudioClip::LoadFile(file, error);
    return clip;
}

// The bool exists so that its initializer runs during static initialization and registers both
// extensions.
const bool registered = [] {
    AssetDatabase::RegisterLoader(".wav", LoadClip);
    AssetDatabase::RegisterLoader(".ogg", LoadClip);
    return true;
}();

}  // namespace

}  // namespace engine
