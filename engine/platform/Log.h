#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Receives every log line. The default handler writes "[ragmerge] <level>: <message>" to stderr.
using LogHandler = std::function<void(LogLevel, std::string_view)>;

// Replaces the handler for all threads and returns the previous one; an empty handler restores
// the default. Handlers are called under a lock, so they must not log themselves.
LogHandler SetLogHandler(LogHandler handler);

void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

}  // namespace engine
