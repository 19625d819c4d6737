#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Appends text to a file on a thread of its own, so a frame never waits for the disk. Writes
// keep their order; a failure is reported once on standard error and later writes are dropped.
class ReplayWriter {
public:
    // Starts a fresh file (truncating an old one).
    explicit ReplayWriter(std::filesystem::path file);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Queues `text` (taken) to be appended.
    void Append(std::string text);
    // Waits until everything queued is on disk; false when a write failed.
    bool Drain();

    const std::filesystem::path& file() const { return file_; }

private:
    void Run();
    // Appends now; false (said once) on failure.
    bool Write(const std::string& text);

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_, drained_;
    std::deque<std::string> queue_;
    bool busy_ = false, stop_ = false, failed_ = false;
    std::thread thread_;
};

// The data folder's replay files: "replays/last.replay" for the newest, then last-1.replay up to
// last-<keep-1>.replay for the ones before it. Shifts the older ones down to make room for a new
// last.replay and answers its path; false with `error` when the folder cannot be made.
bool MakeRoomForReplay(const std::filesystem::path& dataDir, int keep, std::filesystem::path& file,
                       std::string& error);

}  // namespace engine
