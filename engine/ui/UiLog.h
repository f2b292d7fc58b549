// Warnings of the UI module: printf-style text logged at warning level under the "ui" tag.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/Log.h"

namespace engine {

inline void uiWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void uiWarn(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    log(LogLevel::Warning, "ui", buffer);
}

} // namespace engine
