// The engine's one logging function, with levels and a tag. Debug lines are off by default.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

void log(LogLevel level, const char* tag, const std::string& message);
// printf-style convenience for debug lines ("main" and the editors' tags).
void logDebug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

void setMinimumLogLevel(LogLevel level);
LogLevel minimumLogLevel();
// Replaces the sink (stderr by default); tests capture lines with it. Empty restores stderr.
using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& message)>;
void setLogSink(LogSink sink);

}  // namespace engine
