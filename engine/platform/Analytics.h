#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/ProgramClock.h"

namespace engine {

// Receives the game's analytics reports. Implementations must not throw; a sink that cannot
// deliver drops the report (and may log once).
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Initialize() = 0;
    // level is the level number as text, e.g. "1".
    virtual void LevelStarted(const std::string& level) = 0;
    virtual void LevelFailed() = 0;
    virtual void LevelCompleted() = 0;
};

// Discards every report.
class NullAnalyticsSink final : public AnalyticsSink {
public:
    void Initialize() override {}
    void LevelStarted(const std::string&) override {}
    void LevelFailed() override {}
    void LevelCompleted() override {}
};

// Appends one JSON object a line to <dataDir>/analytics.jsonl, keys in the order event, level
// (level_started only), t:
//   {"event":"level_started","level":"1","t":12.5}
// t is seconds from the clock (by default since program start), rounded to microseconds. With a
// game clock set, game_t follows t: the world's game time, equal in two runs of one seed. Each
// line reaches the file with a single append write before the call returns, so lines from a
// killed process are whole. A line that would take the file past the size bound first moves it
// to analytics.jsonl.1 (replacing the previous one), so the two files stay within twice the bound.
class FileAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kPreviousFileName = "analytics.jsonl.1";
    static constexpr std::uint64_t kDefaultMaxBytes = 4u << 20;

    // Returns null and writes a message naming the file to error (if not null) when the file
    // cannot be opened for appending. The directory must exist.
    static std::unique_ptr<FileAnalyticsSink> Open(const std::filesystem::path& dataDir,
                                                   std::string* error,
                                                   SecondsClock clock = SecondsSinceProgramStart,
                                                   std::uint64_t maxBytes = kDefaultMaxBytes);
    ~FileAnalyticsSink() override;
    FileAnalyticsSink(const FileAnalyticsSink&) = delete;
    FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

    void Initialize() override;
    void LevelStarted(const std::string& level) override;
    void LevelFailed() override;
    void LevelCompleted() override;

    const std::filesystem::path& FilePath() const { return filePath_; }
    // Set (or clear with an empty clock) from the thread that reports, while no report is made.
    void SetGameClock(SecondsClock gameClock) { gameClock_ = std::move(gameClock); }

private:
    FileAnalyticsSink(int fd, std::filesystem::path filePath, SecondsClock clock,
                      std::uint64_t maxBytes, std::uint64_t size);
    void Write(const char* event, const std::string* level);
    void Rotate();
    void ReportFailure(const std::string& what);

    int fd_;
    std::uint64_t maxBytes_;
    std::uint64_t size_;
    std::filesystem::path filePath_;
    SecondsClock clock_;
    SecondsClock gameClock_;
    std::mutex mutex_;
    bool reportedFailure_ = false;
};

struct AnalyticsEvent {
    std::string event;  // "initialize", "level_started", "level_failed", "level_completed"
    std::string level;  // set for level_started only
    double t = 0.0;
};

// Records the reports in memory, for tests.
class MemoryAnalyticsSink final : public AnalyticsSink {
public:
    explicit MemoryAnalyticsSink(SecondsClock clock = SecondsSinceProgramStart);

    void Initialize() override;
    void LevelStarted(const std::string& level) override;
    void LevelFailed() override;
    void LevelCompleted() override;

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    SecondsClock clock_;
    std::vector<AnalyticsEvent> events_;
};

// The process-wide sink the game reports to. Starts as a null sink.
class Analytics {
public:
    // Does not take ownership: the sink must outlive its time as current. Null restores the
    // null sink.
    static void SetSink(AnalyticsSink* sink);
    static AnalyticsSink& Sink();

    static void Initialize() { Sink().Initialize(); }
    static void LevelStarted(const std::string& level) { Sink().LevelStarted(level); }
    static void LevelFailed() { Sink().LevelFailed(); }
    static void LevelCompleted() { Sink().LevelCompleted(); }

private:
    static std::atomic<AnalyticsSink*> current_;
};

}  // namespace engine
