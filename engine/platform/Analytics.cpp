/*
 * Turns game events into analytics records and hands them to whichever sink is current. The static
 * calls load an atomic pointer and fall back to a sink that discards everything. The file sink
 * builds a JSON line first, then takes its mutex to check the size bound, rotate if needed and
 * append, so the descriptor and byte count change together. The memory sink keeps the same events
 * in a vector, with the same time rounding.
 */
#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {
namespace {

NullAnalyticsSink& NullSink() {
    static NullAnalyticsSink sink;
    return sink;
}

// An unset clock or a NaN or infinite reading becomes 0, since JSON has no form for non-finite
// numbers. Otherwise 12.3456789 becomes 12.345679.
double RoundedSeconds(const SecondsClock& clock) {
    double t = clock ? clock() : 0.0;
    if (!std::isfinite(t)) {
        return 0.0;
    }
    return std::round(t * 1e6) / 1e6;
}

// Opens the file for appending only when it is a plain file of the folder: a link is not
// followed out of it, and a FIFO, which would block the game at start, is refused. -1 with
// `problem` set otherwise.
int OpenPlainForAppend(const std::filesystem::path& file, std::string& problem) {
    const int fd = ::open(
        file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        // ELOOP is what O_NOFOLLOW yields when the last path component is a link, and its system
        // text would not explain that.
        problem = errno == ELOOP ? "it is a symbolic link; the game writes only plain files there"
                                 : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    // Checking the open descriptor rather than the path means the file examined is the one that
    // will be written. Non-blocking mode is needed just for the open, so it is cleared afterwards.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = "it is not a regular file";
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

std::atomic<AnalyticsSink*> Analytics::current_{nullptr};

void Analytics::SetSink(AnalyticsSink* sink) {
    // Release here pairs with the acquire in Sink(), so a thread that sees the new pointer also
    // sees the sink fully constructed.
    current_.store(sink, std::memory_order_release);
}

AnalyticsSink& Analytics::Sink() {
    AnalyticsSink* sink = current_.load(std::memory_order_acquire);
    return sink != nullptr ? *sink : NullSink();
}

std::unique_ptr<FileAnalyticsSink> FileAnalyticsSink::Open(const std::filesystem::path& dataDir,
                                                           std::string* error, SecondsClock clock,
                                                           std::uint64_t maxBytes) {
    std::filesystem::path file = dataDir / kFileName;
    std::string problem;
    int fd = OpenPlainForAppend(file, problem);
    if (fd < 0) {
        if (error != nullptr)
            *error = "cannot open analytics file '" + file.string() + "' for appending: " + problem;
        return nullptr;
    }
    struct stat info {};
    // Bytes left by earlier runs count towards the bound, because the file is opened for
    // appending.
    std::uint64_t size = ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return std::unique_ptr<FileAnalyticsSink>(
        new FileAnalyticsSink(fd, std::move(file), std::move(clock), maxBytes, size));
}

FileAnalyticsSink::FileAnalyticsSink(int fd, std::filesystem::path filePath, SecondsClock clock,
                                     std::uint64_t maxBytes, std::uint64_t size)
    : fd_(fd),
      maxBytes_(maxBytes),
      size_(size),
      filePath_(std::move(filePath)),
      clock_(std::move(clock)) {}

FileAnalyticsSink::~FileAnalyticsSink() {
    if (fd_ >= 0)
        ::close(fd_);
}

void FileAnalyticsSink::ReportFailure(const std::string& what) {
    if (!reportedFailure_) {
        reportedFailure_ = true;
        LogWarning("analytics: " + what + "; further reports may be lost");
    }
}

// Called from Write with mutex_ held. The old descriptor is closed after the new one has opened,
// so a failure at either step leaves fd_ open and size_ unchanged.
void FileAnalyticsSink::Rotate() {
    std::filesystem::path previous = filePath_;
    previous.replace_filename(kPreviousFileName);
    if (::rename(filePath_.c_str(), previous.c_str()) != 0) {
        ReportFailure("cannot move '" + filePath_.string() + "' to '" + previous.string() +
                      "': " + std::strerror(errno));
        return;
    }
    std::string problem;
    int fd = OpenPlainForAppend(filePath_, problem);
    if (fd < 0) {
        ReportFailure("cannot reopen '" + filePath_.string() + "': " + problem);
        return;
    }
    ::close(fd_);
    fd_ = fd;
    size_ = 0;
}

void FileAnalyticsSink::Initialize() {
    Write("initialize", nullptr);
}
void FileAnalyticsSink::LevelStarted(const std::string& level) {
    Write("level_started", &level);
}
void FileAnalyticsSink::LevelFailed() {
    Write("level_failed", nullptr);
}
void FileAnalyticsSink::LevelCompleted() {
    Write("level_completed", nullptr);
}

void FileAnalyticsSink::Write(const char* event, const std::string* level) {
    nlohmann::ordered_json object;
    object["event"] = event;
    // A null pointer leaves the key out altogether, while an empty level would still be written as
    // "".
    if (level != nullptr) {
        object["level"] = *level;
    }
    object["t"] = RoundedSeconds(clock_);
    if (gameClock_) {
        object["game_t"] = RoundedSeconds(gameClock_);
    }
    // Invalid UTF-8 in the level text is replaced rather than thrown on.
    std::string line = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';

    // The line is built before locking; from here the size check, rotation and write must be one
    // step, or two threads could both rotate or miscount size_.
    std::lock_guard lock(mutex_);
    // With a bound of 100 and 80 bytes present, a 20-byte line still fits and a 30-byte line
    // rotates. An empty file is never rotated, so a line longer than the bound is written whole
    // instead of replacing the previous file with nothing.
    if (size_ > 0 && size_ + line.size() > maxBytes_)
        Rotate();
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        // A write may accept fewer bytes than asked, so the loop goes on from where it stopped,
        // and size_ counts what was really written even if a later pass fails.
        ssize_t written = ::write(fd_, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            ReportFailure("cannot write to '" + filePath_.string() + "': " + std::strerror(errno));
            return;
        }
        size_ += static_cast<std::uint64_t>(written);
        data += written;
        left -= static_cast<size_t>(written);
    }
}

MemoryAnalyticsSink::MemoryAnalyticsSink(SecondsClock clock) : clock_(std::move(clock)) {}

void MemoryAnalyticsSink::Initialize() {
    events_.push_back({"initialize", "", RoundedSeconds(clock_)});
}
void MemoryAnalyticsSink::LevelStarted(const std::string& level) {
    events_.push_back({"level_started", level, RoundedSeconds(clock_)});
}
void MemoryAnalyticsSink::LevelFailed() {
    events_.push_back({"level_failed", "", RoundedSeconds(clock_)});
}
void MemoryAnalyticsSink::LevelCompleted() {
    events_.push_back({"level_completed", "", RoundedSeconds(clock_)});
}

}  // namespace engine
