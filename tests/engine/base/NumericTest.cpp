// Conversions of outside numbers: saturated at the target's range, NaN to the fallback, and
// the range check that goes with them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Numeric.h"

using engine::fitsIn;
using engine::saturatingCast;

namespace {

// Runs a table of doubles through the saturating cast and the range check for int and uint32_t,
// then spot-checks a wider and a narrower target. The rows sit on both sides of the limits, where
// truncation and saturation are easiest to confuse.
TEST(Numeric, SaturatingCastsAndRangeChecks) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    struct Case {
        double v;
        int asInt;
        uint32_t asUnsigned;
        bool fitsInt, fitsUnsigned;
    } cases[] = {
        {0, 0, 0, true, true},
        {-0.9, 0, 0, true, true},
        {2.9, 2, 2, true, true},
        {-2.9, -2, 0, true, false},
        {2147483647.0, 2147483647, 2147483647u, true, true},
        {2147483647.9, 2147483647, 2147483647u, true, true},
        {2147483648.0, 2147483647, 2147483648u, false, true},
        {-2147483648.0, -2147483647 - 1, 0, true, false},
        {-2147483649.0, -2147483647 - 1, 0, false, false},
        {3000000000.0, 2147483647, 3000000000u, false, true},
        {4294967296.0, 2147483647, 4294967295u, false, false},
        {1e10, 2147483647, 4294967295u, false, false},
        {-1e10, -2147483647 - 1, 0, false, false},
        {inf, 2147483647, 4294967295u, false, false},
        {-inf, -2147483647 - 1, 0, false, false},
        {nan, 7, 7, false, false},
    };
    for (const Case& c : cases) {
        // A fallback of 7 tells the NaN row apart from a value that converts to 0.
        EXPECT_EQ(saturatingCast<int>(c.v, 7), c.asInt) << c.v;
        EXPECT_EQ(saturatingCast<uint32_t>(c.v, 7u), c.asUnsigned) << c.v;
        EXPECT_EQ(fitsIn<int>(c.v), c.fitsInt) << c.v;
        // The range check looks at the truncated value: -0.9 fits unsigned because it becomes 0,
        // while -2.9 becomes -2 and does not.
        EXPECT_EQ(fitsIn<uint32_t>(c.v), c.fitsUnsigned) << c.v;
    }
    EXPECT_EQ(saturatingCast<int64_t>(1e300), std::numeric_limits<int64_t>::max());
    // 300 is cut to 255, not wrapped to 44.
    EXPECT_EQ(saturatingCast<uint8_t>(300.0), 255);
}

} // namespace
