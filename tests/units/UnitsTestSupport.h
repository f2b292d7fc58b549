// Shared helpers of the unit tests: scripted draws of CommonUtiles::myRand_0_1.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Random.h"

namespace unittest {

// The 32-bit draw that myRand_0_1 turns into r (r in [0, 1]).
inline uint32_t drawOf(double r) {
    return static_cast<uint32_t>(r * 2147483648.0);
}

// Queues draws r0, r1, ... on a freshly seeded random source (draw count 0).
inline void scriptDraws(const std::vector<double>& rs) {
    engine::RandomSource* source = engine::RandomSource::getInstance();
    source->clearScriptedSequence();
    source->seed(7);
    std::vector<uint32_t> values;
    for (double r : rs)
        values.push_back(drawOf(r));
    source->setScriptedSequence(values);
}

inline uint64_t drawsMade() {
    return engine::RandomSource::getInstance()->drawCount();
}

} // namespace unittest
