// Text forms of points, sizes and rects: well-formed, spaced and malformed inputs.
#include <gtest/gtest.h>

#include <string>

#include "base/StringForms.h"

using namespace engine;

namespace {

// Feeds text forms of points, sizes and rects to the parsers and checks that malformed input gives
// zero as a whole, never a partly filled result. Two parameterised tables cover parsing, and a
// last test prints values and reads them back.
struct PointCase {
    const char* text;
    float x, y;
};

// Carries no state; it only ties the table rows to the test body.
class PointForm : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointForm, ParsesOrGivesZero) {
    const auto& c = GetParam();
    Vec2 p = PointFromString(c.text);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
    // Negative zero compares equal to 0 here, so the row with -0 expects plain 0.
    EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
    // Points and sizes share one table, so a row added for one is checked for both.
    Size s = SizeFromString(c.text); // same grammar
    EXPECT_FLOAT_EQ(s.width, c.x) << c.text;
    EXPECT_FLOAT_EQ(s.height, c.y) << c.text;
}

// Spaces are allowed around braces and numbers. A missing brace, a third number, trailing text or
// nan zeroes both parts: "{10,20" gives 0, 0 and not 10, 20.
INSTANTIATE_TEST_SUITE_P(Table, PointForm,
                         ::testing::Values(PointCase{"{1,2}", 1, 2}, PointCase{"{ -3.5 , 4e1 }", -3.5f, 40},
                                           PointCase{"  {0.25,-0}  ", 0.25f, 0}, PointCase{"{10,20", 0, 0},
                                           PointCase{"10,20", 0, 0}, PointCase{"{10}", 0, 0},
                                           PointCase{"{a,b}", 0, 0}, PointCase{"{1,2,3}", 0, 0},
                                           PointCase{"{1,2}x", 0, 0}, PointCase{"", 0, 0},
                                           PointCase{"{,}", 0, 0}, PointCase{"{1,nan}", 0, 0}));

struct RectCase {
    const char* text;
    Rect r;
};

class RectForm : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectForm, ParsesOrGivesZero) {
    const auto& c = GetParam();
    Rect r = RectFromString(c.text);
    // On failure the parsed rect is printed in the same text form, so it can be compared with the
    // input.
    EXPECT_TRUE(r.equals(c.r)) << c.text << " -> " << StringFromRect(r);
}

// The bad rows break one level at a time: an outer brace, an inner pair, the nesting or the comma
// between the pairs.
INSTANTIATE_TEST_SUITE_P(
    Table, RectForm,
    ::testing::Values(RectCase{"{{1,2},{3,4}}", Rect(1, 2, 3, 4)},
                      RectCase{" { { 1.5 , 2 } , { 30 , 40.25 } } ", Rect(1.5f, 2, 30, 40.25f)},
                      RectCase{"{{1,2},{3,4}", Rect::ZERO}, RectCase{"{{1,2},{3}}", Rect::ZERO},
                      RectCase{"{1,2,3,4}", Rect::ZERO}, RectCase{"{{1,2}{3,4}}", Rect::ZERO},
                      RectCase{"", Rect::ZERO}));

TEST(StringForms, PrintedFormsReadBack) {
    Vec2 p(1.5f, -2.0f);
    EXPECT_EQ(StringFromPoint(p), "{1.5,-2}");
    EXPECT_EQ(PointFromString(StringFromPoint(p)), p);
    // 0.1f has no exact decimal form of one digit, so the exact comparison below needs text that
    // reads back to the same float.
    Size s(0.1f, 300.0f);
    EXPECT_EQ(SizeFromString(StringFromSize(s)), s);
    Rect r(-1.25f, 2.0f, 1e-3f, 7.0f);
    EXPECT_TRUE(RectFromString(StringFromRect(r)).equals(r));
    EXPECT_EQ(StringFromRect(Rect(1, 2, 3, 4)), "{{1,2},{3,4}}");
}

} // namespace
