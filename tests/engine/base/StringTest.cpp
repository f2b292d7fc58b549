// String: lenient conversions, formatting without a length limit, comparison.
#include <gtest/gtest.h>

#include <string>

#include "base/String.h"

using engine::String;

namespace {

// Checks a string object's lenient number and bool conversions, its formatting, its comparison and
// its ownership on creation. The conversions run from a table with one expected result per target
// type. The tests open an autorelease pool before they call create(), because the pool holds the
// reference that create() leaves behind.
struct ConversionCase {
    const char* text;
    int i;
    unsigned int u;
    double d;
    bool b;
};

class StringConversion : public ::testing::TestWithParam<ConversionCase> {};

// Numbers are read from the front and stop at the first character that does not fit: "12abc" gives
// 12, and "1e3" gives 1 as an integer but 1000 as a double.
TEST_P(StringConversion, FollowsAtoiAtofAndBoolRules) {
    engine::AutoreleasePool pool;
    const auto& c = GetParam();
    String* s = String::create(c.text);
    EXPECT_EQ(s->intValue(), c.i) << c.text;
    // Small negatives wrap: "-7" becomes 4294967296 - 7 = 4294967289.
    EXPECT_EQ(s->uintValue(), c.u) << c.text;
    EXPECT_DOUBLE_EQ(s->doubleValue(), c.d) << c.text;
    EXPECT_FLOAT_EQ(s->floatValue(), static_cast<float>(c.d)) << c.text;
    // Only "", "0" and "false" in lower case are false in the table; "0.0" and "FALSE" count as
    // true.
    EXPECT_EQ(s->boolValue(), c.b) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StringConversion,
    ::testing::Values(ConversionCase{"", 0, 0u, 0.0, false}, ConversionCase{"0", 0, 0u, 0.0, false},
                      ConversionCase{"false", 0, 0u, 0.0, false}, ConversionCase{"true", 0, 0u, 0.0, true},
                      ConversionCase{"1", 1, 1u, 1.0, true}, ConversionCase{"12abc", 12, 12u, 12.0, true},
                      ConversionCase{"abc", 0, 0u, 0.0, true}, ConversionCase{"  42", 42, 42u, 42.0, true},
                      ConversionCase{"-7", -7, 4294967289u, -7.0, true},
                      ConversionCase{"+5", 5, 5u, 5.0, true}, ConversionCase{"3.50", 3, 3u, 3.5, true},
                      ConversionCase{"0.0", 0, 0u, 0.0, true}, ConversionCase{"1e3", 1, 1u, 1000.0, true},
                      ConversionCase{"-2.25xyz", -2, 4294967294u, -2.25, true},
                      ConversionCase{"FALSE", 0, 0u, 0.0, true}));

TEST(String, HugeNumbersSaturateInsteadOfOverflowing) {
    engine::AutoreleasePool pool;
    EXPECT_EQ(String::create("99999999999999999999")->intValue(), 2147483647);
    EXPECT_EQ(String::create("-99999999999999999999")->intValue(), -2147483647 - 1);
    // Too large for 32 bits, so it stops at the maximum instead of keeping the low bits.
    EXPECT_EQ(String::create("99999999999")->uintValue(), 4294967295u);
}

TEST(String, FormatHasNoLengthLimit) {
    engine::AutoreleasePool pool;
    std::string big(5000, 'x');
    String* s = String::createWithFormat("[%s|%d|%.2f]", big.c_str(), 17, 2.5);
    EXPECT_EQ(s->getStdString(), "[" + big + "|17|2.50]");
    // The 10 extra characters are two brackets, two bars, "17" and "2.50".
    EXPECT_EQ(s->length(), big.size() + 10);
    EXPECT_STREQ(s->getCString(), s->str().c_str());
}

TEST(String, CompareAndIsEqual) {
    engine::AutoreleasePool pool;
    String* a = String::create("apple");
    EXPECT_EQ(a->compare("apple"), 0);
    EXPECT_LT(a->compare("banana"), 0);
    EXPECT_GT(a->compare("aardvark"), 0);
    // Null sorts before a real string instead of being an error.
    EXPECT_GT(a->compare(nullptr), 0);
    EXPECT_TRUE(a->isEqual(String::create("apple")));
    EXPECT_FALSE(a->isEqual(String::create("Apple")));
    EXPECT_FALSE(a->isEqual(nullptr));
}

TEST(String, CreateIsAutoreleasedOnce) {
    // Declared outside the inner scope because the object has to outlive the pool.
    String* s = nullptr;
    {
        engine::AutoreleasePool pool;
        s = String::create("x");
        EXPECT_EQ(s->getReferenceCount(), 1u);
        EXPECT_TRUE(pool.contains(s));
        // Raises the count to 2. The closing pool takes one reference away, so exactly one must be
        // left.
        s->retain();
    }
    EXPECT_EQ(s->getReferenceCount(), 1u);
    // Gives up the reference taken by retain() and deletes the string.
    s->release();
}

} // namespace
