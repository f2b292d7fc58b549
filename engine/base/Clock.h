// Wall clock (time since the epoch) behind a replaceable source, so tests can fix the time.
// Frame time never comes from here; it comes from the director's dt.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
  public:
    // Whole seconds since 1970-01-01 UTC.
    static int64_t nowSeconds();
    static int64_t nowMicroseconds();

    // Replaces the source with one returning microseconds since the epoch; empty restores
    // the system clock.
    static void setSource(std::function<int64_t()> microsecondsSource);
    // Shorthand: a source that always returns this time (microseconds since the epoch).
    static void setFixedMicroseconds(int64_t micros);
    static void resetSource() { setSource({}); }
};

} // namespace engine
