// Wall clock with a replaceable source.
#include "base/Clock.h"

#include <chrono>

namespace engine {

namespace {
// Read on the engine thread; tests replace it before starting anything that reads the clock.
std::function<int64_t()> g_source;
} // namespace

int64_t WallClock::nowMicroseconds() {
    if (g_source) return g_source();
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t WallClock::nowSeconds() {
    int64_t us = nowMicroseconds();
    // Floor division so that times before the epoch still round down.
    return us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
}

void WallClock::setSource(std::function<int64_t()> microsecondsSource) {
    g_source = std::move(microsecondsSource);
}

void WallClock::setFixedMicroseconds(int64_t micros) {
    setSource([micros] { return micros; });
}

} // namespace engine
