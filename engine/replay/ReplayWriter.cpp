/*
 * Creates the replay file, then appends queued text to it in arrival order from a worker thread.
 * Append pushes under the mutex and wakes Run, which takes one text at a time; Drain waits until
 * the queue is empty and the worker idle. Where no thread could be started, Append writes
 * directly. MakeRoomForReplay has to run before a writer opens last.replay, since the constructor
 * truncates that file.
 */
#include "engine/replay/ReplayWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <system_error>

namespace engine {

ReplayWriter::ReplayWriter(std::filesystem::path file) : file_(std::move(file)) {
    // Truncated here so a run that writes nothing still leaves no stale replay behind.
    if (std::FILE* f = std::fopen(file_.c_str(), "wb"))
        std::fclose(f);
    else
        failed_ = true;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No threads (a web build without them): each append is written where it is made.
    }
}

ReplayWriter::~ReplayWriter() {
    if (!thread_.joinable())
        return;
    Drain();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ReplayWriter::Append(std::string text) {
    if (text.empty())
        return;
    if (!thread_.joinable()) {
        Write(text);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(text));
    }
    wake_.notify_one();
}

bool ReplayWriter::Drain() {
    if (!thread_.joinable())
        return !failed_;
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: Run pops a text before writing it, so busy_ covers the one
    // still on its way to disk.
    drained_.wait(lock, [this] { return queue_.empty() && !busy_; });
    return !failed_;
}

void ReplayWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // The queue is tested too, so text queued before the stop is still handled.
        if (queue_.empty() && stop_)
            return;
        std::string text = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // After a failure the texts are still popped, but dropped, so Drain can return.
        const bool skip = failed_;
        // Released during the disk write so that Append can go on queueing.
        lock.unlock();
        const bool ok = skip || Write(text);
        lock.lock();
        if (!ok)
            failed_ = true;
        busy_ = false;
        if (queue_.empty())
            drained_.notify_all();
    }
}

bool ReplayWriter::Write(const std::string& text) {
    if (failed_)
        return false;
    std::FILE* f = std::fopen(file_.c_str(), "ab");
    bool ok = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int savedErrno = errno;
    if (f != nullptr && std::fclose(f) != 0)
        ok = false;
    if (!ok)
        std::cerr << "ragmerge: cannot write the replay '" << file_.string()
                  << "': " << std::strerror(savedErrno) << "\n";
    if (!thread_.joinable() && !ok)
        failed_ = true;
    return ok;
}

bool MakeRoomForReplay(const std::filesystem::path& dataDir, int keep, std::filesystem::path& file,
                       std::string& error) {
    const std::filesystem::path folder = dataDir / "replays";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the replay folder '" + folder.string() + "': " + ec.message();
        return false;
    }
    auto nth = [&folder](int i) {
        return folder /
               (i == 0 ? std::string("last.replay") : "last-" + std::to_string(i) + ".replay");
    };
    // Oldest first, so a rename does not overwrite a file still to be moved: with keep 3, last-1
    // becomes last-2, then last becomes last-1.
    for (int i = keep - 1; i > 0; --i) {
        if (std::filesystem::exists(nth(i - 1), ec))
            std::filesystem::rename(nth(i - 1), nth(i), ec);
    }
    file = nth(0);
    return true;
}

}  // namespace engine
