// The shipped content tables, localised texts and initial save database meet the constraints
// the code relies on (draw rules, owners, id ranges, printf conversions, schema).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "SaveTestSupport.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "files/FileUtils.h"
#include "files/Plist.h"
#include "foundation/JsonHelpers.h"

namespace {

const std::string kContent = std::string(QX_TEST_SOURCE_DIR) + "/../../content";

// Entries that are not dictionaries are reported and left out, so the result can be shorter than
// the array in the file. Later positions would then shift, and the tag comparisons in the tests
// would fail too.
std::vector<engine::Dictionary*> table(const std::string& name) {
    std::vector<engine::Dictionary*> out;
    engine::Array* arr = engine::arrayFromFile(kContent + "/default/data/" + name);
    for (engine::Ref* r : *arr) {
        auto* d = dynamic_cast<engine::Dictionary*>(r);
        EXPECT_NE(d, nullptr) << name << ": every entry is a dictionary";
        if (d) out.push_back(d);
    }
    return out;
}

std::string str(engine::Dictionary* d, const char* key) {
    return d->valueForKey(key)->getStdString();
}
// regex_match must cover the whole text, so "12abc" and "" are refused. Tests assert this before
// std::stoi, which would accept the first and throw on the second.
bool isIntText(const std::string& s) {
    return std::regex_match(s, std::regex("-?[0-9]+"));
}

class ContentTablesTest : public ::testing::Test {
  protected:
    // table() returns bare pointers and retains nothing, so the pool belongs to the fixture and
    // lives until the test body has ended.
    engine::AutoreleasePool pool;
};

TEST_F(ContentTablesTest, ItemTableSatisfiesEveryDraw) {
    auto items = table("proInfo.plist");
    ASSERT_FALSE(items.empty());
    std::map<std::pair<int, int>, int> drawable; // (grade, type) -> kinds other than 24/25
    std::map<int, int> perGrade;                 // grade -> kinds other than 24/25
    std::set<int> exclusiveOwners;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Dictionary* item = items[i];
        SCOPED_TRACE("item " + str(item, "tag"));
        // The tag has to equal the position in the array, which rules out gaps, duplicates and
        // reordering.
        EXPECT_EQ(str(item, "tag"), std::to_string(i));
        ASSERT_TRUE(isIntText(str(item, "type")));
        ASSERT_TRUE(isIntText(str(item, "grade")));
        const int type = std::stoi(str(item, "type")), grade = std::stoi(str(item, "grade"));
        EXPECT_TRUE(type >= 0 && type <= 3);
        EXPECT_TRUE(grade >= 0 && grade <= 4);
        ASSERT_TRUE(isIntText(str(item, "owner"))) << "every item names its owner (-1 = any hero)";
        const int owner = std::stoi(str(item, "owner"));
        const bool exclusive = item->objectForKey("ownerdata") != nullptr;
        // The two fields must agree: an item has "ownerdata" exactly when its owner is a
        // particular hero and not -1.
        EXPECT_EQ(exclusive, owner != -1);
        if (exclusive) {
            // insert() reports false in second when the owner is already in the set, so a hero's
            // second exclusive item fails here.
            EXPECT_TRUE(exclusiveOwners.insert(owner).second) << "one exclusive kind per hero";
            EXPECT_TRUE(type == 0 || type == 2 || type == 3);
        }
        EXPECT_FALSE(str(item, "name").empty());
        for (const char* group : {"base", "exten", "wuxing", "tower", "constant"})
            EXPECT_NE(dynamic_cast<engine::Dictionary*>(item->objectForKey(group)), nullptr) << group;
        const int tag = static_cast<int>(i);
        // Kinds 24 and 25 are left out of both counts because the random draws skip them. A grade
        // and type holding only those two would leave a draw with nothing to give.
        if (tag != 24 && tag != 25) {
            ++drawable[{grade, type}];
            ++perGrade[grade];
        }
    }
    // Each of the 16 pairs of grades 0 to 3 and types 0 to 3 needs at least one drawable kind. A
    // pair without any reads as 0 from the map and fails with its grade and type in the message.
    for (int grade = 0; grade <= 3; ++grade)
        for (int type = 0; type <= 3; ++type)
            EXPECT_GE((drawable[{grade, type}]), 1) << grade << "/" << type;
    // Type 0 is the only one required at grade 4, matching the random type draw, which gives 0 for
    // that grade.
    EXPECT_GE((drawable[{4, 0}]), 1);
    // The smallest number of different kinds per grade, indexed by grade: five for grade 0 down to
    // one for grade 4. The check after the loop raises grade 4 to four.
    const int needed[] = {5, 3, 2, 1, 1};
    for (int grade = 0; grade <= 4; ++grade)
        EXPECT_GE(perGrade[grade], needed[grade]) << "grade " << grade;
    EXPECT_GE(perGrade[4], 4);
}

TEST_F(ContentTablesTest, UnitTablesCoverTheIdRanges) {
    auto enemies = table("enemyInfo.plist");
    ASSERT_EQ(enemies.size(), 17u);
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(str(enemies[i], "tag"), std::to_string(i));
        EXPECT_GE(enemies[i]->valueForKey("defence")->intValue(), 0);
        EXPECT_GT(enemies[i]->valueForKey("hp")->floatValue(), 0.0f);
    }
    auto heroes = table("heroInfo.plist");
    // Fatal on a mismatch, because fixed positions such as heroes[19] are read below and would lie
    // outside a shorter list.
    ASSERT_EQ(heroes.size(), 26u);
    for (size_t i = 0; i < heroes.size(); ++i) {
        EXPECT_EQ(str(heroes[i], "tag"), std::to_string(i));
        // Must be above zero, not merely present, and the same holds for the towers below.
        EXPECT_GT(heroes[i]->valueForKey("attackspeed")->floatValue(), 0.0f);
        EXPECT_GE(heroes[i]->valueForKey("maxlv")->intValue(), 100);
        EXPECT_GE(heroes[i]->valueForKey("maxslv")->intValue(), 10);
        // Exactly these four heroes carry the flag "1" and the others an explicit "0". Changing a
        // hero's "farattack" therefore means changing this list too.
        const bool far = i == 7 || i == 22 || i == 23 || i == 24;
        EXPECT_EQ(str(heroes[i], "farattack"), far ? "1" : "0") << "hero " << i;
    }
    EXPECT_GE(heroes[19]->valueForKey("attackspeed")->floatValue(), 1.0f);
    auto towers = table("towerInfo.plist");
    ASSERT_EQ(towers.size(), 8u);
    for (auto* t : towers)
        EXPECT_GT(t->valueForKey("attackspeed")->floatValue(), 0.0f);
    EXPECT_LE(towers[0]->valueForKey("cost")->intValue(), 80);
    EXPECT_EQ(table("mapInfo.plist").size(), 11u);

    auto cities = table("cityMapInfo.plist");
    ASSERT_EQ(cities.size(), 3u);
    for (size_t c = 0; c < cities.size(); ++c) {
        EXPECT_EQ(str(cities[c], "city"), std::to_string(c));
        auto* battles = dynamic_cast<engine::Array*>(cities[c]->objectForKey("battles"));
        ASSERT_NE(battles, nullptr);
        // Fatal when a city has no battles. The upper limit of five is only reported, and the loop
        // still checks each battle.
        ASSERT_GE(battles->count(), 1);
        EXPECT_LE(battles->count(), 5);
        for (ssize_t i = 0; i < battles->count(); ++i) {
            auto* b = static_cast<engine::Dictionary*>(battles->getObjectAtIndex(i));
            EXPECT_EQ(str(b, "tag"), std::to_string(i));
            EXPECT_FALSE(str(b, "mapfile").empty());
        }
    }
}

// Reduces a text to the letters of its conversions in order, so "%s +%d" becomes "sd". "%%" is
// matched as a unit and skipped. Otherwise the second sign in "%% done" could join the space and
// the d to look like a conversion.
std::string conversions(const std::string& text) {
    std::string out;
    static const std::regex conv("%(%|[-+ #0]*[0-9]*(\\.[0-9]+)?(l|ll|h)?[diufFeEgGxXsc])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conv); it != std::sregex_iterator(); ++it)
        if ((*it)[1] != "%") out += it->str().back();
    return out;
}

TEST_F(ContentTablesTest, LocalisedTextsAgreeAcrossLanguages) {
    Json::Value en, zh;
    ASSERT_TRUE(jsonParse(
        engine::FileUtils::getInstance()->getStringFromFile(kContent + "/en/data/LocalString.json"), en));
    ASSERT_TRUE(jsonParse(
        engine::FileUtils::getInstance()->getStringFromFile(kContent + "/zh/data/LocalString.json"), zh));
    ASSERT_TRUE(en.isObject());
    ASSERT_TRUE(zh.isObject());
    // The names come back sorted, so the two files may list their keys in different orders but
    // must have the same set.
    EXPECT_EQ(en.getMemberNames(), zh.getMemberNames());
    // The order of the letters is part of the rule: "ds" wants the number first and the text
    // second. A translation that swaps them would put each argument in the wrong place.
    const std::map<std::string, std::string> formats = {{"get_honor_alert", "d"},
                                                        {"qizhi_effect_alert", "ff"},
                                                        {"market_alert_buy_confirm", "ds"},
                                                        {"story_dialog_alert_reward_pro_lv", "sd"},
                                                        {"achivement_layer_title_reward_proWithLv", "sd"},
                                                        {"alert_not_enough_honor", "d"},
                                                        {"get_pro_alert", "s"},
                                                        {"attack %d%%", "d"},
                                                        {"skillcd d%d%%", "d"}};
    for (const auto& [key, conv] : formats) {
        ASSERT_TRUE(en.isMember(key)) << key;
        EXPECT_EQ(conversions(en[key].asString()), conv) << key;
    }
    for (const std::string& key : en.getMemberNames()) {
        // Reading a key that zh lacks yields a null value, which fails isString() and stops the
        // test before asString() is used.
        ASSERT_TRUE(en[key].isString() && zh[key].isString()) << key;
        EXPECT_EQ(conversions(en[key].asString()), conversions(zh[key].asString())) << key;
        EXPECT_LT(en[key].asString().size(), 1024u);
    }
    // Item names serve as keys into the texts. Checking English is enough here, because the key
    // sets were compared above.
    for (auto* item : table("proInfo.plist"))
        EXPECT_TRUE(en.isMember(str(item, "name"))) << str(item, "name");
}

TEST_F(ContentTablesTest, InitialDatabaseHasTheSchemaAndStartingRows) {
    // This is the staged copy of the content and not the source folder that the other tests read,
    // so the file has to be staged before this test can pass.
    const std::string db = std::string(QX_STAGED_CONTENT_DIR) + "/default/data/userData.db";
    ASSERT_TRUE(savetest::startsWithSqliteHeader(savetest::readBytes(db))) << "a plain SQLite file";
    for (const char* t : {"game_data", "mapData", "cMapData", "heroData", "proTable", "proStore", "heroPro",
                          "CollectionTable", "daily_reward_table", "towerData", "achievementTable",
                          "record_table", "story_dialog"})
        EXPECT_EQ(savetest::queryPlain(db, std::string("select count(*) from sqlite_master where name='") +
                                               t + "'"),
                  (std::vector<std::vector<std::string>>{{"1"}}))
            << t;
    // Exactly one map may be selected at the start: neither none nor two would pass.
    EXPECT_EQ(savetest::queryPlain(db, "select count(*) from mapData where isselect=1"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    // No "order by" is needed, because both rows must hold the same text. The comparison is exact,
    // so "1" or "1.0" would fail.
    EXPECT_EQ(
        savetest::queryPlain(db, "select value from game_data where key in ('music_value','sound_value')"),
        (std::vector<std::vector<std::string>>{{"1.00"}, {"1.00"}}));
    EXPECT_EQ(savetest::queryPlain(db, "select count(*) from heroData where tag in (25, 4, 11)"),
              (std::vector<std::vector<std::string>>{{"3"}}));
    // Counts the rows that break the rule, so 0 is the good result. A row whose exten is NULL is
    // not counted, because comparing NULL with <> is not true in SQL.
    EXPECT_EQ(savetest::queryPlain(db, "select count(*) from proTable where ptype=-1 and exten<>'{}'"),
              (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_EQ(savetest::queryPlain(db, "PRAGMA page_size"),
              (std::vector<std::vector<std::string>>{{"4096"}}));
    // SQLite records WAL mode in the database file itself, so a file last left in that mode would
    // answer "wal" here.
    EXPECT_EQ(savetest::queryPlain(db, "PRAGMA journal_mode"),
              (std::vector<std::vector<std::string>>{{"delete"}}));
}

} // namespace
