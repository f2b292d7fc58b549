// The engine random source: a Mersenne Twister with an optional scripted prefix.
#include "base/Random.h"

#include <chrono>

namespace engine {

namespace {
// Serves draws from one lazily created, process-wide source: queued script values are used up
// before the Mersenne Twister is asked, and a scripted draw leaves the generator's own state where
// it was.
RandomSource* g_instance = nullptr;
}

RandomSource* RandomSource::getInstance() {
    if (!g_instance) g_instance = new RandomSource();
    return g_instance;
}

void RandomSource::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

RandomSource::RandomSource() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Folds the high half of the tick count into the low half, which alone would survive the cast
    // to a 32-bit seed.
    _engine.seed(static_cast<uint32_t>(now ^ (now >> 32)));
}

uint32_t RandomSource::next32() {
    ++_draws;
    if (!_script.empty()) {
        uint32_t v = _script.front();
        _script.pop_front();
        return v;
    }
    return static_cast<uint32_t>(_engine());
}

double RandomSource::nextFloat01() {
    return static_cast<double>(next32()) / 4294967295.0;
}

void RandomSource::seed(uint32_t value) {
    _engine.seed(value);
    _draws = 0;
}

void RandomSource::setScriptedSequence(const std::vector<uint32_t>& values) {
    // Replaces whatever was still queued; a second call does not add to the first.
    _script.assign(values.begin(), values.end());
}

void RandomSource::clearScriptedSequence() {
    _script.clear();
}

} // namespace engine
