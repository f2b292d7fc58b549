// Stat records: loading from table dictionaries with rolls, from JSON, the JSON form, value
// tests, scaling, element sets and the random rolls.
#include <gtest/gtest.h>

#include <string>

#include "base/Dictionary.h"
#include "base/Random.h"
#include "base/Ref.h"
#include "base/String.h"
#include "foundation/BaseProperty.h"
#include "foundation/JsonHelpers.h"

namespace {

// Numbers are passed as text, so each load also goes through the records' string-to-float reading.
// The dictionary comes from create() and is not retained here, so it relies on the fixture's pool
// to stay alive through the test.
engine::Dictionary* table(std::initializer_list<std::pair<const char*, const char*>> entries) {
    auto* dic = engine::Dictionary::create();
    for (const auto& [k, v] : entries) dic->setObject(engine::String::create(v), k);
    return dic;
}

// A parse failure is reported together with the text but does not end the test, which goes on with
// whatever the value then holds.
Json::Value json(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(jsonParse(text, v)) << text;
    return v;
}

class StatRecordsTest : public ::testing::Test {
protected:
    // Stands for the whole test body, so objects made by create() stay valid until the test is
    // over.
    engine::AutoreleasePool pool;
};

TEST_F(StatRecordsTest, TableValuesScaledByRolls) {
    BaseProperty base;
    // A roll is a relative change, not an amount to add: attack 40 x (1 + 0.05) = 42 and
    // attackspeed 2 x (1 - 0.1) = 1.8.
    base.load(table({{"attack", "40"}, {"attackspeed", "2"}, {"movespeed", "10"}}),
              json(R"({"attack": 0.05, "attackspeed": -0.1, "movespeed": null})"));
    EXPECT_FLOAT_EQ(base.attack, 42.0f);
    EXPECT_FLOAT_EQ(base.attackspeed, 1.8f);
    EXPECT_FLOAT_EQ(base.attackrange, 0.0f);  // absent in the table
    EXPECT_FLOAT_EQ(base.movespeed, 10.0f);   // null roll leaves the value

    // A roll given as text is read as its number, like every lenient float read.
    ExtenProperty exten;
    // crip becomes 0.5 x (1 + 0.1) = 0.55, while ignoredefence has no roll and keeps its table
    // value.
    exten.load(table({{"crip", "0.5"}, {"ignoredefence", "0.2"}}), json(R"({"crip": "0.1"})"));
    EXPECT_FLOAT_EQ(exten.crip, 0.55f);
    EXPECT_FLOAT_EQ(exten.ignoredefence, 0.2f);
}

TEST_F(StatRecordsTest, NullDictionaryZeroesWhateverTheRolls) {
    TowerProperty tower;
    // The fields start non-zero, so a load that merely skipped a null dictionary would fail below.
    tower.attack = 5;
    tower.attackrange = 7;
    tower.load(nullptr, json(R"({"attack": 0.1})"));
    EXPECT_FALSE(tower.haveValue());
    WuXingProperty wx;
    wx.mu = 3;
    wx.load(static_cast<engine::Dictionary*>(nullptr));
    EXPECT_FLOAT_EQ(wx.mu, 0.0f);
    ConstantValue constant;
    constant.movespeed = 4;
    // A null JSON value clears the record just as a null dictionary does.
    constant.load(Json::Value());
    EXPECT_FLOAT_EQ(constant.movespeed, 0.0f);
}

TEST_F(StatRecordsTest, JsonRoundTripKeepsOnlyNonZeroFields) {
    BaseProperty base;
    base.attackspeed = 1.5f;
    const Json::Value out = base.toJson();
    ASSERT_TRUE(out.isObject());
    EXPECT_EQ(out.getMemberNames(), std::vector<std::string>{"attackspeed"});
    EXPECT_DOUBLE_EQ(out["attackspeed"].asDouble(), 1.5);
    // A record of zeros gives a null value, not an empty object, so a caller must not expect an
    // object every time.
    EXPECT_TRUE(BaseProperty().toJson().isNull());

    // The unknown key is ignored. The fractions 0.25 and 0.125 are exact in binary, so the round
    // trip loses nothing.
    ExtenProperty exten(json(R"({"attack": 0.25, "deadlyattack": 0.125, "unknown": 9})"));
    EXPECT_FLOAT_EQ(exten.attack, 0.25f);
    EXPECT_FLOAT_EQ(exten.deadlyattack, 0.125f);
    const ExtenProperty back(exten.toJson());
    EXPECT_FLOAT_EQ(back.attack, 0.25f);
    EXPECT_FLOAT_EQ(back.deadlyattack, 0.125f);
    // crip was zero and so left out of the JSON; a missing key reads back as 0.
    EXPECT_FLOAT_EQ(back.crip, 0.0f);
}

TEST_F(StatRecordsTest, HaveValueUsesAbsoluteValues) {
    BaseProperty base;
    // The two values cancel out: a signed sum would be 0 and call the record empty, while the
    // absolute values give 4.
    base.attack = -2;
    base.attackspeed = 2;
    EXPECT_TRUE(base.haveValue());
    EXPECT_FALSE(BaseProperty().haveValue());
}

TEST_F(StatRecordsTest, ScalingAndCopyLeaveTheLeadingWord) {
    WuXingProperty wx;
    wx.jin = 1.5f;
    wx.tu = -2;
    // Neither scaling nor assignment may carry this word over: both results below keep their own
    // 0.
    wx.lead = 7;
    const WuXingProperty tripled = wx * 3;
    EXPECT_FLOAT_EQ(tripled.jin, 4.5f);
    EXPECT_FLOAT_EQ(tripled.tu, -6.0f);
    EXPECT_EQ(tripled.lead, 0);
    WuXingProperty copy;
    // Constructed first and assigned afterwards, so that this runs the assignment operator and not
    // the copy constructor.
    copy = wx;
    EXPECT_EQ(copy.lead, 0);
    EXPECT_FLOAT_EQ(copy.jin, 1.5f);
    const TowerProperty t = TowerProperty(json(R"({"attack": 2, "attackrange": 3})")) * 2;
    EXPECT_FLOAT_EQ(t.attack, 4.0f);
    EXPECT_FLOAT_EQ(t.attackrange, 6.0f);
}

TEST_F(StatRecordsTest, ElementSetAndValues) {
    WuXingProperty wx;
    wx.mu = 3;
    wx.shui = -1;
    wx.huo = 0.5f;
    // Only elements above 0 join the set: mu at 3 and huo at 0.5 do, shui at -1 and the zero ones
    // do not.
    EXPECT_EQ(wx.getWuxing(), kWuXingMu | kWuXingHuo);
    // Raised only after the set was checked; it makes jin the largest value for the cases that
    // follow.
    wx.jin = 9;
    // A single flag returns that element's own value, even when negative or 0. A combination or 0
    // returns 9, the largest value in the record, although jin is not in the mask; the larger of
    // mu and huo would be 3.
    const struct {
        int flag;
        float expected;
    } cases[] = {{kWuXingJin, 9}, {kWuXingMu, 3}, {kWuXingShui, -1}, {kWuXingHuo, 0.5f}, {kWuXingTu, 0},
                 {kWuXingMu | kWuXingHuo, 9}, {0, 9}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(wx.getWuXingValue(c.flag), c.expected) << c.flag;
}

TEST_F(StatRecordsTest, RollsOnlyWhereTheRecordHasValues) {
    // Draws 0 and 2^30 give fractions 0 and 0.5: rolls -0.1 and 0.0; the next draw 0x60000000
    // (fraction 0.75) gives 0.05.
    engine::RandomSource::getInstance()->setScriptedSequence({0u, 0x40000000u, 0x60000000u});
    ExtenProperty exten;
    exten.attack = 0.2f;
    exten.crip = -0.1f;
    exten.ignoredefence = 3;
    // Each roll is -0.1 + 0.2 x fraction, so 0.75 gives 0.05. Draws are handed out in the order
    // attack, crip, ignoredefence, and a negative field draws like a positive one. The size of the
    // field has no influence on its roll.
    const ExtenProperty r = randomExten(exten);
    EXPECT_FLOAT_EQ(r.attack, -0.1f);
    EXPECT_FLOAT_EQ(r.crip, 0.0f);
    EXPECT_FLOAT_EQ(r.ignoredefence, 0.05f);
    EXPECT_FLOAT_EQ(r.attackspeed, 0.0f);
    EXPECT_FLOAT_EQ(r.deadlyattack, 0.0f);
    // Three fields used up three draws, so the two zero fields took none.
    EXPECT_EQ(engine::RandomSource::getInstance()->scriptedRemaining(), 0u);
    // A record without values draws nothing.
    const auto before = engine::RandomSource::getInstance()->drawCount();
    // The draw count is compared as well, because a roll can itself be 0 and an empty result alone
    // would not prove that nothing was drawn.
    EXPECT_FALSE(randomBase(BaseProperty()).haveValue());
    EXPECT_FALSE(randomConstant(ConstantValue()).haveValue());
    EXPECT_EQ(engine::RandomSource::getInstance()->drawCount(), before);
}

}  // namespace
