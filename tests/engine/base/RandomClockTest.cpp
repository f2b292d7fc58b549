// Random source (scripted draws, seeding, float range) and the injectable wall clock.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "base/Clock.h"
#include "base/Random.h"

using engine::RandomSource;
using engine::WallClock;

namespace {

// Checks a singleton random source that serves scripted draws before its seeded generator, and a
// wall clock whose source can be fixed and restored. The fixture destroys the singleton before and
// after each random test, so no seed, script or draw count carries over.
class RandomTest : public ::testing::Test {
  protected:
    void SetUp() override { RandomSource::destroyInstance(); }
    void TearDown() override { RandomSource::destroyInstance(); }
};

TEST_F(RandomTest, ScriptedDrawsComeFirstThenTheSeededGenerator) {
    auto* r = RandomSource::getInstance();
    r->seed(1234);
    std::vector<uint32_t> plain;
    for (int i = 0; i < 3; ++i)
        plain.push_back(r->next32());

    // Restarts the same stream, so plain holds what the generator must give once the script has
    // run out.
    r->seed(1234);
    r->setScriptedSequence({7u, 0u, 4294967295u});
    EXPECT_EQ(r->next32(), 7u);
    // A draw is divided by 4294967295, so the scripted 0 gives exactly 0.0 and the largest value
    // exactly 1.0.
    EXPECT_EQ(r->nextFloat01(), 0.0);
    EXPECT_EQ(r->nextFloat01(), 1.0);
    EXPECT_EQ(r->scriptedRemaining(), 0u);
    // the generator was not advanced by scripted draws
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r->next32(), plain[static_cast<size_t>(i)]);
    // Three scripted and three generated draws; the three made before the second seed are not
    // included.
    EXPECT_EQ(r->drawCount(), 6u);
    r->resetDrawCount();
    EXPECT_EQ(r->drawCount(), 0u);
}

TEST_F(RandomTest, FloatIsValueOverMaxAndStaysInRange) {
    auto* r = RandomSource::getInstance();
    r->setScriptedSequence({2147483648u});
    EXPECT_DOUBLE_EQ(r->nextFloat01(), 2147483648.0 / 4294967295.0);
    r->seed(99);
    double lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        double f = r->nextFloat01();
        ASSERT_GE(f, 0.0);
        ASSERT_LE(f, 1.0);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    // About 200 of 20000 even draws would fall below 0.01, so this is a loose check of spread.
    EXPECT_LT(lo, 0.01);
    EXPECT_GT(hi, 0.99);
}

TEST_F(RandomTest, DifferentSeedsGiveDifferentStreams) {
    auto* r = RandomSource::getInstance();
    r->seed(1);
    uint32_t a = r->next32(), b = r->next32();
    r->seed(2);
    // Fails only if both draws repeat; one chance match is allowed.
    EXPECT_FALSE(r->next32() == a && r->next32() == b);
}

TEST(WallClock, FixedSourceAndRestore) {
    WallClock::setFixedMicroseconds(1700000000123456LL);
    EXPECT_EQ(WallClock::nowMicroseconds(), 1700000000123456LL);
    EXPECT_EQ(WallClock::nowSeconds(), 1700000000LL);
    WallClock::setFixedMicroseconds(-1);
    // Rounds down: -1 microsecond belongs to second -1, not 0.
    EXPECT_EQ(WallClock::nowSeconds(), -1);
    WallClock::resetSource();
    auto sys =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The two clocks are read at different moments, so a small gap is allowed.
    EXPECT_LE(std::llabs(WallClock::nowSeconds() - sys), 2);
}

} // namespace
