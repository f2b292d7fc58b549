// Achievement, story, collection and chat records over a fresh save and documents written by
// the test: each achievement condition and state change, story ids, release and play state,
// progress records, collection counts and drops, chat lines.
#include <gtest/gtest.h>

#include "ModelsFixture.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/JsonHelpers.h"
#include "foundation/PersistProxy.h"

namespace {

using modelstest::dict;
using modelstest::heroEntry;
using modelstest::proEntry;

class AchievementRecordsTest : public modelstest::ModelsTest {
protected:
    void SetUp() override {
        ModelsTest::SetUp();
        // The hero table has exactly these four entries. The whole-roster achievement is tested
        // against it, so adding a hero here changes when state 3 is reached.
        writePackArray("default/data/heroInfo.plist", {heroEntry(4, 1, 1, 1, 1), heroEntry(5, 1, 1, 1, 1),
                                                       heroEntry(14, 1, 1, 1, 1), heroEntry(16, 1, 1, 1, 1)});
        engine::ValueVector pros;
        // The third argument is the grade. Kinds 0 to 25 give 26 of grade 4, kinds 26 to 40 give
        // 15 of grade 3, and kind 41 is the single one of grade 0. The loops in the grade tests
        // count on these ranges.
        for (int kind = 0; kind < 26; ++kind) pros.push_back(proEntry(kind, kind % 4, 4, -1, {}));
        for (int kind = 26; kind < 41; ++kind) pros.push_back(proEntry(kind, kind % 4, 3, -1, {}));
        pros.push_back(proEntry(41, 0, 0, -1, {}));
        writePackArray("default/data/proInfo.plist", pros);
        writePackMap("default/data/achievement_info.plist",
                     dict({{"0", engine::Value(dict({{"title", std::string("Brothers")},
                                                     {"info", std::string("Recruit three")}}))}}));
        // The tables are written before the save is opened, so whatever reads them from here on
        // finds the test's data.
        data = openFreshSave();
        ASSERT_NE(data->getDb(), nullptr);
        // With the hook in place, updateHeroData on the game data also reaches the achievement
        // records. The hero tests rely on that path.
        AchievementData::installHook();
        records = AchievementData::getInstance();
    }
    // -1 is not reached, 0 is reached and 1 is reward taken.
    int state(int id) { return records->getAchieveState(id); }
    // This reads the row from the save itself, past anything held in memory. It gives a null value
    // unless there is exactly one row and its text parses. The tag goes into the query as it is,
    // so it must not contain a quote.
    Json::Value storedRecord(const std::string& tag) {
        auto rows = saveRows("select info from record_table where tag='" + tag + "'");
        Json::Value doc;
        if (rows.size() == 1) jsonParse(rows[0][0], doc);
        return doc;
    }
    GameData* data = nullptr;
    AchievementData* records = nullptr;
};

TEST_F(AchievementRecordsTest, HeroTrioAndWholeRoster) {
    data->updateHeroData(4, "unlock", "1");
    data->updateHeroData(14, "unlock", "1");
    EXPECT_EQ(state(0), -1);
    data->updateHeroData(5, "unlock", "1");
    // The third of heroes 4, 5 and 14 completes the trio; two of them were not enough above.
    EXPECT_EQ(state(0), 0);
    EXPECT_EQ(state(3), -1);
    // Writing "unlock" = 0 still reports the hero: the record now lists the whole table.
    data->updateHeroData(16, "unlock", "0");
    EXPECT_EQ(state(3), 0);
    EXPECT_EQ(state(1), -1);
    const Json::Value doc = storedRecord("hero");
    ASSERT_EQ(doc["heros"].size(), 4u);
    // First and last are 4 and 16 both in order of arrival (4, 14, 5, 16) and in sorted order, so
    // these checks do not settle which order the list keeps.
    EXPECT_EQ(jsonInt(doc["heros"][0]), 4);
    EXPECT_EQ(jsonInt(doc["heros"][3]), 16);
}

TEST_F(AchievementRecordsTest, EachTrioIsCheckedOnlyByItsOwnHeroes) {
    // Heroes 4, 5 and 14 owned without passing through the records: only one of them arriving in
    // the record checks their trio.
    for (int hero : {4, 5, 14}) data->getHeroDataByTag(hero);
    // The statement goes straight to the database, so no record hears of it. An update changes
    // only rows that exist, which is why the three heroes are asked for first.
    data->getDb()->excute("update heroData set unlock=1 where tag in (4,5,14)");
    data->updateHeroData(16, "unlock", "1");
    data->updateHeroData(17, "unlock", "1");
    // Heroes 4, 5 and 14 are all owned by now, yet nothing has checked their trio: 16 and 17
    // belong to the other one.
    EXPECT_EQ(state(0), -1);
    EXPECT_EQ(state(1), -1);
    data->updateHeroData(18, "unlock", "1");
    EXPECT_EQ(state(1), 0);
    EXPECT_EQ(state(0), -1);
    // The arrival of 14 in the record runs the check, which then finds the whole trio owned.
    records->addHeroRecord(14);
    EXPECT_EQ(state(0), 0);
}

TEST_F(AchievementRecordsTest, ARecordedHeroRunsNoRuleAgain) {
    // The record and the ownership are separate. The rule runs now, while 5 is not owned, and its
    // one chance is used up.
    records->addHeroRecord(5);  // recorded while not yet owned
    data->updateHeroData(4, "unlock", "1");
    data->updateHeroData(14, "unlock", "1");
    EXPECT_EQ(state(0), -1);
    data->updateHeroData(5, "unlock", "1");  // already in the record: no rule runs
    EXPECT_EQ(state(0), -1);
    // 5, 4 and 14, each once: the later unlock of 5 added no second entry.
    EXPECT_EQ(storedRecord("hero")["heros"].size(), 3u);
}

TEST_F(AchievementRecordsTest, LevelAndSkillLevelRecords) {
    data->updateHeroData(4, "lv", "99");
    EXPECT_EQ(state(11), -1);
    data->updateHeroData(4, "lv", "100");
    EXPECT_EQ(state(11), 0);
    // The record keeps the highest level seen. Going down to 50 leaves it at 100, stored as text.
    data->updateHeroData(4, "lv", "50");
    EXPECT_EQ(storedRecord("hero_lv")["lv"].asString(), "100");
    data->updateHeroData(4, "slv", "9");
    EXPECT_EQ(state(12), -1);
    data->updateHeroData(4, "slv", "10");
    EXPECT_EQ(state(12), 0);
    EXPECT_EQ(storedRecord("hero_slv")["lv"].asString(), "10");
}

TEST_F(AchievementRecordsTest, GradeFourCollection) {
    // Four kinds of grade 4 fall one short of the five needed.
    for (int kind = 0; kind < 4; ++kind) records->addProRecord(kind);
    EXPECT_EQ(state(4), -1);
    records->addProRecord(4);
    EXPECT_EQ(state(4), 0);
    // The reward is marked as taken here so that the end of the test can show that further records
    // do not set it back to 0.
    records->setAchieveState(AchievementData::kAchieveRewardTaken, 4);
    records->addProRecord(4);  // repeated kind changes nothing
    EXPECT_EQ(storedRecord("pro")["grade_4"].size(), 5u);
    // Kinds 5 to 24 bring the list to 25 of the 26 grade 4 kinds. Kind 25 completes it.
    for (int kind = 5; kind < 25; ++kind) records->addProRecord(kind);
    EXPECT_EQ(state(5), -1);
    records->addProRecord(25);
    EXPECT_EQ(state(5), 0);
    EXPECT_EQ(state(4), 1);  // taken stays taken
}

TEST_F(AchievementRecordsTest, ExactlyFourteenGradeThreeKinds) {
    // Kinds 26 to 38 are thirteen, so 39 is the fourteenth. The table has a fifteenth, kind 40,
    // which is left out: achievement 2 does not need all of them.
    for (int kind = 26; kind < 39; ++kind) records->addProRecord(kind);
    EXPECT_EQ(state(2), -1);
    records->addProRecord(39);
    EXPECT_EQ(state(2), 0);
    records->addProRecord(41);  // grade 0 reaches nothing
    const Json::Value doc = storedRecord("pro");
    EXPECT_EQ(doc["grade_3"].size(), 14u);
    EXPECT_EQ(doc["grade_0"].size(), 1u);
    // A missing key would also have size 0, so the type is checked as well: a grade with no kinds
    // is still stored as an empty list.
    EXPECT_TRUE(doc["grade_2"].isArray());
    EXPECT_EQ(doc["grade_2"].size(), 0u);
}

TEST_F(AchievementRecordsTest, CampaignRecordsAndMapTen) {
    // The first argument is the difficulty, as the list "difficulty_1" shows.
    records->addJYGRecord(1, 4);
    EXPECT_EQ(state(9), -1);
    const Json::Value fresh = storedRecord("jyg");
    // The first write creates all three lists, including those still empty.
    for (const char* key : {"difficulty_0", "difficulty_1", "difficulty_2"}) EXPECT_TRUE(fresh[key].isArray()) << key;
    EXPECT_EQ(fresh["difficulty_0"].size(), 0u);
    EXPECT_EQ(fresh["difficulty_1"].size(), 1u);
    records->addJYGRecord(2, 4);
    // The repeat checks that a campaign is listed once per difficulty, which the size of 1 below
    // confirms.
    records->addJYGRecord(2, 4);
    EXPECT_EQ(state(9), 0);
    EXPECT_EQ(storedRecord("jyg")["difficulty_2"].size(), 1u);
    // The two campaign records are separate: finishing one at difficulty 2 leaves the other's
    // achievement alone.
    EXPECT_EQ(state(10), -1);
    records->addYZLRecord(2, 4);
    EXPECT_EQ(state(10), 0);

    // Map 9 is not the map that counts, and difficulty 3 belongs to none of achievements 6 to 8.
    // Both calls must pass without effect.
    records->addDifficultyRecord(1, 9);
    records->addDifficultyRecord(3, 10);
    EXPECT_EQ(state(6), -1);
    EXPECT_EQ(state(7), -1);
    EXPECT_EQ(state(8), -1);
    // Map 10 at difficulty 1 reaches achievement 7 alone; 6 stays open because a harder run does
    // not count for an easier one.
    records->addDifficultyRecord(1, 10);
    EXPECT_EQ(state(7), 0);
    EXPECT_EQ(state(6), -1);
}

TEST_F(AchievementRecordsTest, StatesOnlyMoveUpAndRowsAreCreated) {
    // The state comes first and the achievement id second. Both are plain numbers, so swapped
    // arguments would compile without notice.
    records->setAchieveState(AchievementData::kAchieveRewardTaken, 6);
    records->setAchieveState(AchievementData::kAchieveReached, 6);
    EXPECT_EQ(state(6), 1);
    EXPECT_TRUE(saveRows("select * from achievementTable where tag=40").empty());
    // Asking for an unknown id answers -1 and creates its row, which the next query finds.
    EXPECT_EQ(state(40), -1);
    EXPECT_EQ(saveRows("select get from achievementTable where tag=40").size(), 1u);
    // The migration's direct call arrives through GameData's hook.
    FoundationHooks::achievements()->setAchieveState(0, 1);
    EXPECT_EQ(state(1), 0);
}

TEST_F(AchievementRecordsTest, DescriptionEntries) {
    engine::Dictionary* entry = records->getAchieveInfo(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->valueForKey("title")->getStdString(), "Brothers");
    // Only id 0 has an entry in the file, so any other id gives null and callers must check for
    // it.
    EXPECT_EQ(records->getAchieveInfo(5), nullptr);
    EXPECT_EQ(records->getAchieveInfos()->count(), 1u);
}

// ---- stories ----

class StoryRecordsTest : public modelstest::ModelsTest {
protected:
    void SetUp() override {
        ModelsTest::SetUp();
        // One id is text and the others are numbers, so both forms have to be found. 406 appears
        // twice, and only the second entry has "mulPlay", which shows which of the two is used.
        writePackArray("default/data/DialogText.plist",
                       {engine::Value(dict({{"id", std::string("1017")}, {"mulPlay", true}})),
                        engine::Value(dict({{"id", 406}})), engine::Value(dict({{"id", 406}, {"mulPlay", true}}))});
        data = openFreshSave();
        ASSERT_NE(data->getDb(), nullptr);
        stories = StoryDialogManager::getInstance();
    }
    GameData* data = nullptr;
    StoryDialogManager* stories = nullptr;
};

TEST_F(StoryRecordsTest, StoryIdsOfPlaces) {
    // Below map 10 the id is 1000 + map * 5 + level: map 3, level 2 gives 1000 + 15 + 2 = 1017.
    // Map 10 follows its own table: levels 1, 2 and 4 have stories, 0 and 3 have none, and 7
    // shares the story of level 1.
    const struct {
        int map, level, id;
    } battles[] = {{10, 0, -1}, {10, 3, -1}, {10, 1, 1050}, {10, 2, 1051}, {10, 4, 1052}, {10, 7, 1050},
                   {3, 2, 1017},  {0, 0, 1000}, {9, 4, 1049}};
    for (const auto& b : battles) EXPECT_EQ(StoryDialogManager::getIdOfBattle(b.map, b.level), b.id) << b.map << b.level;
    EXPECT_EQ(StoryDialogManager::getIdOfCity(2), 2);
    // -1 is the answer for a place without a story. needToPlay accepts it, so callers can pass the
    // id on unchecked.
    EXPECT_EQ(StoryDialogManager::getIdOfCity(3), -1);
    EXPECT_EQ(StoryDialogManager::getIdOfHouseWithCity(1, -1), 400);
    EXPECT_EQ(StoryDialogManager::getIdOfHouseWithCity(1, 2), 406);
    EXPECT_EQ(StoryDialogManager::getIdOfTutorial(4), 504);
    // Tutorial 5 skips 505, so the id is not simply 500 plus the step.
    EXPECT_EQ(StoryDialogManager::getIdOfTutorial(5), 506);
    EXPECT_EQ(StoryDialogManager::getIdOfGetHero(7), 207);
    EXPECT_EQ(StoryDialogManager::defaultManager(), stories);
}

TEST_F(StoryRecordsTest, NoStoryTouchesNothing) {
    EXPECT_FALSE(stories->needToPlay(-1));
    EXPECT_FALSE(stories->needToPlayOfBattle(10, 0));
    // Other ids get a row when they are first asked about; -1 must not, or the table would hold a
    // story that does not exist.
    EXPECT_TRUE(saveRows("select * from story_dialog where tag=-1").empty());
}

TEST_F(StoryRecordsTest, ReleaseAndPlayState) {
    // Never released: not due, whatever the play count.
    EXPECT_FALSE(stories->needToPlay(300));
    // The question alone created the row, with no plays, not released and an empty progress
    // record.
    EXPECT_EQ(saveRows("select play_count,need_to_play,exten from story_dialog where tag=300"),
              (std::vector<std::vector<std::string>>{{"0", "0", "{}"}}));
    // Single play (the first entry of 406 has no "mulPlay"): due once.
    stories->setStoryOfCityHouseCanPlay(5, true);
    // House 5 in the release and house 2 of city 1 in the question are the same place, story 406.
    EXPECT_TRUE(stories->needToPlayOfHouseWithCity(1, 2));
    stories->storyPlayed(406, 1);
    EXPECT_EQ(stories->havePlayed(406), 1);
    EXPECT_FALSE(stories->needToPlay(406));
    // Multi play stays due.
    stories->setStoryOfBattleCanPlay(3, 2, true);
    // The second argument is added to the play count, so 2 and then 1 give 3. A multi-play story
    // stays due whatever the count.
    stories->storyPlayed(1017, 2);
    stories->storyPlayed(1017, 1);
    EXPECT_EQ(stories->havePlayed(1017), 3);
    EXPECT_TRUE(stories->needToPlayOfBattle(3, 2));
    // The build-variant switch keeps every story back.
    QXPlatformQueries::get().isSBVersion = [] { return true; };
    // Story 1017 was due just above, and its row has not changed. The switch is asked on each call
    // and overrides the stored state.
    EXPECT_FALSE(stories->needToPlay(1017));
}

TEST_F(StoryRecordsTest, ContentLookupAndStartingRelease) {
    ASSERT_NE(stories->getStoryInfoById(1017), nullptr);
    // If the second 406 entry were used, "mulPlay" would be found and the story would never run
    // out.
    EXPECT_EQ(stories->getStoryInfoById(406)->objectForKey("mulPlay"), nullptr);  // first match wins
    EXPECT_EQ(stories->getStoryInfoById(55), nullptr);
    StoryDialogManager::installHook();
    FoundationHooks::stories()->storyDataInit();
    // These are the stories released at the start. The others stay closed until something releases
    // them, such as 505 and city 3 below.
    for (int id : {500, 501, 502, 503, 504, 401, 0, 1, 2}) EXPECT_TRUE(stories->needToPlay(id)) << id;
    EXPECT_FALSE(stories->needToPlay(505));
    EXPECT_FALSE(stories->needToPlayOfCity(3));
    EXPECT_TRUE(stories->needToPlayOfTutorial(2));
}

TEST_F(StoryRecordsTest, ProgressRecordIsCachedAndSavedAsText) {
    // This is a reference into the manager's cache, not a copy. Changes made through it are seen
    // by the next getExten, but they reach the save only through setExten.
    Json::Value& record = stories->getExten(1017);
    EXPECT_TRUE(record.isObject());
    EXPECT_TRUE(record.empty());
    record["index"] = 3;
    // The apostrophe is there on purpose: it would end the text inside an SQL statement if it were
    // not handled on the way to the save.
    record["selects"] = "it's";
    EXPECT_EQ(jsonInt(stories->getExten(1017)["index"]), 3);  // before any write
    stories->setExten(jsonCompact(record), 1017);
    auto rows = saveRows("select exten from story_dialog where tag=1017");
    ASSERT_EQ(rows.size(), 1u);
    Json::Value stored;
    ASSERT_TRUE(jsonParse(rows[0][0], stored));
    EXPECT_EQ(stored["selects"].asString(), "it's");
    EXPECT_EQ(jsonInt(stored["index"]), 3);
    // A column name that is no plain identifier is refused.
    stories->updateData(1017, "play_count=9,need_to_play", "1");
    // The count would read 9 if the first argument had been put into the statement as it stands.
    EXPECT_EQ(stories->havePlayed(1017), 0);
}

// ---- collections and chat lines ----

class CollectionRecordsTest : public modelstest::ModelsTest {
protected:
    void SetUp() override {
        ModelsTest::SetUp();
        // A piece is tied to maps by a comma-separated list or to an enemy by its number. Pieces 5
        // and 6 both name map 9, to show which one the index keeps.
        writePackMap("default/data/gather_pro_info.plist",
                     dict({{"3", engine::Value(dict({{"name", std::string("Seal")}, {"map", std::string("1,2,3")}}))},
                           {"4", engine::Value(dict({{"name", std::string("Horn")}, {"enemy", std::string("5")}}))},
                           {"5", engine::Value(dict({{"name", std::string("Old")}, {"map", std::string("9")}}))},
                           {"6", engine::Value(dict({{"name", std::string("New")}, {"map", std::string("9")}}))}}));
        writePackMap("default/data/gather_info.plist",
                     dict({{"0", engine::Value(dict({{"reward", engine::Value(dict({{"honor", std::string("50")}}))}}))}}));
        // Hero 1 has an empty list and hero 2 has text where a list belongs. Both must end up the
        // same as a hero with no entry.
        writePackText("default/data/talks_hero.json", R"({"0": ["hello", "bye"], "1": [], "2": "not a list"})");
        writePackText("default/data/talks_enemy.json", R"({"3": ["grr"]})");
        data = openFreshSave();
        ASSERT_NE(data->getDb(), nullptr);
    }
    GameData* data = nullptr;
};

TEST_F(CollectionRecordsTest, CountsNeverGoBelowZero) {
    GatherManager* gather = GatherManager::getInstance();
    EXPECT_EQ(gather->getGatherCount(12), 0);
    // Reading a count creates the row with 0.
    EXPECT_EQ(saveRows("select count from CollectionTable where tag=12"), (std::vector<std::vector<std::string>>{{"0"}}));
    for (int i = 0; i < 3; ++i) gather->addGather(7, 1);
    EXPECT_EQ(gather->getGatherCount(7), 3);
    gather->costGather(7, 2);
    EXPECT_EQ(gather->getGatherCount(7), 1);
    // 1 - 5 would be -4; the count stops at 0 and the cost is still accepted.
    gather->costGather(7, 5);
    EXPECT_EQ(gather->getGatherCount(7), 0);
    gather->costGather(7, 0);
    EXPECT_EQ(gather->getGatherCount(7), 0);
    // This sets the count to the given number instead of adding to it.
    gather->updateGatherCount(7, 9);
    EXPECT_EQ(saveRows("select count from CollectionTable where tag=7"), (std::vector<std::vector<std::string>>{{"9"}}));
}

TEST_F(CollectionRecordsTest, PieceIndexOfMapsAndEnemies) {
    // Maps 1 to 3 come from the one list "1,2,3". For map 9 the later piece, 6, replaces 5. Maps
    // that no piece names give -1.
    const std::pair<int, int> maps[] = {{1, 3}, {2, 3}, {3, 3}, {9, 6}, {0, -1}, {42, -1}};
    for (const auto& [map, piece] : maps) EXPECT_EQ(GatherManager::getGatherIdOfMap(map), piece) << map;
    EXPECT_EQ(GatherManager::getGatherIdOfEnemy(5), 4);
    EXPECT_EQ(GatherManager::getGatherIdOfEnemy(6), -1);
    engine::Dictionary* seal = GatherManager::getGatherInfo(3);
    ASSERT_NE(seal, nullptr);
    // The file has no "tag" in its entries. It is added from the entry's key, as text.
    EXPECT_EQ(seal->valueForKey("tag")->getStdString(), "3");
    EXPECT_EQ(GatherManager::getGatherInfo(99), nullptr);
    // An unnamed map never creates a row with tag -1.
    GatherManager::getInstance()->addGather(GatherManager::getGatherIdOfMap(42), 1);
    // The -1 of an unnamed map can go straight into addGather, which ignores it.
    EXPECT_TRUE(saveRows("select * from CollectionTable where tag=-1").empty());
}

TEST_F(CollectionRecordsTest, CollectionSets) {
    GatherManager* gather = GatherManager::getInstance();
    ASSERT_NE(gather->getCollectionInfoById(0), nullptr);
    // An unknown set gives null, like an unknown piece.
    EXPECT_EQ(gather->getCollectionInfoById(1), nullptr);
    EXPECT_EQ(gather->collectionInfos()->count(), 1u);
}

TEST_F(CollectionRecordsTest, ChatLinesAreNeverAnEmptyArray) {
    CityChatManager* chat = CityChatManager::getInstnace();
    const Json::Value& lines = chat->getValueWithHeroId("0");
    ASSERT_TRUE(lines.isArray());
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].asString(), "bye");
    // In turn: an empty list, text instead of a list, an id not in the file, and an empty id.
    for (const char* id : {"1", "2", "9", ""}) {
        EXPECT_TRUE(chat->getValueWithHeroId(id).isNull()) << id;
        // A null value has size 0, so a caller that loops over the lines needs no check of its
        // own.
        EXPECT_EQ(chat->getValueWithHeroId(id).size(), 0u);
    }
    EXPECT_EQ(chat->getValueWithEnemyId("3")[0].asString(), "grr");
    // Hero 0 has lines but enemy 0 has none: the two files are kept apart and do not fill in for
    // each other.
    EXPECT_TRUE(chat->getValueWithEnemyId("0").isNull());
}

TEST_F(CollectionRecordsTest, UnreadableChatFileGivesNoLines) {
    writePackText("default/data/talks_enemy.json", "{\"3\": [\"grr\"");
    // The manager may already hold the good file, so it is dropped here and the next request reads
    // the cut-off text.
    CityChatManager::destroyInstance();
    CityChatManager* chat = CityChatManager::getInstnace();
    EXPECT_TRUE(chat->getValueWithEnemyId("3").isNull());
    // One broken file costs its own lines and leaves the hero lines as they were.
    EXPECT_EQ(chat->getValueWithHeroId("0").size(), 2u);
}

}  // namespace
