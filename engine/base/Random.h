// The engine's one random source: 32-bit draws used by engine internals (random array picks,
// particle variances) and offered to the game. Seeded from the time by default; tests seed it
// or script the exact draws, and can read how many draws were made.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace engine {

class RandomSource {
  public:
    static RandomSource* getInstance();
    // Test-only: drops the instance; the next getInstance starts fresh (time-seeded).
    static void destroyInstance();

    // 32 random bits. A scripted value is used first while any remain.
    uint32_t next32();
    // next32() / 4294967295.0, so both 0.0 and 1.0 are possible.
    double nextFloat01();
    // Reseeds the generator (scripted values still come first) and clears the draw count.
    void seed(uint32_t value);
    // Queues values that the next draws return in order; afterwards the generator continues.
    void setScriptedSequence(const std::vector<uint32_t>& values);
    void clearScriptedSequence();
    std::size_t scriptedRemaining() const { return _script.size(); }
    // Draws made since creation or the last seed / resetDrawCount.
    uint64_t drawCount() const { return _draws; }
    void resetDrawCount() { _draws = 0; }

  private:
    RandomSource();
    std::mt19937 _engine;
    std::deque<uint32_t> _script;
    uint64_t _draws = 0;
};

} // namespace engine
