// Value and ValueMap: insertion order, conversions between kinds, deep copies, equality.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;

namespace {

// Exercises a variant value and its insertion-ordered map: order through erase and reinsert,
// conversion between kinds, deep copies, equality and writable container access. Containers hold
// values that may hold containers again, so the copy tests change a nested element and look for
// the change on the other side. Several tests build on earlier steps, so their statements cannot
// be reordered freely.
std::vector<std::string> keysOf(const ValueMap& m) {
    std::vector<std::string> out;
    for (auto& kv : m)
        out.push_back(kv.first);
    return out;
}

TEST(ValueMap, KeepsInsertionOrderThroughEraseAndReinsert) {
    ValueMap m;
    m["zulu"] = 1;
    m["alpha"] = "a";
    m.insert({"mike", Value(2.5)});
    m.emplace("bravo", true);
    // emplace() does not overwrite; second is false, and alpha keeps "a" instead of 9.
    EXPECT_FALSE(m.emplace("alpha", 9).second); // existing key untouched
    EXPECT_EQ(m.at("alpha").asString(), "a");
    m["zulu"] = 10; // replace keeps place
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"zulu", "alpha", "mike", "bravo"}));
    EXPECT_EQ(m.erase("alpha"), 1u);
    EXPECT_EQ(m.erase("alpha"), 0u);
    // An erased key has lost its place, so alpha returns at the end, behind bravo.
    m["alpha"] = 3;
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"zulu", "mike", "bravo", "alpha"}));
    // lookups still work after the index shift
    EXPECT_EQ(m.find("bravo")->second.asBool(), true);
    EXPECT_EQ(m.at("zulu").asInt(), 10);
    // The order here is zulu, mike, bravo, alpha, so erasing mike must return an iterator to
    // bravo.
    auto it = m.erase(m.find("mike"));
    EXPECT_EQ(it->first, "bravo");
    EXPECT_EQ(m.size(), 3u);
    EXPECT_EQ(m.count("mike"), 0u);
    EXPECT_EQ(m.find("mike"), m.end());
}

TEST(ValueMap, MissingKeyAtGivesNullWithoutInserting) {
    ValueMap m;
    const ValueMap& cm = m;
    EXPECT_TRUE(cm.at("nope").isNull());
    // The write compiles and runs but leaves no trace in the map, so at() cannot be used to add a
    // key.
    m.at("nope") = 5; // goes to a scratch value
    EXPECT_TRUE(m.empty());
    // operator[] does insert: the key now exists with a null value, hence the size of 1.
    EXPECT_TRUE(m["made"].isNull());
    EXPECT_EQ(m.size(), 1u);
}

// One value with the result expected from each conversion; d also serves for the float check.
struct ConvCase {
    Value v;
    int i;
    double d;
    bool b;
    std::string s;
};

TEST(Value, ScalarConversionsTable) {
    std::vector<ConvCase> cases = {
        {Value(), 0, 0.0, false, ""},
        {Value(true), 1, 1.0, true, "true"},
        {Value(false), 0, 0.0, false, "false"},
        {Value(42), 42, 42.0, true, "42"},
        {Value(-3), -3, -3.0, true, "-3"},
        {Value(7u), 7, 7.0, true, "7"},
        {Value(2.75f), 2, 2.75, true, "2.75"},
        {Value(0.1), 0, 0.1, true, "0.1"},
        {Value(-1.5), -1, -1.5, true, "-1.5"},
        {Value(3.0), 3, 3.0, true, "3"},
        {Value("12abc"), 12, 12.0, true, "12abc"},
        {Value("3.50"), 3, 3.5, true, "3.50"},
        {Value("false"), 0, 0.0, false, "false"},
        {Value("0"), 0, 0.0, false, "0"},
        {Value(""), 0, 0.0, false, ""},
        {Value(1e30), 2147483647, 1e30, true, "1e+30"},
        {Value(ValueVector{Value(1)}), 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        // Names the row by its expected text if a check fails; the rows that expect an empty
        // string look alike in that trace.
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d);
        EXPECT_FLOAT_EQ(c.v.asFloat(), static_cast<float>(c.d));
        EXPECT_EQ(c.v.asBool(), c.b);
        EXPECT_EQ(c.v.asString(), c.s);
    }
    // A negative int wraps to unsigned, here 4294967296 - 1.
    EXPECT_EQ(Value(-1).asUnsignedInt(), 4294967295u);
    // Above the int maximum of 2147483647, so the text must not be read through int.
    EXPECT_EQ(Value("4000000000").asUnsignedInt(), 4000000000u);
}

TEST(Value, CopiesAreDeepAndEqualityComparesKindAndContent) {
    ValueMap inner;
    inner["list"] = ValueVector{Value(1), Value("two"), Value(ValueMap{{"k", Value(false)}})};
    Value a(inner);
    Value b = a;
    EXPECT_EQ(a, b);
    // Reaches two levels down into b; a shared map or list would change a as well.
    b.asValueMap()["list"].asValueVector()[1] = "changed";
    EXPECT_NE(a, b);
    EXPECT_EQ(a.asValueMap().at("list").asValueVector()[1].asString(), "two");
    // The kind is compared before the number counts: int 1 differs from unsigned 1, and float from
    // double.
    EXPECT_NE(Value(1), Value(1u));
    EXPECT_NE(Value(1.0f), Value(1.0));
    EXPECT_EQ(Value("x"), Value(std::string("x")));
    EXPECT_EQ(Value(), Value::Null);
    // order matters for map equality
    EXPECT_NE(Value(ValueMap{{"a", Value(1)}, {"b", Value(2)}}),
              Value(ValueMap{{"b", Value(2)}, {"a", Value(1)}}));
    // self-assignment of a value that lives inside itself
    Value c(ValueVector{Value(ValueVector{Value(5)})});
    // The source lives inside the target, so it must be copied out before the old list is freed.
    // The result is the inner list, holding 5.
    c = c.asValueVector()[0];
    EXPECT_EQ(c.asValueVector().size(), 1u);
    EXPECT_EQ(c.asValueVector()[0].asInt(), 5);
}

TEST(Value, MutableContainerAccessOnNoneAndOnWrongKind) {
    // Swallows log messages for the length of this test; the empty sink at the end restores the
    // default.
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    Value v;
    // A null value turns into an empty map on writable access, so the entry is kept.
    v.asValueMap()["k"] = 1;
    EXPECT_EQ(v.getType(), Value::Type::MAP);
    EXPECT_EQ(v.asValueMap().size(), 1u);
    Value s("text");
    // A string does not turn into a list: the push lands outside s, which keeps its kind and reads
    // as an empty list below.
    s.asValueVector().push_back(Value(1)); // wrong kind: dropped
    EXPECT_EQ(s.getType(), Value::Type::STRING);
    EXPECT_TRUE(static_cast<const Value&>(s).asValueVector().empty());
    Value im(ValueMapIntKey{});
    im.asIntKeyMap()[4] = "four";
    im.asIntKeyMap()[2] = "two";
    std::vector<int> keys;
    for (auto& kv : im.asIntKeyMap())
        keys.push_back(kv.first);
    // Insertion order, not numeric order: 4 was added before 2.
    EXPECT_EQ(keys, (std::vector<int>{4, 2}));
    engine::setLogSink({});
}

} // namespace
