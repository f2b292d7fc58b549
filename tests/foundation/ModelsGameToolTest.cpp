// GameTool: prices, type names, element tables and texts, exclusive bonuses, hero force values
// and item creation into the store, over tables written by the test.
#include <gtest/gtest.h>

#include "ModelsFixture.h"
#include "base/Dictionary.h"
#include "base/Random.h"
#include "base/String.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/JsonHelpers.h"
#include "foundation/ProModel.h"
#include "render/Label.h"

namespace {

using modelstest::dict;
using modelstest::heroEntry;
using modelstest::proEntry;

// Writes small hero, item and text tables, opens a fresh save over them, and checks the results of
// GameTool against figures that can be worked out by hand from those tables. Prices, element
// relations and texts need only the static functions. Force values and new items also depend on
// the save, which the tests change and read through the shared data pointer. Changing a number in
// the fixture's tables therefore means recalculating the expectations in several tests. The second
// fixture, further down, starts without these tables because its test writes its own items.
class GameToolTest : public modelstest::ModelsTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, then the tables are written, and only then is the save
        // opened, so anything that reads the tables from that point finds these rows.
        ModelsTest::SetUp();
        // The figures after the id are attack, speed, range and move. Heroes 1 and 2 have the same
        // ones, which gives the tie that the strongest-hero test needs.
        writePackArray("default/data/heroInfo.plist",
                       {heroEntry(0, 100, 1.0, 100, 50), heroEntry(1, 100, 0.8, 200, 60, true),
                        heroEntry(2, 100, 0.8, 200, 60, true)});
        // Item 0 fills all four stat groups and has one zero stat, so the roll test can see which
        // stats are skipped. Item 2 is the one with an owner, hero 2, and has grade 4.
        writePackArray("default/data/proInfo.plist",
                       {proEntry(0, 2, 0, -1, dict({{"attack", 40.0}, {"movespeed", 0.0}}),
                                 dict({{"crip", 0.1}}), dict({{"huo", 2.0}}), dict({{"attackspeed", 1.0}})),
                        proEntry(1, 1, 1, -1, dict({{"attack", 4.0}})),
                        proEntry(2, 0, 4, 2, dict({{"attack", 90.0}}), dict({{"crip", 0.2}}))});
        // Has no text for "adorn" or for the shui element, which lets the tests see the key itself
        // come back. Keys with %d are format texts that take the percentage.
        writePackText("default/data/LocalString.json",
                      R"({"weapon": "Weapon", "horse": "Horse", "attack %d%%": "Attack +%d%%",
                          "hp %d%%": "Life %d%% more", "skillcd d%d%%": "Cooldown -%d%%",
                          "mu_elemental_description": "Wood poisons", "jin_elemental_description": "Metal"})");
        data = openFreshSave();
        ASSERT_NE(data->getDb(), nullptr);
    }
    GameData* data = nullptr;
};

TEST_F(GameToolTest, BuyPricesByGrade) {
    // Grades 0 to 4 have their own prices; 5 and -1 lie outside them on either side and both give
    // 200.
    const std::pair<int, int> cases[] = {{0, 150}, {1, 720}, {2, 3600}, {3, 12500}, {4, 37500}, {5, 200}, {-1, 200}};
    for (const auto& [grade, price] : cases) EXPECT_EQ(GameTool::getProBuyPrice(grade, 2), price) << grade;
}

TEST_F(GameToolTest, TypeNamesBackgroundsAndOwners) {
    EXPECT_EQ(GameTool::storeNameOfType(0), "Weapon");
    EXPECT_EQ(GameTool::storeNameOfType(3), "Horse");
    EXPECT_EQ(GameTool::storeNameOfType(1), "adorn");  // no text: the key itself
    EXPECT_EQ(GameTool::storeNameOfType(4), "");
    // Item 2 has grade 4, and that grade is the number in the picture's name.
    EXPECT_EQ(GameTool::getProBgFileNameByProId(2), "pb_proBg_4.png");
    EXPECT_EQ(GameTool::getOwner(2), 2);
    EXPECT_EQ(GameTool::getOwner(0), -1);
    // Kind 77 is not in the table and gives the same -1 as item 0, which exists but has no owner.
    EXPECT_EQ(GameTool::getOwner(77), -1);
}

TEST_F(GameToolTest, FiveElementRelations) {
    const struct {
        int element, restrains, generates;
    } table[] = {{kWuXingJin, kWuXingMu, kWuXingShui},
                 {kWuXingMu, kWuXingTu, kWuXingHuo},
                 {kWuXingShui, kWuXingHuo, kWuXingMu},
                 {kWuXingHuo, kWuXingJin, kWuXingTu},
                 {kWuXingTu, kWuXingShui, kWuXingJin}};
    EXPECT_EQ(GameTool::getWuXingBadList().size(), 5u);
    EXPECT_EQ(GameTool::getWuXingWellList().size(), 5u);
    // Each relation is checked in one direction and then refuted: the restrained element must not
    // restrain back, and restraining must not count as generating.
    for (const auto& row : table) {
        EXPECT_EQ(GameTool::getWuXingBadList().at(row.element), row.restrains);
        EXPECT_EQ(GameTool::getInterpromotingWx(row.element), row.generates);
        EXPECT_TRUE(GameTool::isWuXingRestriction(row.element, row.restrains));
        EXPECT_FALSE(GameTool::isWuXingRestriction(row.restrains, row.element));
        EXPECT_TRUE(GameTool::isWuXingInterpromoting(row.element, row.generates));
        EXPECT_FALSE(GameTool::isWuXingInterpromoting(row.element, row.restrains));
    }
    // Neither 3 nor 0 is an element that generates another, and the lookup answers 0 instead of
    // failing.
    EXPECT_EQ(GameTool::getInterpromotingWx(3), 0);
    EXPECT_EQ(GameTool::getInterpromotingWx(0), 0);
}

TEST_F(GameToolTest, TowerElementTexts) {
    // Elements 6 and 1 have a text, 2 falls back to its key, and 5 and 0 give an empty text.
    EXPECT_EQ(GameTool::getTowerWxDescription(6), "Wood poisons");
    EXPECT_EQ(GameTool::getTowerWxDescription(1), "Metal");
    EXPECT_EQ(GameTool::getTowerWxDescription(2), "shui_elemental_description");
    EXPECT_EQ(GameTool::getTowerWxDescription(5), "");
    EXPECT_EQ(GameTool::getTowerWxDescription(0), "");
}

TEST_F(GameToolTest, ExclusiveBonusRecordAndText) {
    Property p;
    // Set beforehand so that the empty "crip" entry below can be seen to leave the old value
    // instead of overwriting it.
    p.crip = 0.3f;
    auto* dic = engine::Dictionary::create();
    dic->setObject(engine::String::create("0.15"), "attack");
    dic->setObject(engine::String::create("0.1"), "hp");
    dic->setObject(engine::String::create(""), "crip");  // empty: kept
    dic->setObject(engine::String::create("0.4"), "deadlyattack");
    GameTool::PropertyInit(p, dic);
    EXPECT_FLOAT_EQ(p.attack, 0.15f);
    EXPECT_FLOAT_EQ(p.hp, 0.1f);
    EXPECT_FLOAT_EQ(p.crip, 0.3f);
    EXPECT_FLOAT_EQ(p.deadlyattack, 0.4f);
    // A null dictionary is accepted and changes nothing.
    GameTool::PropertyInit(p, nullptr);
    EXPECT_FLOAT_EQ(p.attack, 0.15f);

    Property shown;
    shown.attack = 0.15f;
    shown.hp = 0.1f;
    shown.deadlyattack = 0.5f;  // never described
    // Fractions appear as whole percentages, so 0.15 becomes 15, and the parts are joined by a
    // comma without a space.
    EXPECT_EQ(GameTool::ZSDescriptStr(shown), "Attack +15%,Life 10% more");
    Property tiny;
    // 0.005 is half a percent and is cut to 0, yet the line still appears because the stat itself
    // is not zero.
    tiny.skillcd = 0.005f;
    EXPECT_EQ(GameTool::ZSDescriptStr(tiny), "Cooldown -0%");
    EXPECT_EQ(GameTool::ZSDescriptStr(Property()), "");
}

TEST_F(GameToolTest, ForceValuesAndStrongestHero) {
    // Nobody owned: hero 25.
    EXPECT_EQ(GameTool::getStrongestHero(), 25);
    EXPECT_EQ(GameTool::getUserForceValue(), 0);
    // ((attack + range) x speed + move) x (1 + crip)
    EXPECT_EQ(GameTool::getForceValueOfHero(0), 250);
    // (100 + 200) x 0.8 + 60 = 300, with no crip yet. Neither hero is unlocked at this point, so
    // the force value does not depend on ownership.
    EXPECT_EQ(GameTool::getForceValueOfHero(1), 300);
    data->updateHeroData(0, "unlock", "1");
    EXPECT_EQ(GameTool::getStrongestHero(), 0);
    // Hero 2 is unlocked before hero 1, so the tie below cannot be settled by the order of
    // unlocking.
    data->updateHeroData(2, "unlock", "1");
    data->updateHeroData(1, "unlock", "1");
    // Heroes 1 and 2 tie at 300: the first in table order wins.
    EXPECT_EQ(GameTool::getStrongestHero(), 1);
    // The user's value is the sum over the unlocked heroes: 250 + 300 + 300.
    EXPECT_EQ(GameTool::getUserForceValue(), 850);
    // An exclusive item with crip 0.2 raises hero 2 above hero 1.
    data->refProSlotToHeroPackage(makeItem(data, 2, 0), 2, 0);
    // The item's 90 attack raises 100 to 190, so (190 + 200) x 0.8 + 60 = 372, and 372 x 1.2 =
    // 446.4 is cut to 446.
    EXPECT_EQ(GameTool::getForceValueOfHero(2), static_cast<int>(((190.0f + 200.0f) * 0.8f + 60.0f) * 1.2f));
    EXPECT_EQ(GameTool::getStrongestHero(), 2);
}

TEST_F(GameToolTest, NewItemsGoToTheStoreWithRollsOnlyWhenAsked) {
    // A fixed seed makes the rolls repeat from run to run.
    engine::RandomSource::getInstance()->seed(7);
    const struct {
        int kind;
        bool random;
        bool rolled;
    } cases[] = {{0, true, true}, {1, false, false}, {2, true, false}};
    // The third case asks for rolls and still expects none: kind 2 is the grade 4 item with an
    // owner.
    for (const auto& c : cases) {
        const int place = GameTool::addNewProToStore(c.kind, c.random);
        // The call returns a place in the store, not a slot, so the slot is looked up first and
        // the item's row is read through it.
        const int slot = data->getProSlotInStoreByTag(place);
        ASSERT_NE(slot, -1);
        engine::Dictionary* row = data->getProDataBySlotTag(slot);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->valueForKey("ptype")->intValue(), c.kind);
        EXPECT_EQ(row->valueForKey("plv")->intValue(), 0);
        Json::Value stored;
        // The row's "exten" column holds JSON text, which must be an object even without rolls.
        // When rolled, that object has a member also called "exten".
        ASSERT_TRUE(jsonParse(row->valueForKey("exten")->getStdString(), stored));
        ASSERT_TRUE(stored.isObject()) << c.kind;
        for (const char* key : {"base", "exten", "tower", "wuxing"})
            EXPECT_EQ(stored.isMember(key), c.rolled) << c.kind << " " << key;
        if (c.rolled) {
            // Only the non-zero table stats are rolled.
            EXPECT_EQ(stored["base"].getMemberNames(), std::vector<std::string>{"attack"});
            // The stored roll is a fraction of at most 0.1 either way, not the stat of 40 itself;
            // the small addition allows for rounding.
            EXPECT_LE(std::abs(stored["base"]["attack"].asDouble()), 0.1 + 1e-6);
            EXPECT_EQ(stored["wuxing"].getMemberNames(), std::vector<std::string>{"huo"});
            EXPECT_EQ(stored["tower"].getMemberNames(), std::vector<std::string>{"attackspeed"});
        }
    }
    // Every kind was reported to the achievement records.
    AchievementData::getInstance();
    auto rows = saveRows("select info from record_table where tag='pro'");
    ASSERT_EQ(rows.size(), 1u);
    Json::Value record;
    ASSERT_TRUE(jsonParse(rows[0][0], record));
    // Each grade has its own list of kinds, so kind 2 is found under grade_4, not grade_2.
    EXPECT_EQ(jsonInt(record["grade_0"][0]), 0);
    EXPECT_EQ(jsonInt(record["grade_1"][0]), 1);
    EXPECT_EQ(jsonInt(record["grade_4"][0]), 2);
}

TEST_F(GameToolTest, HonourBadgeLaysOutIconAndLabel) {
    engine::Node* badge = GameTool::generateMerGetNode(35);
    ASSERT_NE(badge, nullptr);
    auto* label = dynamic_cast<engine::Label*>(badge->getChildByName("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), " +35");
    engine::Node* icon = badge->getChildByName("sprite");
    ASSERT_NE(icon, nullptr);
    // Icon and label stand side by side, so the badge is exactly as wide as the two together.
    EXPECT_FLOAT_EQ(badge->getContentSize().width, icon->getContentSize().width + label->getContentSize().width);
    EXPECT_FLOAT_EQ(badge->getAnchorPoint().x, 0.5f);
    EXPECT_GE(badge->getContentSize().height, label->getContentSize().height);
}

}  // namespace

namespace {

// Items whose "owner" entry is empty or absent belong to any hero (-1), in the model and in
// GameTool alike; only a written number names an owner.
class OwnerlessItemsTest : public modelstest::ModelsTest {};

TEST_F(OwnerlessItemsTest, EmptyOrAbsentOwnerMeansAnyHero) {
    using modelstest::dict;
    // Item 0 has an empty owner and item 1 has no such key. Item 2 belongs to hero 0, which shows
    // that 0 is a real owner and must not be confused with -1.
    engine::ValueMap empty = dict({{"tag", 0}, {"name", std::string("pro_0")}, {"type", 0}, {"grade", 1},
                                   {"maxlv", 15}, {"owner", std::string("")},
                                   {"base", dict({{"attack", 5.0}})}});
    engine::ValueMap absent = dict({{"tag", 1}, {"name", std::string("pro_1")}, {"type", 1}, {"grade", 1},
                                    {"maxlv", 15}, {"base", dict({{"attack", 5.0}})}});
    writePackArray("default/data/proInfo.plist",
                   {engine::Value(empty), engine::Value(absent),
                    modelstest::proEntry(2, 2, 1, 0, dict({{"attack", 5.0}}))});
    GameData* data = openFreshSave();
    ASSERT_NE(data->getDb(), nullptr);

    const struct {
        int kind, owner;
    } cases[] = {{0, -1}, {1, -1}, {2, 0}, {99, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameTool::getOwner(c.kind), c.owner) << c.kind;
        EXPECT_EQ(data->getProOwnerByTag(c.kind), c.owner) << c.kind;
        // Kind 99 is not in the table, so only the two lookups apply and no model is built from
        // it.
        if (c.kind == 99) continue;
        ProModel fresh;
        fresh.loadDefaultData(c.kind);
        EXPECT_EQ(fresh.owner, c.owner) << c.kind;
        // The owner must come out the same for a model built from a saved item as for one filled
        // from the table defaults.
        ProModel owned(makeItem(data, c.kind, 0));
        EXPECT_EQ(owned.owner, c.owner) << c.kind;
    }
}

}  // namespace
