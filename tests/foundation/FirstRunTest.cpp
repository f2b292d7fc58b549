// Start-up work: the first-run copy and encipherment, the starting heroes and stories, the
// second start, the version migration and a failed first-run copy.
#include <gtest/gtest.h>

#include "GameDataFixture.h"

using savetest::SaveDataTest;
using savetest::TempDir;

namespace {

class FirstRunTest : public SaveDataTest {
  protected:
    // A plain save prepared by the test (the initial database plus statements), enciphered
    // with the build's password as an earlier version would have left it.
    void writeOldSave(const std::string& sql) {
        const std::string plain = tmp.file("old-plain.db");
        savetest::writeBytes(plain, savetest::readBytes(savetest::stagedInitialDb()));
        ASSERT_EQ(savetest::execPlain(plain, sql), 0);
        savetest::writeBytes(savePath(),
                             savetest::ecb(savetest::readBytes(plain), saveDatabasePassword(), true));
        engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, true);
    }
    std::string one(const std::string& sql) {
        auto rows = saveRows(sql);
        return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
    }
    // A new process start: the singleton and the caches go, the files stay.
    void restart() {
        GameData::destroyInstance();
        Config::resetCachesForTests();
    }
};

TEST_F(FirstRunTest, CreatesAnEncipheredSaveWithTheStartingLineUp) {
    ASSERT_TRUE(std::filesystem::exists(savetest::stagedInitialDb()));
    GameData::gameDataInit();
    const auto bytes = savetest::readBytes(savePath());
    ASSERT_GT(bytes.size(), 4096u);
    EXPECT_FALSE(savetest::startsWithSqliteHeader(bytes));
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(PersistProxy::kCodedFlagKey, false));
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".part"));
    EXPECT_EQ(saveRows("select tag, isselect from heroData where unlock=1 order by isselect, tag"),
              (std::vector<std::vector<std::string>>{{"25", "1"}, {"4", "2"}, {"11", "2"}}));
    EXPECT_EQ(achievements.calls, (std::vector<std::string>{"hero 25", "hero 4", "hero 11"}));
    EXPECT_EQ(stories.inits, 1);
    EXPECT_EQ(one("select value from game_data where key='6'"), "1");
    EXPECT_EQ(one("select value from game_data where key='game_version'"), "6");
    EXPECT_EQ(one("PRAGMA integrity_check"), "ok");

    // Second start: no copy, no hero changes.
    GameData::shareData()->updateHeroData(4, "isselect", "0");
    restart();
    achievements.calls.clear();
    GameData::gameDataInit();
    EXPECT_EQ(one("select isselect from heroData where tag=4"), "0");
    EXPECT_TRUE(achievements.calls.empty());
    EXPECT_EQ(stories.inits, 1);
    EXPECT_EQ(one("select value from game_data where key='6'"), "1");
}

TEST_F(FirstRunTest, EarlyVersionSaveIsMigrated) {
    writeOldSave("UPDATE game_data SET value='3' WHERE key='game_version';"
                 "UPDATE game_data SET value='' WHERE key='6';"
                 "INSERT INTO game_data VALUES('1','1');"
                 "UPDATE mapData SET unlock=1, dlv0=1, dlv1=1, dlv2=2 WHERE tag=1;"
                 "UPDATE mapData SET unlock=0, dlv1=1 WHERE tag=2;"
                 "UPDATE heroData SET unlock=1 WHERE tag IN (16,17,18);");
    GameData::gameDataInit();
    EXPECT_EQ(saveRows("select dlv0, dlv1, dlv2 from mapData where tag=1"),
              (std::vector<std::vector<std::string>>{{"5", "5", "2"}}));
    EXPECT_EQ(one("select dlv1 from mapData where tag=2"), "1");
    EXPECT_EQ(stories.inits, 1);
    EXPECT_EQ(achievements.calls, (std::vector<std::string>{"state 0 1"}));
    EXPECT_EQ(one("select value from game_data where key='game_version'"), "6");
    EXPECT_EQ(one("select value from game_data where key='6'"), "1");
    EXPECT_EQ(saveRows("select count(*) from heroData where unlock=1"),
              (std::vector<std::vector<std::string>>{{"3"}}));
}

TEST_F(FirstRunTest, VersionFiveMigratesWithoutTheStories) {
    writeOldSave("UPDATE game_data SET value='5' WHERE key='game_version';"
                 "INSERT INTO game_data VALUES('1','1');"
                 "UPDATE mapData SET unlock=1, dlv0=1 WHERE tag=3;");
    GameData::gameDataInit();
    EXPECT_EQ(one("select dlv0 from mapData where tag=3"), "5");
    EXPECT_EQ(stories.inits, 0);
    EXPECT_TRUE(achievements.calls.empty()); // heroes 16-18 are not owned
    EXPECT_EQ(one("select value from game_data where key='game_version'"), "6");
}

TEST_F(FirstRunTest, CurrentVersionSkipsTheMigration) {
    writeOldSave("INSERT INTO game_data VALUES('1','1');"
                 "UPDATE mapData SET unlock=1, dlv0=1 WHERE tag=3;");
    GameData::gameDataInit();
    EXPECT_EQ(one("select dlv0 from mapData where tag=3"), "1");
    EXPECT_EQ(stories.inits, 0);
}

TEST_F(FirstRunTest, FailedCopyLeavesNoSaveFile) {
    TempDir emptyPack;
    engine::FileUtils::getInstance()->setResourceRoot(emptyPack.path());
    GameData::gameDataInit();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".part"));
    GameData* data = GameData::shareData();
    EXPECT_EQ(data->getDb(), nullptr);
    EXPECT_EQ(data->getMer(), 0);
    EXPECT_FALSE(std::filesystem::exists(savePath()));

    // The next start with the pack in place runs the first run.
    restart();
    engine::FileUtils::getInstance()->setResourceRoot(savetest::stagedContent());
    GameData::gameDataInit();
    EXPECT_EQ(saveRows("select count(*) from heroData where unlock=1"),
              (std::vector<std::vector<std::string>>{{"3"}}));
}

} // namespace
