// GameData over a fresh copy of the initial save: key-value records, honour, free draws, maps
// and scores, city challenges, heroes, items, store places, packages, merging, and the
// behaviour without a database.
#include <gtest/gtest.h>

#include <functional>

#include "GameDataFixture.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"

using savetest::SaveDataTest;

namespace {

// A null row gives "<null>", so a missing row shows up as a failed comparison instead of a crash.
std::string text(engine::Dictionary* row, const char* key) {
    return row ? row->valueForKey(key)->getStdString() : "<null>";
}

// Each test starts with its own fresh save and an open connection. Most act through `data` and
// then check the result twice: by what GameData returns and by SQL on the save, because a cached
// value and the stored column can differ.
class GameDataTest : public SaveDataTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, since openFreshSave() belongs to it. A failed ASSERT in
        // SetUp keeps the test body from running, so the tests can use `data` and its connection
        // without checking.
        SaveDataTest::SetUp();
        data = openFreshSave();
        ASSERT_NE(data->getDb(), nullptr);
    }
    std::string one(const std::string& sql) {
        auto rows = saveRows(sql);
        return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
    }
    // The fixture only borrows this pointer and does not delete it.
    GameData* data = nullptr;
};

TEST_F(GameDataTest, KeyValueRecords) {
    // Reading an unknown key has a side effect: it returns an empty string and also inserts a row
    // with that empty value.
    EXPECT_EQ(data->getValueForKey("never_written"), "");
    EXPECT_EQ(one("select count(*) from game_data where key='never_written' and value=''"), "1");

    // The default is for a key without a value. Once "abc" is stored the key has one, and text
    // that is no number reads as 0, not as the default 7.
    EXPECT_EQ(data->getIntForKey("absent_int", 7), 7);
    data->setValueForKey("abc", "absent_int");
    EXPECT_EQ(data->getIntForKey("absent_int", 7), 0);

    // Value first, key second; a key with quotes stays one literal.
    data->setValueForKey("it's", "o'key");
    EXPECT_EQ(data->getValueForKey("o'key"), "it's");
    EXPECT_EQ(one("select value from game_data where key='o''key'"), "it's");
}

TEST_F(GameDataTest, SettingTheSameValueWritesNothing) {
    data->setMer(12);
    // sqlite3_total_changes counts the rows changed through one connection, so the count must come
    // from the connection GameData itself writes with.
    sqlite3* db = data->getDb()->getConnection();
    const int changes = sqlite3_total_changes(db);
    data->setValueForKey("12", "game_mer");
    EXPECT_EQ(sqlite3_total_changes(db), changes);
    data->setValueForKey("13", "game_mer");
    // Exactly one more change: the new value updates the existing row, without a delete and insert
    // pair.
    EXPECT_EQ(sqlite3_total_changes(db), changes + 1);
}

TEST_F(GameDataTest, HonourAndFreeDraws) {
    // An empty value counts as 0, so 0 + 40 gives 40, and then 40 - 50 gives -10. The balance is
    // not held at zero, so callers must check the price before they call costMer().
    data->setValueForKey("", "game_mer");
    EXPECT_EQ(data->getMer(), 0);
    data->earnMer(40);
    EXPECT_EQ(data->getValueForKey("game_mer"), "40");
    data->costMer(50);
    EXPECT_EQ(data->getValueForKey("game_mer"), "-10");
    EXPECT_EQ(data->getMer(), -10);

    data->setValueForKey("", "qx_free_raffle_hero_count");
    // The hero counter goes below zero in the same way, 0 - 1 = -1, and the item counter beside it
    // is separate: it starts from 0 and reaches 3.
    EXPECT_EQ(data->reduceFreeRaffleHeroCount(1), -1);
    EXPECT_EQ(data->getValueForKey("qx_free_raffle_hero_count"), "-1");
    EXPECT_EQ(data->addFreeRaffleProCount(3), 3);
    EXPECT_EQ(data->getFreeRaffleProCount(), 3);
}

TEST_F(GameDataTest, ChapterMapsAndSelection) {
    // Reading chapter 42 inserts it with default values, whereas the tag -1 means "none" and gives
    // null.
    engine::Dictionary* fresh = data->getMapDataByTag(42);
    EXPECT_EQ(text(fresh, "unlock"), "0");
    EXPECT_EQ(text(fresh, "dlv2"), "0");
    EXPECT_EQ(text(fresh, "exten"), "{}");
    EXPECT_EQ(data->getMapDataByTag(-1), nullptr);

    EXPECT_EQ(data->getSelectMapTag(), 0); // the initial save selects chapter 0
    sqlite3* db = data->getDb()->getConnection();
    const int changes = sqlite3_total_changes(db);
    // Selecting the chapter that is already selected must not write at all, hence the unchanged
    // count.
    data->setSelectMap(0);
    EXPECT_EQ(sqlite3_total_changes(db), changes);
    data->setSelectMap(3);
    EXPECT_EQ(data->getSelectMapTag(), 3);
    // The old selection is cleared along with setting the new one, so exactly one chapter is
    // selected at a time.
    EXPECT_EQ(one("select isselect from mapData where tag=0"), "0");
    EXPECT_EQ(one("select count(*) from mapData where isselect=1"), "1");

    // The current difficulty picks the column: with 2, both the getter and the setter work on
    // dlv2, and dlv0 stays 0.
    data->setCurDLv(2);
    data->updateMapData(3, "dlv2", "4");
    EXPECT_EQ(data->getCurDlvMaxLv(), 4);
    data->setCurDlvMapLv(5);
    EXPECT_EQ(one("select dlv2 from mapData where tag=3"), "5");
    EXPECT_EQ(one("select dlv0 from mapData where tag=3"), "0");
}

TEST_F(GameDataTest, BattleScoreIsStoredAsOneCompactLine) {
    // A score that was never stored reads as -1, which keeps it apart from a real score of 0.
    EXPECT_EQ(data->getBattleScore(7, 3, 1), -1);
    data->setBattleScore(7, 3, 1, 2);
    // The map is the row, and the next two arguments become nested keys: 7, 3, 1 with score 2
    // gives battle, "3", "1" in row 7. Keys and score are strings, and the line break at the end
    // is part of the stored text.
    EXPECT_EQ(one("select exten from mapData where tag=7"),
              "{\"battle\":{\"3\":{\"1\":{\"score\":\"2\"}}}}\n");
    EXPECT_EQ(data->getBattleScore(7, 3, 1), 2);
    EXPECT_EQ(data->getBattleScore(7, 3, 0), -1);
}

TEST_F(GameDataTest, LongRecordsAreStoredWhole) {
    // Varied text (quotes included) so a cut, a shift or a lost escape shows, not just a short length.
    std::string big;
    // The text begins 0'1,2,3,4,5,6,7'8, and grows past 5000 characters. As the numbers keep
    // rising, no stretch repeats, so a missing piece cannot go unnoticed.
    for (int i = 0; big.size() < 5000; ++i)
        big += std::to_string(i) + (i % 7 == 0 ? "'" : ",");
    data->setValueForKey(big, "long_record");
    EXPECT_EQ(data->getValueForKey("long_record"), big);
    EXPECT_EQ(one("select value from game_data where key='long_record'"), big);
}

TEST_F(GameDataTest, ValuesHandedOverAsSqlTextCannotBecomeSyntax) {
    // The whole text is stored as the value of lv, so the second statement in it never runs.
    data->updateHeroData(3, "lv", "1; DROP TABLE heroData");
    EXPECT_EQ(one("select count(*) from sqlite_master where name='heroData'"), "1");
    EXPECT_EQ(one("select lv from heroData where tag=3"), "1; DROP TABLE heroData");
    // Here the column name carries the SQL. Names cannot be bound like values, so this path needs
    // its own check; the table must still exist afterwards.
    data->updateHeroData(3, "lv=0; DROP TABLE heroData; --", "1");
    EXPECT_EQ(one("select count(*) from sqlite_master where name='heroData'"), "1");
    // A value that arrives already quoted as an SQL literal is unwrapped: the outer quotes go and
    // the doubled quote becomes one, so the column holds plain JSON.
    data->updateMapData(2, "exten", "'{\"a\":\"it''s\"}'");
    EXPECT_EQ(one("select exten from mapData where tag=2"), "{\"a\":\"it's\"}");
}

TEST_F(GameDataTest, CityChallenges) {
    // A city challenge is identified by city and tag together. A -1 in either place gives null,
    // and the count below shows that no row was inserted.
    EXPECT_EQ(data->getCMapData(0, -1), nullptr);
    EXPECT_EQ(data->getCMapData(-1, 3), nullptr);
    EXPECT_EQ(one("select count(*) from cMapData"), "0");
    engine::Dictionary* row = data->getCMapData(1, 3);
    // The score starts at -1, not 0, so a challenge never played differs from one finished with
    // nothing.
    EXPECT_EQ(text(row, "score"), "-1");
    EXPECT_EQ(saveRows("select city,tag,isselect,score,reward,exten from cMapData"),
              (std::vector<std::vector<std::string>>{{"1", "3", "0", "-1", "0", "{}"}}));
    data->getCMapData(2, 0);
    // There is one selection across all cities: choosing tag 0 in city 2 must clear tag 3 in city
    // 1, which the final count confirms.
    data->selSelectCMap(1, 3);
    EXPECT_EQ(text(data->getSelectCMap(), "tag"), "3");
    data->selSelectCMap(2, 0);
    EXPECT_EQ(text(data->getSelectCMap(), "city"), "2");
    EXPECT_EQ(one("select count(*) from cMapData where isselect=1"), "1");
}

TEST_F(GameDataTest, HeroRowsAndAchievementReports) {
    engine::Dictionary* hero = data->getHeroDataByTag(30);
    EXPECT_EQ(saveRows("select tag,lv,slv,unlock,isselect,grade,exten from heroData where tag=30"),
              (std::vector<std::vector<std::string>>{{"30", "0", "0", "0", "0", "0", "{}"}}));
    EXPECT_EQ(text(hero, "lv"), "0");
    // Taken after hero 30 was inserted, so that the count only shows whether the lookup of -1 adds
    // a row.
    const std::string count = one("select count(*) from heroData");
    EXPECT_EQ(data->getHeroDataByTag(-1), nullptr);
    EXPECT_EQ(one("select count(*) from heroData"), count);

    // The reports depend on the column written: unlock gives "hero 7" even with the value 0, lv
    // and slv pass on the new number, and isselect reports nothing.
    data->updateHeroData(7, "unlock", "0");
    data->updateHeroData(7, "lv", "12");
    data->updateHeroData(7, "slv", "3");
    data->updateHeroData(7, "isselect", "2");
    EXPECT_EQ(achievements.calls, (std::vector<std::string>{"hero 7", "lv 12", "slv 3"}));
    EXPECT_EQ(data->getHerosBySelect(2)->count(), 1);
}

TEST_F(GameDataTest, ItemSlotsStorePlacesAndPackages) {
    EXPECT_EQ(data->getEmptyProSlotTag(), 0);
    // Filling slot 0 makes slot 1 the next empty one. The string is a list of column assignments,
    // so one call sets several columns.
    data->updateProSlot(0, "ptype=3,plv=0,pgrade=0");
    EXPECT_EQ(data->getEmptyProSlotTag(), 1);
    EXPECT_EQ(data->getEmptyStoreTagByType(0), 0);

    // Two numberings meet here: an item slot holds the item itself, and a store place holds the
    // number of a slot. The place to use is asked for before each call.
    data->addProToStore(5, data->getEmptyStoreTagByType(0)); // slot 1 -> place 0
    const int place = data->getEmptyStoreTagByType(0);
    EXPECT_EQ(place, 1);
    data->addProToStore(2, place);
    // Place 0 returns slot 1, because slot 0 was taken above by an item that never went into the
    // store.
    EXPECT_EQ(data->getProSlotInStoreByTag(0), 1);
    EXPECT_EQ(data->getProSlotInStoreByTag(-1), -1);
    EXPECT_EQ(data->getProSlotInStoreByTag(99), -1);
    EXPECT_EQ(text(data->getProDataInStoreByTag(1), "storetag"), "1");

    // The type -1 selects items of all types, and the list follows the order of the places.
    engine::Array* all = data->getProsInStoreByType(-1);
    ASSERT_EQ(all->count(), 2);
    EXPECT_EQ(text(static_cast<engine::Dictionary*>(all->getObjectAtIndex(0)), "storetag"), "0");
    EXPECT_EQ(text(static_cast<engine::Dictionary*>(all->getObjectAtIndex(1)), "ptype"), "2");
    // By the item table's type of each stored kind: kind 5 is an adornment (1), kind 2 armour (2).
    ASSERT_EQ(data->getProTypeByTag(5), 1);
    ASSERT_EQ(data->getProTypeByTag(2), 2);
    // The store is filtered by the type from the item table, not by the kind number. Types 0 and 3
    // have no stored item and must give an empty list, which the loop below can walk without a
    // null check.
    const struct {
        int type;
        std::vector<std::string> kinds;
    } byType[] = {{0, {}}, {1, {"5"}}, {2, {"2"}}, {3, {}}};
    for (const auto& c : byType) {
        std::vector<std::string> kinds;
        for (engine::Ref* obj : *data->getProsInStoreByType(c.type))
            kinds.push_back(text(static_cast<engine::Dictionary*>(obj), "ptype"));
        EXPECT_EQ(kinds, c.kinds) << "type " << c.type;
    }

    // Packages: a position never set reads -1 and creates the row of six -1.
    EXPECT_EQ(data->getProSlotInHeroPackageByTag(9, 2), -1);
    EXPECT_EQ(saveRows("select * from heroPro where tag=9"),
              (std::vector<std::vector<std::string>>{{"9", "-1", "-1", "-1", "-1", "-1", "-1"}}));
    // Moving an item takes two steps: writing -1 frees store place 0, then slot 1 goes into
    // position 0 of hero 9's package. The slot row itself does not move.
    data->refProSlotToStore(-1, 0);
    data->refProSlotToHeroPackage(1, 9, 0);
    EXPECT_EQ(data->getProSlotInHeroPackageByTag(9, 0), 1);
    engine::Array* pros = data->getHeroProsByTag(9);
    // Only filled positions are listed, so a package with one item out of six gives one entry,
    // which carries its position as packagetag.
    ASSERT_EQ(pros->count(), 1);
    EXPECT_EQ(text(static_cast<engine::Dictionary*>(pros->getObjectAtIndex(0)), "packagetag"), "0");
    EXPECT_EQ(data->getProsInStoreOfAll()->count(), 1);
    // The item is still found by its kind after it has left the store, as this lookup goes by
    // slots and not by places.
    EXPECT_EQ(data->getProSlotsByProTag(5), std::vector<int>{1});
}

TEST_F(GameDataTest, StoreFullnessPerType) {
    const int weapon = 0;
    int weaponKind = -1;
    // The search takes the first kind below 64 that the item table lists as a weapon, so the test
    // does not depend on a fixed kind number.
    for (int kind = 0; kind < 64 && weaponKind < 0; ++kind)
        if (data->getProTypeByTag(kind) == weapon) weaponKind = kind;
    ASSERT_GE(weaponKind, 0);
    // One transaction around the 95 insertions saves a commit for each of them, which would make
    // the test slow.
    sqlite3_exec(data->getDb()->getConnection(), "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < 95; ++i)
        data->addProToStore(weaponKind, data->getEmptyStoreTagByType(weapon));
    sqlite3_exec(data->getDb()->getConnection(), "COMMIT", nullptr, nullptr, nullptr);
    // 95 stored and 1 free put the limit at 96 per type. The next item fills the store, and the
    // one after that must leave the free count at 0 instead of taking it to -1.
    EXPECT_EQ(data->getStoryEmptyCountOfType(weapon), 1);
    EXPECT_FALSE(data->getStoreIsFullOfType(weapon));
    data->addProToStore(weaponKind, data->getEmptyStoreTagByType(weapon));
    EXPECT_TRUE(data->getStoreIsFullOfType(weapon));
    EXPECT_EQ(data->getStoryEmptyCountOfType(weapon), 0);
    data->addProToStore(weaponKind, data->getEmptyStoreTagByType(weapon));
    EXPECT_EQ(data->getStoryEmptyCountOfType(weapon), 0);
    // Each type has its own limit, so a store full of weapons does not block type 1.
    EXPECT_FALSE(data->getStoreIsFullOfType(1));
}

TEST_F(GameDataTest, MergingStatDictionaries) {
    auto* target = engine::Dictionary::create();
    target->setObject(engine::String::create("1.5"), "attack");
    target->setObject(engine::String::create("fast"), "label");
    auto* source = engine::Dictionary::create();
    source->setObject(engine::String::create("2"), "attack");
    source->setObject(engine::String::create("0.1"), "crit");
    source->setObject(engine::String::create("slow"), "label");
    // Numbers found on both sides are added, 1.5 + 2, and written with six decimals. A key found
    // only in the source is copied with its text unchanged, and text that is no number keeps the
    // target's value.
    data->comCalData(target, source);
    EXPECT_EQ(text(target, "attack"), "3.500000");
    EXPECT_EQ(text(target, "crit"), "0.1");
    EXPECT_EQ(text(target, "label"), "fast");

    // A null hp leaves the key out altogether, which makes one owner dictionary lack a key that
    // the other one has.
    auto makeOwner = [](const char* attack, const char* hp) {
        auto* d = engine::Dictionary::create();
        d->setObject(engine::String::create(attack), "attack");
        if (hp) d->setObject(engine::String::create(hp), "hp");
        return d;
    };
    auto* a = engine::Dictionary::create();
    // The pointer is kept so that the last check can look at the original after the merge.
    engine::Dictionary* firstOwner = makeOwner("0.2", nullptr);
    a->setObject(firstOwner, "ownerdata");
    auto* b = engine::Dictionary::create();
    b->setObject(makeOwner("0.1", "0.3"), "ownerdata");
    data->comCalData(a, b);
    // The merged dictionary is fetched again from `a`, because the merge puts a new one there
    // instead of changing firstOwner. Inside it the same rules apply: 0.2 + 0.1 gives 0.300000,
    // and hp is copied as it was.
    auto* merged = dynamic_cast<engine::Dictionary*>(a->objectForKey("ownerdata"));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(text(merged, "attack"), "0.300000");
    EXPECT_EQ(text(merged, "hp"), "0.3");
    EXPECT_EQ(text(firstOwner, "attack"), "0.2"); // the source dictionaries are not changed
}

TEST_F(GameDataTest, EquipmentStatsAndExclusiveBonus) {
    // Kind 24 is the exclusive weapon of hero 25; an ordinary item has no owner bonus.
    ASSERT_EQ(data->getProOwnerByTag(24), 25);
    data->addProToStore(24, data->getEmptyStoreTagByType(0));
    const int slot = data->getProSlotInStoreByTag(0);
    // The same slot goes to both heroes, so the only difference between them is whether the hero
    // is the owner of kind 24.
    data->refProSlotToHeroPackage(slot, 25, 0);
    data->refProSlotToHeroPackage(slot, 11, 0);

    engine::Dictionary* stats = data->getHeroDateWithProData(25);
    EXPECT_EQ(text(stats, "attack"), "0.000000");
    EXPECT_EQ(text(stats, "attackspeed"), "0.000000");
    EXPECT_EQ(text(stats, "tag"), "25");
    // The bonus goes to hero 25 alone; hero 11 carries the same item and gets null.
    EXPECT_NE(data->getHeroProOwnerData(25), nullptr);
    EXPECT_EQ(data->getHeroProOwnerData(11), nullptr);
    // The item table keeps its own bonus untouched by merging.
    auto* info = dynamic_cast<engine::Dictionary*>(data->getProInfoByTag(24)->objectForKey("ownerdata"));
    // The table entry is shared by all lookups. If the merge added into it, the bonus would grow
    // with each call, which is why the stats are computed twice more before comparing.
    const std::string before = text(info, "attack");
    data->getHeroDateWithProData(25);
    data->getHeroDateWithProData(25);
    EXPECT_EQ(text(info, "attack"), before);

    engine::Dictionary* pro = data->calProData(3, 2, 1);
    // All four keys must be present even when the value is zero, so that code reading the stats
    // finds a number for each.
    for (const char* key : {"attack", "movespeed", "crit", "attackspeed"})
        EXPECT_EQ(text(pro, key), "0.000000");
}

TEST_F(GameDataTest, ContentLookups) {
    // The lookup goes by the "tag" value and not by position: tag 2 is found at index 1. A tag
    // without an entry and a null array both give null.
    auto* arr = engine::Array::create();
    for (const char* tag : {"1", "2"}) {
        auto* d = engine::Dictionary::create();
        d->setObject(engine::String::create(tag), "tag");
        arr->addObject(d);
    }
    EXPECT_EQ(GameData::getInfo(arr, 2), arr->getObjectAtIndex(1));
    EXPECT_EQ(GameData::getInfo(arr, 3), nullptr);
    EXPECT_EQ(GameData::getInfo(nullptr, 1), nullptr);
    EXPECT_EQ(data->herosInfo()->count(), 26);
    EXPECT_EQ(text(data->getCMapInfo(2, 1), "tag"), "1");
    // An unknown city gives null, so callers have to check the result before reading from it.
    EXPECT_EQ(data->getCMapInfo(7, 0), nullptr);
}

TEST_F(GameDataTest, DailyRewardAndCollections) {
    // The first read already returns a usable row, with the count at 0.
    EXPECT_EQ(text(data->getDailyRewardData(), "times"), "0");
    data->setDailyRewardData(1700000000ul, 3);
    // There is no condition in the query, so the comparison also shows that the table keeps a
    // single row which is overwritten.
    EXPECT_EQ(saveRows("select timestamp, times from daily_reward_table"),
              (std::vector<std::vector<std::string>>{{"1700000000", "3"}}));
    EXPECT_EQ(data->getCollectionCountByTag(12), 0);
    data->addCollection(12);
    // The second call must raise the count of the existing row; two rows of 1 each would still
    // read as 1.
    data->addCollection(12);
    EXPECT_EQ(data->getCollectionCountByTag(12), 2);
}

TEST_F(GameDataTest, ByIdGettersInsertTheirDefaultRowAndIgnoreNone) {
    const char* kTables[] = {"game_data", "mapData", "cMapData", "heroData", "proTable", "proStore",
                             "heroPro", "CollectionTable", "daily_reward_table", "towerData"};
    // Counting over all the tables also catches a default row that lands in a table other than the
    // one asked for.
    auto totalRows = [&] {
        long long n = 0;
        for (const char* t : kTables)
            n += std::stoll(one(std::string("select count(*) from ") + t));
        return n;
    };
    const long long before = totalRows();
    EXPECT_EQ(data->getMapDataByTag(-1), nullptr);
    EXPECT_EQ(data->getHeroDataByTag(-1), nullptr);
    EXPECT_EQ(data->getCMapData(-1, -1), nullptr);
    EXPECT_EQ(data->getTowerDataByTag(-1), nullptr);
    EXPECT_EQ(data->getCollectionDataByTag(-1), nullptr);
    EXPECT_EQ(data->getProDataBySlotTag(-1), nullptr);
    EXPECT_EQ(data->getProSlotInHeroPackageByTag(-1, 0), -1);
    EXPECT_EQ(data->getProSlotInStoreByTag(-1), -1);
    // Updates with the id -1 must be ignored as well, since they could otherwise insert the row
    // they mean to change.
    data->updateHeroData(-1, "lv", "3");
    data->updateTowerData(-1, "unlock", "1");
    EXPECT_EQ(totalRows(), before) << "the id -1 touches no table";

    // A row never written reads as its defaults after the first read has inserted them.
    struct Case {
        const char* name;
        // The read is a function and not a value, so that it runs only after the loop has
        // confirmed that the row is missing.
        std::function<engine::Dictionary*()> read;
        const char* select;
        // The values stand in the order of the columns in `select`, with the last one belonging to
        // `lastColumn`.
        std::vector<std::string> row;
        const char* lastColumn; // the returned row carries the stored value of this column
    } cases[] = {
        {"map", [&] { return data->getMapDataByTag(42); },
         "select tag,unlock,dlv0,dlv1,dlv2,isselect,curlv,curdlv,maxlv,dlv0_reward,dlv1_reward,dlv2_reward,"
         "exten from mapData where tag=42",
         {"42", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "{}"}, "exten"},
        {"hero", [&] { return data->getHeroDataByTag(31); },
         "select tag,lv,slv,unlock,isselect,grade,exten from heroData where tag=31",
         {"31", "0", "0", "0", "0", "0", "{}"}, "exten"},
        {"city map", [&] { return data->getCMapData(2, 4); },
         "select city,tag,isselect,score,reward,exten from cMapData where city=2 and tag=4",
         {"2", "4", "0", "-1", "0", "{}"}, "exten"},
        {"tower", [&] { return data->getTowerDataByTag(5); },
         "select tag,unlock,stone0,stone1,stone2,exten from towerData where tag=5",
         {"5", "0", "-1", "-1", "-1", "{}"}, "exten"},
        {"collection", [&] { return data->getCollectionDataByTag(12); },
         "select tag,count from CollectionTable where tag=12", {"12", "0"}, "count"},
    };
    for (const Case& c : cases) {
        // Without this check the test could pass on a row already in the initial save, and prove
        // nothing about the insertion.
        EXPECT_TRUE(saveRows(c.select).empty()) << c.name;
        engine::Dictionary* row = c.read();
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(saveRows(c.select), std::vector<std::vector<std::string>>{c.row}) << c.name;
        EXPECT_EQ(text(row, c.lastColumn), c.row.back()) << c.name;
        c.read(); // a second read finds the row and inserts nothing more
        EXPECT_EQ(saveRows(c.select).size(), 1u) << c.name;
    }
}

TEST_F(GameDataTest, JsonColumnsAreParsedOncePerRunAndWrittenBackWhole) {
    // The first lookup caches map 4's document (and leaves a null where the path was missing).
    EXPECT_EQ(data->getBattleScore(4, 0, 0), -1);
    // A change of the column behind the cache is not seen for the rest of the run...
    ASSERT_EQ(data->getDb()->excute(
                  "update mapData set exten='{\"battle\":{\"0\":{\"0\":{\"score\":\"3\"}}}}' where tag=4"),
              0);
    EXPECT_EQ(data->getBattleScore(4, 0, 0), -1);
    // The setter writes the column too but does not replace the cached document, so "other" cannot
    // be seen through the getter.
    data->setMapExten("{\"other\":1}", 4);
    EXPECT_FALSE(data->getMapExten(4).isMember("other"));
    // ...and the next score is written from the cached document, whole, as one compact line.
    data->setBattleScore(4, 1, 2, 7);
    // The stored text comes from the cache: the null from the first lookup is there, the new score
    // stands beside it, and both the 3 and "other" written behind the cache are gone.
    EXPECT_EQ(one("select exten from mapData where tag=4"),
              "{\"battle\":{\"0\":{\"0\":{\"score\":null}},\"1\":{\"2\":{\"score\":\"7\"}}}}\n");
    EXPECT_EQ(data->getBattleScore(4, 1, 2), 7);

    // Item rolls: the setter writes the column and leaves a cached value as it was.
    const int slot = data->getEmptyProSlotTag();
    // This first read caches an empty object for the slot, and that is what makes the later write
    // invisible.
    EXPECT_TRUE(data->getProExten(slot).isObject());
    EXPECT_TRUE(data->getProExten(slot).empty());
    data->setProExten("{\"base\":{\"attack\":0.5}}", slot);
    EXPECT_EQ(one("select exten from proTable where tag=" + std::to_string(slot)), "{\"base\":{\"attack\":0.5}}");
    EXPECT_TRUE(data->getProExten(slot).empty());
    // A slot first read after its rolls were written sees them.
    data->updateProSlot(slot, "ptype=3");
    // Filling the slot above makes another one the next empty slot. It has not been read yet, so
    // its first read comes after the write and finds the stored value.
    const int next = data->getEmptyProSlotTag();
    data->setProExten("{\"base\":{\"attack\":0.25}}", next);
    EXPECT_DOUBLE_EQ(data->getProExten(next)["base"]["attack"].asDouble(), 0.25);
}

TEST_F(GameDataTest, TowerStatsAreTheTableValuesWhateverTheLevel) {
    engine::Dictionary* entry = data->getTowerInfoByTag(1);
    ASSERT_NE(entry, nullptr);
    // Levels 0 and 9 lie far apart, so any effect of the level on the stats would show as a
    // difference.
    engine::Dictionary* low = data->calTowerData(1, 0);
    engine::Dictionary* high = data->calTowerData(1, 9);
    for (const char* key : {"attack", "attackrange", "attackspeed"}) {
        const std::string expected = CommonUtiles::formatString("%f", entry->valueForKey(key)->floatValue());
        // An unknown tower gives 0.000000, so a table value of zero would let a failed lookup pass
        // as a correct result.
        EXPECT_NE(expected, "0.000000") << key;
        EXPECT_EQ(text(low, key), expected) << key;
        EXPECT_EQ(text(high, key), expected) << key;
    }
    EXPECT_EQ(text(data->calTowerData(999, 0), "attack"), "0.000000");
}

// A fixture of its own, without openFreshSave(), because the set-up of GameDataTest demands an
// open connection.
class NoDatabaseTest : public SaveDataTest {};

TEST_F(NoDatabaseTest, EveryOperationCopesWithoutAConnection) {
    // A folder where the save file should be: the database cannot be opened.
    std::filesystem::create_directories(savePath());
    GameData* data = GameData::shareData();
    EXPECT_EQ(data->getDb(), nullptr);
    EXPECT_EQ(data->getValueForKey("game_mer"), "");
    data->setMer(10);
    // The 10 was dropped without an error, so the balance still reads 0.
    EXPECT_EQ(data->getMer(), 0);
    EXPECT_EQ(data->getHeroDataByTag(3), nullptr);
    // Without a connection, lists come back empty and not null, while single rows come back null.
    // Callers can walk the lists directly but must check the rows.
    EXPECT_EQ(data->getUnlockHeros()->count(), 0);
    EXPECT_EQ(data->getSelectMap(), nullptr);
    EXPECT_EQ(data->getBattleScore(0, 0, 0), -1);
    // There is no result to compare; the call only has to return without a crash.
    data->setBattleScore(0, 0, 0, 3);
    // With no places known to be taken, the first one is offered, so the answer 0 does not prove
    // that an item can be stored.
    EXPECT_EQ(data->getEmptyStoreTagByType(0), 0);
    EXPECT_EQ(data->getProsInStoreOfAll()->count(), 0);
    EXPECT_EQ(data->getProSlotInHeroPackageByTag(1, 1), -1);
    // With a database this getter returns a row with the count 0; here it is null, so the caller
    // cannot rely on the row being there.
    EXPECT_EQ(data->getDailyRewardData(), nullptr);
}

} // namespace
