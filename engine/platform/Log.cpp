/*
 * Sends each log message to an installed handler, or to stderr when none is set. One mutex covers
 * both delivery and replacing the handler.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace engine {
namespace {

// A function-local static is built on first use, so logging works even during other files' static
// initialization.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

LogHandler& CurrentHandler() {
    static LogHandler handler;
    return handler;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "log";
}

void Write(LogLevel level, std::string_view message) {
    // The handler runs with this non-recursive lock held, so it must not log or call SetLogHandler
    // itself.
    std::lock_guard lock(LogMutex());
    if (const LogHandler& handler = CurrentHandler()) {
        handler(level, message);
        return;
    }
    // One fwrite per line keeps lines from different threads whole.
    std::string line = "[ragmerge] ";
    line += LevelName(level);
    line += ": ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

LogHandler SetLogHandler(LogHandler handler) {
    std::lock_guard lock(LogMutex());
    // Returns the previous handler, letting a caller restore it later.
    return std::exchange(CurrentHandler(), std::move(handler));
}

void LogInfo(std::string_view message) {
    Write(LogLevel::Info, message);
}
void LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

}  // namespace engine
