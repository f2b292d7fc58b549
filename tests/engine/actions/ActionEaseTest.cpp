// Easing curves at the ends and the middle, checked through the progress they hand on.
#include <cmath>
#include <functional>
#include <string>

#include "ActionTestSupport.h"

namespace actions_test {
namespace {

// Checks easing wrappers by the progress they pass to an inner action. Each EaseCase wraps a
// Probe, which records the values it receives, and the parameterised test calls update directly at
// 0, 0.5 and 1 without a node. A separate test samples the bounce curve itself, and the last one
// runs an eased action on a node to cover timing and stopping.
struct EaseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> wrap;
    float at0, atHalf, at1;
};

class Easing : public ::testing::TestWithParam<EaseCase> {
  protected:
    // Lives as long as the fixture, so the autoreleased probe and wrapper last through the whole
    // test body.
    AutoreleasePool pool;
};

TEST_P(Easing, HandsOnTheEasedProgress) {
    const EaseCase& c = GetParam();
    Probe* probe = Probe::create(2.0f);
    ActionEase* ease = c.wrap(probe);
    ASSERT_NE(ease, nullptr);
    // The wrapper takes its duration from the inner action: easing bends progress, not length.
    EXPECT_FLOAT_EQ(ease->getDuration(), 2.0f);
    ease->update(0.0f);
    ease->update(0.5f);
    ease->update(1.0f);
    // One value per update: the wrapper neither skips nor repeats a call.
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_NEAR(probe->seen[0], c.at0, 1e-5);
    EXPECT_NEAR(probe->seen[1], c.atHalf, 1e-5);
    EXPECT_NEAR(probe->seen[2], c.at1, 1e-5);
}

// EaseOut raises t to 1 / rate, so rate 2 gives 0.5^(1/2), about 0.7071, and rate 0.5 gives 0.5^2
// = 0.25.
const float kSqrtHalf = std::sqrt(0.5f);

// The exponential ends need care. ExponentialIn follows 2^(10(t - 1)) - 0.001, which is about
// -0.00002 at 0, outside the tolerance, so 0 must be handed on as exactly 0; at 1 the formula's
// 0.999 stays. ExponentialOut follows 1 - 2^(-10t), about 0.99902 at 1, so the end must be set to
// 1.
INSTANTIATE_TEST_SUITE_P(
    Actions, Easing,
    ::testing::Values(
        EaseCase{"In2", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }, 0.0f, 0.25f, 1.0f},
        EaseCase{"Out2", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }, 0.0f, kSqrtHalf, 1.0f},
        EaseCase{"Out05", [](ActionInterval* a) { return EaseOut::create(a, 0.5f); }, 0.0f, 0.25f, 1.0f},
        EaseCase{"ExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.0f,
                 1.0f / 32.0f - 0.001f, 0.999f},
        EaseCase{"ExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.0f,
                 1.0f - 1.0f / 32.0f, 1.0f},
        // With the default period 0.3, the sine at t = 0.5 is sin(17π/6) = 1/2.
        EaseCase{"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.0f,
                 1.0f + 0.5f / 32.0f, 1.0f},
        // u = -0.5: sin(-23π/6) = 1/2, negated.
        EaseCase{"ElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }, 0.0f, -0.5f / 32.0f,
                 1.0f},
        // Period 1: sin((0.5 - 0.25)·2π) = 1.
        EaseCase{"ElasticOutPeriod1", [](ActionInterval* a) { return EaseElasticOut::create(a, 1.0f); }, 0.0f,
                 1.0f + 1.0f / 32.0f, 1.0f},
        // Second arc: 7.5625·(0.5 - 1.5/2.75)² + 0.75 = 0.75 + 1/64.
        EaseCase{"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.0f, 0.765625f,
                 1.0f},
        // u = -0.5: 0.25·(−1.35079 + 1.70158) + 1.
        EaseCase{"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.0f,
                 1.0f + 0.25f * (1.70158f - 0.5f * 2.70158f), 1.0f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

TEST(EasingCurves, BounceOutRisesThroughFourArcs) {
    AutoreleasePool pool;
    EaseBounceOut* ease = EaseBounceOut::create(DelayTime::create(1.0f));
    // Each arc ends touching 1 and the curve dips between arcs.
    for (float edge : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        // Sampling 0.0001 before the edge stays on the arc that is ending. The first arc climbs at
        // a slope of 5.5 there, an error of about 0.00055, well inside the tolerance.
        EXPECT_NEAR(ease->ease(edge - 1e-4f), 1.0f, 2e-3) << edge;
    }
    EXPECT_LT(ease->ease(1.5f / 2.75f), ease->ease(1.0f / 2.75f));
    // The low points lie midway through the second, third and fourth arcs, and their distance from
    // 1 shrinks fourfold each time: 1/4, 1/16, 1/64.
    EXPECT_NEAR(ease->ease(1.5f / 2.75f), 0.75f, 1e-6);
    EXPECT_NEAR(ease->ease(2.25f / 2.75f), 0.9375f, 1e-6);
    EXPECT_NEAR(ease->ease(2.625f / 2.75f), 0.984375f, 1e-6);
}

TEST_F(ActionsTest, EasedActionRunsThroughTheManagerAndStopsItsInner) {
    RecordingNode* node = runningNode();
    Probe* probe = Probe::create(1.0f);
    node->runAction(EaseOut::create(probe, 2.0f));
    step(1.0f / 60.0f);
    step(0.25f);
    step(1.0f);
    ASSERT_EQ(probe->seen.size(), 3u);
    // The first step only applies 0. After 0.25 of 1 s, rate 2 gives the square root of 0.25,
    // which is 0.5.
    EXPECT_NEAR(probe->seen[1], 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(probe->seen[2], 1.0f);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace actions_test
