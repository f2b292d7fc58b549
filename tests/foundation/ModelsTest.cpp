// Item, hero and tower models: formulas at given levels, loading owned and fresh items with
// rolls, the equipment sums and the level caps, over tables written by the test.
#include <gtest/gtest.h>

#include "ModelsFixture.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/GameData.h"
#include "foundation/HeroModel.h"
#include "foundation/ProModel.h"
#include "foundation/TowerModel.h"

namespace {

using modelstest::dict;
using modelstest::heroEntry;
using modelstest::proEntry;

class HeroItemModelsTest : public modelstest::ModelsTest {
protected:
    // The tables are written before the save is opened, so the models built in the tests find
    // these entries.
    void SetUp() override {
        ModelsTest::SetUp();
        // Hero 1 also passes the last three arguments: far attack, level cap 99 and skill level
        // cap 5. Hero 0 takes the helper's defaults.
        writePackArray("default/data/heroInfo.plist",
                       {heroEntry(0, 100, 1.0, 100, 50), heroEntry(1, 100, 0.8, 200, 60, true, 99, 5)});
        // The third number is the grade and the fourth the owner, with -1 for no owner. The
        // dictionaries after them are the base, extension, element, tower and fixed values, in
        // that order; an empty one leaves that record without values. The expected sums in the
        // tests below are worked out from these entries.
        writePackArray(
            "default/data/proInfo.plist",
            {proEntry(0, 0, 0, -1, dict({{"attack", 40.0}}), dict({{"crip", 0.1}, {"attack", 0.2}})),
             proEntry(1, 3, 2, -1, dict({{"movespeed", 10.0}, {"attackrange", 20.0}}), {},
                      dict({{"jin", 0.4}, {"shui", -0.2}}), dict({{"attack", 5.0}, {"attackrange", 7.0}}),
                      dict({{"wuxing", 30.0}, {"movespeed", 0.0}})),
             proEntry(2, 2, 4, 1, dict({{"attackspeed", -10.0}}), {}, {}, {},
                      dict({{"wuxing", 50.0}, {"movespeed", 80.0}})),
             proEntry(3, 1, 3, -1, dict({{"attack", 1.0}}), {}, dict({{"jin", 0.4}}))});
        writePackArray("default/data/towerInfo.plist",
                       {engine::Value(dict({{"tag", 0},
                                            {"attack", 40.0},
                                            {"attackspeed", 1.5},
                                            {"attackrange", 100.0},
                                            {"cost", 100}}))});
        data = openFreshSave();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use data without checking it.
        ASSERT_NE(data->getDb(), nullptr);
    }
    // Borrowed from openFreshSave(); the fixture does not delete it.
    GameData* data = nullptr;
};

TEST_F(HeroItemModelsTest, CurValueGrowth) {
    // Growth is a share of the size of the value per level, always upwards: 5% for positive
    // values, 10 + 10 x 0.05 x 4 = 12, but 2.5% for negative ones, -10 + 10 x 0.025 x 4 = -9. A
    // penalty therefore shrinks more slowly than a bonus grows. Zero stays zero at any level.
    const struct {
        float x;
        int level;
        float expected;
    } cases[] = {{10, 4, 12}, {-10, 4, -9}, {0, 7, 0}, {40, 0, 40}, {-4, 10, -3}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ProModel::curValue(c.x, c.level), c.expected) << c.x << " " << c.level;
}

TEST_F(HeroItemModelsTest, EnhanceCostAndSellValueByGrade) {
    // At level 2 the cost is 70 times 1, 2, 4, 6 and 8 for grades 0 to 4, and half of 70 for -1.
    // The sell value does not follow that order: -1 sells for 20, more than the 15 of grade 0.
    const struct {
        int grade;
        float cost;
        int sell;
    } cases[] = {{0, 70, 15}, {1, 140, 72}, {2, 280, 360}, {3, 420, 1250}, {4, 560, 3750}, {-1, 35, 20}};
    for (const auto& c : cases) {
        ProModel m;
        m.plv = 2;
        m.grade = c.grade;
        EXPECT_FLOAT_EQ(m.upCost(), c.cost) << c.grade;
        EXPECT_EQ(m.sellGet(), c.sell) << c.grade;
    }
}

TEST_F(HeroItemModelsTest, OwnedItemAppliesRollsAndLevel) {
    // Item 0 at level 2, with a roll on one base field and one extension field; the extension
    // attack has none, so both paths are covered.
    const int slot = makeItem(data, 0, 2, R"({"base": {"attack": 0.05}, "exten": {"crip": -0.1}})");
    // maxLv is static and shared by all items. The odd 7 shows that loading an item overwrites it.
    ProModel::maxLv = 7;
    ProModel item(slot);
    EXPECT_EQ(item.ptype, 0);
    EXPECT_EQ(item.plv, 2);
    EXPECT_EQ(item.grade, 0);
    EXPECT_EQ(item.owner, -1);
    EXPECT_EQ(item.price, 100);
    // The stored record holds the table value with its roll only, 40 x 1.05 = 42. The level is
    // applied on reading: attack() adds 5% for each of the two levels, which gives 46.2.
    EXPECT_FLOAT_EQ(item.baseProperty.attack, 42.0f);
    EXPECT_FLOAT_EQ(item.attack(), 42.0f * 1.1f);
    // 0.1 x (1 - 0.1) = 0.09, again without the level. The next line has no roll but does include
    // the level: 0.2 x 1.1 = 0.22.
    EXPECT_FLOAT_EQ(item.extenProperty.crip, 0.09f);
    EXPECT_FLOAT_EQ(item.extenAttack(), 0.22f);
    EXPECT_EQ(ProModel::maxLv, 20);
    EXPECT_FALSE(item.isOwner());

    // Slot -1 stands for no item: the type stays -1 and the stats stay zero.
    ProModel none(-1);
    EXPECT_EQ(none.ptype, -1);
    EXPECT_FALSE(none.baseProperty.haveValue());
    // A slot without a row changes nothing.
    item.loadData(9999);
    EXPECT_EQ(item.ptype, 0);
    EXPECT_FLOAT_EQ(item.baseProperty.attack, 42.0f);
}

TEST_F(HeroItemModelsTest, FreshItemUsesTableValuesAndItsMaxLevel) {
    ProModel item;
    // Loads by table tag, without a save slot, so no rolls apply and the accessors give the plain
    // table values at level 0.
    item.loadDefaultData(2);
    // Loading item 0 sets this shared value to 20, loading this one sets it to 15. It describes
    // the item loaded last, not a given instance.
    EXPECT_EQ(ProModel::maxLv, 15);
    EXPECT_EQ(item.owner, 1);
    EXPECT_TRUE(item.isOwner());
    EXPECT_EQ(item.grade, 4);
    EXPECT_EQ(item.price, 300);
    EXPECT_FLOAT_EQ(item.constantMoveSpeed(), 80.0f);
    EXPECT_FLOAT_EQ(item.attackSpeed(), -10.0f);
    ProModel three;
    three.loadDefaultData(3);
    EXPECT_EQ(three.price, 200);
}

TEST_F(HeroItemModelsTest, PartialTableEntryKeepsTheOtherRecords) {
    ProModel item;
    // These values are set beforehand to tell apart what a partial entry replaces and what it
    // leaves.
    item.baseProperty.movespeed = 3.0f;
    item.towerProperty.attack = 7.0f;
    item.ptype = 3;
    item.plv = 2;
    item.grade = 3;
    item.owner = 5;
    auto* base = engine::Dictionary::create();
    base->setObject(engine::String::create("9"), "attack");
    auto* exten = engine::Dictionary::create();
    exten->setObject(engine::String::create("0.2"), "crip");
    auto* entry = engine::Dictionary::create();
    entry->setObject(base, "base");
    entry->setObject(exten, "exten");
    item.loadData(entry);
    EXPECT_FLOAT_EQ(item.baseProperty.attack, 9.0f);
    EXPECT_FLOAT_EQ(item.baseProperty.movespeed, 0.0f);  // a named record is loaded whole
    EXPECT_FLOAT_EQ(item.extenProperty.crip, 0.2f);
    EXPECT_FLOAT_EQ(item.towerProperty.attack, 7.0f);  // not named: kept
    // A null entry changes nothing here, unlike a null dictionary given to a single record, which
    // zeroes that record.
    item.loadData(static_cast<engine::Dictionary*>(nullptr));
    EXPECT_FLOAT_EQ(item.baseProperty.attack, 9.0f);
    // init clears the identity only; reset clears the stats too.
    item.init();
    EXPECT_EQ(item.ptype, -1);
    EXPECT_EQ(item.plv, 0);
    EXPECT_EQ(item.grade, 0);
    EXPECT_EQ(item.owner, -1);
    EXPECT_FLOAT_EQ(item.baseProperty.attack, 9.0f);
    EXPECT_FLOAT_EQ(item.towerProperty.attack, 7.0f);
    item.reset();
    EXPECT_FALSE(item.baseProperty.haveValue());
    EXPECT_FALSE(item.extenProperty.haveValue());
    EXPECT_FALSE(item.towerProperty.haveValue());
}

TEST_F(HeroItemModelsTest, HeroBaseFormulasByLevel) {
    HeroModel melee(0);
    HeroModel far(1);
    EXPECT_FALSE(melee.farAttack);
    EXPECT_TRUE(far.farAttack);
    // Twenty levels add 150% to a melee hero's attack, 100 x 2.5, but only 100% to a far hero's,
    // 100 x 2.
    EXPECT_FLOAT_EQ(melee.baseAttack(20), 250.0f);
    EXPECT_FLOAT_EQ(far.baseAttack(20), 200.0f);
    // Range grows by 1% per full ten levels, so level 19 counts one step: 100 x 1.01. Move speed
    // takes 5% per ten levels, 50 x 1.15 at level 30, and attack speed does not change with the
    // level.
    EXPECT_FLOAT_EQ(melee.baseAttackRange(19), 101.0f);
    EXPECT_FLOAT_EQ(melee.baseMoveSpeed(30), 57.5f);
    EXPECT_FLOAT_EQ(melee.baseAttackSpeed(50), 1.0f);
    EXPECT_FLOAT_EQ(melee.skillcd, 12.0f);
    // Levels 0 and 9 cost the same 100 and level 25 costs 500, so the hero cost moves in steps.
    // The skill cost is linear, 400 + 100 x slv: 700 at 3, 1300 at 9.
    const struct {
        int lv, slv, upLv, upSlv;
    } costs[] = {{0, 3, 100, 700}, {25, 0, 500, 400}, {9, 9, 100, 1300}};
    for (const auto& c : costs) {
        melee.lv = c.lv;
        melee.slv = c.slv;
        EXPECT_EQ(melee.upLvCost(), c.upLv);
        EXPECT_EQ(melee.upSlvCost(), c.upSlv);
    }
}

TEST_F(HeroItemModelsTest, SavedLevelsAreCappedByTheTable) {
    // Both saved levels lie above hero 1's caps of 99 and 5. They are written before the model is
    // built, since the constructor is what reads and limits them.
    data->updateHeroData(1, "lv", "120");
    data->updateHeroData(1, "slv", "8");
    HeroModel hero(1);
    EXPECT_EQ(hero.maxlv, 99);
    EXPECT_EQ(hero.lv, 99);
    EXPECT_EQ(hero.slv, 5);
    // Without a hero the caps are 100 and 10, and both the hero and its package carry the tag -1.
    const HeroModel blank;
    EXPECT_EQ(blank.maxlv, 100);
    EXPECT_EQ(blank.maxslv, 10);
    EXPECT_EQ(blank.heroTag, -1);
    EXPECT_EQ(blank.package.heroTag, -1);
}

TEST_F(HeroItemModelsTest, EquipmentIsSummedIntoTheHero) {
    // Level 10 makes the level factors visible in the sums: 1.75 for attack, 1.01 for range and
    // 1.05 for move speed.
    data->updateHeroData(0, "lv", "10");
    data->refProSlotToHeroPackage(makeItem(data, 0, 0), 0, 0);
    // Two separate items of type 1 go to positions 1 and 2, so their values must count twice.
    data->refProSlotToHeroPackage(makeItem(data, 1, 0), 0, 1);
    data->refProSlotToHeroPackage(makeItem(data, 1, 0), 0, 2);
    // Position 5 is not part of the sum.
    data->refProSlotToHeroPackage(makeItem(data, 2, 0), 0, 5);
    HeroModel hero(0);
    EXPECT_EQ(hero.lv, 10);
    // attack: 100 x 1.75 x (1 + 0.2) + 40
    EXPECT_FLOAT_EQ(hero.attack(), 100.0f * 1.75f * 1.2f + 40.0f);
    // range: 100 x 1.01 + 2 x 20
    EXPECT_FLOAT_EQ(hero.attackRange(), 101.0f + 40.0f);
    // move speed: 50 x 1.05 + 2 x 10 (no fixed move speed above 0)
    EXPECT_FLOAT_EQ(hero.moveSpeed(), 52.5f + 20.0f);
    EXPECT_FLOAT_EQ(hero.crip(), 0.1f);
    EXPECT_FLOAT_EQ(hero.towerAttack(), 10.0f);
    // Each of the two items has a tower range of 7, but the package sum holds 0, not 14; only the
    // tower attack adds up, to 5 + 5 = 10.
    EXPECT_FLOAT_EQ(hero.package.towerProperty.attackrange, 0.0f);
    // Summed jin 0.8 is above 0: the strongest fixed element value counts; shui stays summed.
    EXPECT_FLOAT_EQ(hero.jin(), 30.0f);
    // Two times -0.2. The sum is not above 0, so no fixed element value takes its place.
    EXPECT_FLOAT_EQ(hero.shui(), -0.4f);
    EXPECT_FLOAT_EQ(hero.mu(), 0.0f);
    EXPECT_FLOAT_EQ(hero.findRange(), hero.attackRange());
}

TEST_F(HeroItemModelsTest, FixedMoveSpeedAndElementOfTheStrongestItem) {
    data->refProSlotToHeroPackage(makeItem(data, 1, 0), 1, 0);
    // Position 3 still counts towards the sum, unlike position 5 in the test above.
    data->refProSlotToHeroPackage(makeItem(data, 2, 0), 1, 3);
    HeroModel hero(1);
    // A fixed move speed above 0 replaces the formula altogether: 80 from item 2, not the hero's
    // 60 plus item 1's 10.
    EXPECT_FLOAT_EQ(hero.moveSpeed(), 80.0f);
    // The jin comes from item 1, whose own fixed value is 30, yet the 50 of item 2 is used
    // although that item has no jin. The two parts may come from different items.
    EXPECT_FLOAT_EQ(hero.jin(), 50.0f);
    // The item's value is added as it stands and the result has no lower bound at 0: -9.2.
    EXPECT_FLOAT_EQ(hero.attackSpeed(), 0.8f - 10.0f);
    // An element without any fixed value among the items reads 0.
    data->refProSlotToHeroPackage(makeItem(data, 3, 0), 0, 0);
    EXPECT_FLOAT_EQ(HeroModel(0).jin(), 0.0f);
    // The sum itself keeps 0.4; only the accessor turns it into 0. The hero is built anew in both
    // lines because the constructor is what reads the equipment.
    EXPECT_FLOAT_EQ(HeroModel(0).package.wuxingProperty.jin, 0.4f);
}

TEST_F(HeroItemModelsTest, TowerFormulasAndUpgradeCosts) {
    // Each tower level adds 50% of the base attack and 10% of the base range: 40 x 2 = 80 and 100
    // x 1.2 = 120.
    EXPECT_FLOAT_EQ(TowerModel::attack(40, 2), 80.0f);
    EXPECT_FLOAT_EQ(TowerModel::attackRange(100, 2), 120.0f);
    TowerModel tower(0);
    EXPECT_EQ(tower.towerType, 0);
    EXPECT_EQ(tower.cost, 100);
    EXPECT_EQ(tower.level, 0);
    // The cost is 100 x (1.5 + 0.5 x level), so 150 at level 0 and 200 at level 1. The call
    // without an argument takes the tower's own level.
    EXPECT_FLOAT_EQ(tower.upgradeValue(0), 150.0f);
    EXPECT_FLOAT_EQ(tower.upgradeValue(1), 200.0f);
    tower.level = 1;
    EXPECT_FLOAT_EQ(tower.upgradeValue(), 200.0f);
    // The instance form applies the same formulas to the table values at level 1: 40 x 1.5 and 100
    // x 1.1. Attack speed keeps its table value of 1.5.
    EXPECT_FLOAT_EQ(tower.attack(), 60.0f);
    EXPECT_FLOAT_EQ(tower.attackRange(), 110.0f);
    EXPECT_FLOAT_EQ(tower.attackSpeed(), 1.5f);
    tower.reset();
    EXPECT_EQ(tower.towerType, -1);
    EXPECT_EQ(tower.cost, 0);
}

}  // namespace
