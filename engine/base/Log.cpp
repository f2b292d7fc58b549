// Logging sink: stderr by default, replaceable for tests.
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
// Sends each message that reaches the minimum level to the installed sink, or to stderr when there
// is none. One mutex guards the level and the sink and is held during output, so lines from
// different threads do not mix. It is not recursive: a sink must not call log() or the setters
// here.
std::mutex g_logMutex;
LogLevel g_minLevel = LogLevel::Info;
LogSink g_sink;
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void log(LogLevel level, const char* tag, const std::string& message) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (level < g_minLevel) return;
    if (g_sink) {
        g_sink(level, tag ? tag : "", message);
        return;
    }
    std::fprintf(stderr, "[%s] %s: %s\n", levelName(level), tag ? tag : "", message.c_str());
}

void logDebug(const char* tag, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy and leaves ap for the real
    // formatting.
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        // One extra byte for the terminator: "%d" with 42 measures 2 and needs 3.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, ap);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(ap);
    log(LogLevel::Debug, tag, text);
}

void setMinimumLogLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_minLevel = level;
}

LogLevel minimumLogLevel() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_minLevel;
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_sink = std::move(sink);
}

}  // namespace engine
