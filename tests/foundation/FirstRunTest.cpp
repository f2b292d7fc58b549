// Start-up work: the first-run copy and encipherment, the starting heroes and stories, the
// second start, the version migration, a failed first-run copy, a failed enciphering, and saves
// that are damaged or not what the flag says.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameDataFixture.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"

using savetest::SaveDataTest;
using savetest::TempDir;
using Bytes = std::vector<unsigned char>;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// The first sort key puts the hero with isselect 1 on top, and tag settles the tie between the two
// heroes with 2. The expected order has 4 before 11, so tag must sort as a number; as text, "11"
// would come first.
const char* kLineUpSql = "select tag, isselect from heroData where unlock=1 order by isselect, tag";
const Rows kLineUp = {{"25", "1"}, {"4", "2"}, {"11", "2"}};

// Collects the log lines while it lives.
struct LogLines {
    // The text is stored as "tag: message", so a search in count() can match the tag as well as
    // the message.
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    // The sink keeps this object's address, so the object must stay where it was built for as long
    // as lines can arrive.
    LogLines() {
        engine::setLogSink([this](engine::LogLevel level, const std::string& tag, const std::string& message) {
            lines.emplace_back(level, tag + ": " + message);
        });
    }
    // An empty sink replaces the lambda, which would otherwise write into a destroyed object. A
    // sink set earlier is not put back, so two collectors must not overlap.
    ~LogLines() { engine::setLogSink({}); }
    // Lines at `level` that contain every one of `parts`.
    int count(engine::LogLevel level, std::initializer_list<std::string> parts) const {
        // An empty `parts` counts each line of the level, which is how the damaged-save test asks
        // for "no errors at all".
        int n = 0;
        for (const auto& [l, text] : lines) {
            // The level match is the starting value and each part can only turn it false, so a
            // line of another level never counts, whatever its text.
            bool all = l == level;
            for (const std::string& part : parts)
                all = all && text.find(part) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }
};

// Tests prepare files and the coded flag first, then call gameDataInit(), then compare the save
// with the recorded `achievements` and `stories` calls. restart() separates two starts within one
// test; those recorders and the stored flag live through it, so a test that needs fresh counts
// resets them itself.
class FirstRunTest : public SaveDataTest {
  protected:
    // A plain save prepared by the test (the initial database plus statements), enciphered
    // with the build's password as an earlier version would have left it.
    void writeOldSave(const std::string& sql) {
        // The statements need a plain database to run on, so the copy is built under another name
        // and reaches the save path only as finished, enciphered bytes.
        const std::string plain = tmp.file("old-plain.db");
        savetest::writeBytes(plain, savetest::readBytes(savetest::stagedInitialDb()));
        // A failed ASSERT leaves only this helper, not the calling test: the save is then not
        // written and the test goes on to fail in its own checks.
        ASSERT_EQ(savetest::execPlain(plain, sql), 0);
        savetest::writeBytes(savePath(),
                             savetest::ecb(savetest::readBytes(plain), saveDatabasePassword(), true));
        // The flag has to agree with the bytes just written; a disagreement between the two is a
        // case of its own in the last test.
        engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, true);
    }
    std::string one(const std::string& sql) {
        auto rows = saveRows(sql);
        return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
    }
    // A new process start: the singleton and the caches go, the files stay.
    void restart() {
        // The coded flag in UserDefault is deliberately not reset here, since a real restart would
        // find it as the last run stored it.
        GameData::destroyInstance();
        Config::resetCachesForTests();
    }
    // A flag that was never written reads as false, the same as a plain save.
    bool codedFlag() { return engine::UserDefault::getInstance()->getBoolForKey(PersistProxy::kCodedFlagKey, false); }
    // The line-up as GameData reads it from the open save.
    Rows lineUpThroughGameData() {
        Rows rows;
        // Only the three starting heroes are asked for, so an extra unlocked hero would not show
        // here; the SQL in kLineUpSql covers that. Without a database the rows are null and the
        // result is empty, which then differs from kLineUp.
        for (int hero : {25, 4, 11}) {
            engine::Dictionary* row = GameData::shareData()->getHeroDataByTag(hero);
            if (row && row->valueForKey("unlock")->getStdString() == "1")
                rows.push_back({std::to_string(hero), row->valueForKey("isselect")->getStdString()});
        }
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
        return rows;
    }
};

TEST_F(FirstRunTest, CreatesAnEncipheredSaveWithTheStartingLineUp) {
    ASSERT_TRUE(std::filesystem::exists(savetest::stagedInitialDb()));
    GameData::gameDataInit();
    const auto bytes = savetest::readBytes(savePath());
    // The size comes first because an empty or barely begun file would also lack the SQLite header
    // and make the next check meaningless.
    ASSERT_GT(bytes.size(), 4096u);
    EXPECT_FALSE(savetest::startsWithSqliteHeader(bytes));
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(PersistProxy::kCodedFlagKey, false));
    // The copy is prepared under the ".part" name, so a leftover there would mean the last step,
    // the rename, did not complete.
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".part"));
    EXPECT_EQ(saveRows("select tag, isselect from heroData where unlock=1 order by isselect, tag"),
              (std::vector<std::vector<std::string>>{{"25", "1"}, {"4", "2"}, {"11", "2"}}));
    // The reports must come in this order, the hero with isselect 1 first, and once per hero.
    EXPECT_EQ(achievements.calls, (std::vector<std::string>{"hero 25", "hero 4", "hero 11"}));
    EXPECT_EQ(stories.inits, 1);
    EXPECT_EQ(one("select value from game_data where key='6'"), "1");
    EXPECT_EQ(one("select value from game_data where key='game_version'"), "6");
    EXPECT_EQ(one("PRAGMA integrity_check"), "ok");

    // Second start: no copy, no hero changes.
    GameData::shareData()->updateHeroData(4, "isselect", "0");
    // Hero 4 was just changed from 2 to 0 as a marker: another copy of the initial save, or
    // another unlocking of the starting heroes, would bring the 2 back.
    restart();
    // The three reports of the first start are dropped so that the check below sees the second
    // start alone. The story counter is kept, so its 1 covers both starts.
    achievements.calls.clear();
    GameData::gameDataInit();
    EXPECT_EQ(one("select isselect from heroData where tag=4"), "0");
    EXPECT_TRUE(achievements.calls.empty());
    EXPECT_EQ(stories.inits, 1);
    EXPECT_EQ(one("select value from game_data where key='6'"), "1");
}

// Map 1 is unlocked, so its values 1, 1, 2 become 5, 5, 2: a 1 is raised to 5 and a 2 is left
// alone. Map 2 holds a 1 as well but is locked and must keep it. Owning heroes 16 to 18 leads to
// the single "state 0 1" report.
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
    // The three unlocked heroes are 16 to 18 from the prepared save. Had the start also handed out
    // 25, 4 and 11, the count would be six.
    EXPECT_EQ(saveRows("select count(*) from heroData where unlock=1"),
              (std::vector<std::vector<std::string>>{{"3"}}));
}

// The steps have different version limits: a save at 5 still gets its map values raised from 1 to
// 5, but the stories are set up again only for the older save of the previous test.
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

// The prepared statements leave game_version as the initial database has it. Map 3 is unlocked
// with a 1, exactly what the migration would raise to 5, so an unchanged 1 shows that it did not
// run.
TEST_F(FirstRunTest, CurrentVersionSkipsTheMigration) {
    writeOldSave("INSERT INTO game_data VALUES('1','1');"
                 "UPDATE mapData SET unlock=1, dlv0=1 WHERE tag=3;");
    GameData::gameDataInit();
    EXPECT_EQ(one("select dlv0 from mapData where tag=3"), "1");
    EXPECT_EQ(stories.inits, 0);
}

// An empty resource folder means there is no initial database to copy. Neither the save nor its
// temporary file may remain, and the getters must cope with a null database.
TEST_F(FirstRunTest, FailedCopyLeavesNoSaveFile) {
    TempDir emptyPack;
    engine::FileUtils::getInstance()->setResourceRoot(emptyPack.path());
    GameData::gameDataInit();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    EXPECT_FALSE(std::filesystem::exists(savePath() + ".part"));
    GameData* data = GameData::shareData();
    EXPECT_EQ(data->getDb(), nullptr);
    EXPECT_EQ(data->getMer(), 0);
    // Checked a second time because SQLite by default creates a missing file when it opens one,
    // and the calls above have just asked for the database.
    EXPECT_FALSE(std::filesystem::exists(savePath()));

    // The next start with the pack in place runs the first run.
    restart();
    engine::FileUtils::getInstance()->setResourceRoot(savetest::stagedContent());
    GameData::gameDataInit();
    EXPECT_EQ(saveRows("select count(*) from heroData where unlock=1"),
              (std::vector<std::vector<std::string>>{{"3"}}));
}

TEST_F(FirstRunTest, FailedEncipheringKeepsThePlainSaveReadableUntilALaterOpenEnciphersIt) {
    // The first start cannot make the enciphered copy of its temporary file (the copy's name is
    // taken by a folder): the rows go in plain, and the open after the rename enciphers the save.
    {
        LogLines log;
        // The inner folder keeps the outer one from being empty, so a simple remove of the
        // leftover name fails too and the copy cannot be opened for writing.
        std::filesystem::create_directories(savePath() + ".part-rekey/taken");
        GameData::gameDataInit();
        EXPECT_EQ(log.count(engine::LogLevel::Warning, {"could not be enciphered", "Is a directory"}), 1);
        // Together with the count above, this makes the warning the only line: no error and no
        // second complaint from the later open.
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(lineUpThroughGameData(), kLineUp);
        EXPECT_EQ(saveRows(kLineUpSql), kLineUp);
        EXPECT_EQ(stories.inits, 1);
        EXPECT_TRUE(codedFlag());
    }
    restart();
    // A plain save as a start whose enciphering failed leaves it.
    savetest::writeBytes(savePath(), savetest::ecb(savetest::readBytes(savePath()), saveDatabasePassword(), false));
    // The flag is set back together with the bytes, so this start sees a save that is consistently
    // plain.
    engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, false);

    // A later start runs out of room in the middle of the enciphered copy (a file-size limit of
    // half the save in a child process): the save stays plain and readable.
    const auto plainSize = std::filesystem::file_size(savePath());
    // The file-size limit applies to a whole process and a lowered hard limit cannot normally be
    // raised again, so it is set in a child and the parent keeps its own.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The default action of SIGXFSZ ends the process. With it ignored, the write fails with
        // EFBIG instead, which is the "File too large" looked for below.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{plainSize / 2, plainSize / 2};
        // The code 100 lies outside the fault bits, whose sum is at most 15. _exit also skips the
        // exit handlers and buffered output inherited from the test process.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(100);
        LogLines log;
        GameData::gameDataInit();
        // Expectations that fail in the child would not reach the parent's test result, so the
        // faults travel as bits in the exit status: 5, for example, means 1 + 4, enciphered and
        // without the expected warning.
        int faults = 0;
        if (!savetest::startsWithSqliteHeader(savetest::readBytes(savePath()))) faults |= 1;
        if (lineUpThroughGameData() != kLineUp) faults |= 2;
        if (log.count(engine::LogLevel::Warning, {"could not be enciphered", "File too large"}) != 1) faults |= 4;
        if (log.lines.size() != 1) faults |= 8;
        _exit(faults);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status to read, so this must hold before WEXITSTATUS
    // is used.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 enciphered, 2 line-up, 4 no warning with the cause, 8 other lines";
    EXPECT_TRUE(savetest::startsWithSqliteHeader(savetest::readBytes(savePath())));
    // Read without the password, which proves that the file is a whole plain database and not just
    // one with a plain header.
    EXPECT_EQ(savetest::queryPlain(savePath(), kLineUpSql), kLineUp);
    EXPECT_FALSE(std::filesystem::exists(savePath() + "-rekey"));

    // The next start with room enciphers it; nothing is lost.
    restart();
    GameData::gameDataInit();
    EXPECT_FALSE(savetest::startsWithSqliteHeader(savetest::readBytes(savePath())));
    EXPECT_TRUE(codedFlag());
    EXPECT_EQ(saveRows(kLineUpSql), kLineUp);
    EXPECT_EQ(lineUpThroughGameData(), kLineUp);
    // The child worked on its own copy of the counter, so this 1 is still the very first start;
    // the retry of the enciphering must not set up the stories again.
    EXPECT_EQ(stories.inits, 1);
}

TEST_F(FirstRunTest, DamagedOrMislabelledSavesGiveOneErrorAndStayUntouchedOrOpen) {
    // A whole first-run save, enciphered and plain.
    GameData::gameDataInit();
    const Bytes coded = savetest::readBytes(savePath());
    const Bytes plain = savetest::ecb(coded, saveDatabasePassword(), false);
    // Confirms that deciphering gives back a real database before the plain bytes are used to
    // build other cases.
    ASSERT_TRUE(savetest::startsWithSqliteHeader(plain));
    // Bytes 18 and 19 of an SQLite header are the write and read format versions: 1 for a rollback
    // journal, 2 for a write-ahead log. The parameter is a copy, so `plain` itself is not altered.
    auto walHeader = [](Bytes b) {
        b[18] = b[19] = 2;
        return b;
    };
    const std::string otherDb = tmp.file("other.db");
    // This file is sound and enciphered with the right password, so the missing game tables are
    // the one reason left to refuse it.
    ASSERT_EQ(savetest::execPlain(otherDb, "CREATE TABLE other(x); INSERT INTO other VALUES(1);"), 0);
    const Bytes other = savetest::ecb(savetest::readBytes(otherDb), saveDatabasePassword(), true);
    // The fixed seed gives the same noise on each run, and the noise is as long as the real save,
    // so its size does not give it away.
    std::mt19937 rng(99);
    Bytes noise(coded.size());
    for (auto& b : noise)
        b = static_cast<unsigned char>(rng());
    const std::string pw = saveDatabasePassword();

    // `flag` is what UserDefault claims before the start, and `readable` tells whether the start
    // must end with an open database. The two are independent, as a wrong flag alone must not cost
    // the player the save.
    struct Case {
        const char* name;
        Bytes bytes;
        bool flag;
        bool readable;
    };
    // The truncated case keeps 5 * 4096 + 1000 = 21480 bytes and so ends inside the sixth page.
    // The wrong password is picked to differ from the real one whatever that is. An empty file
    // counts as readable because the start treats it as a first run.
    const Case cases[] = {
        {"truncated mid-page", Bytes(coded.begin(), coded.begin() + 5 * 4096 + 1000), true, false},
        {"random bytes", noise, true, false},
        {"empty", {}, true, true},
        {"wrong password", savetest::ecb(plain, pw == "zzzzz" ? "yyyyy" : "zzzzz", true), true, false},
        {"plain, the flag says enciphered", plain, true, true},
        {"enciphered, the flag says plain", coded, false, true},
        {"enciphered write-ahead-log header", savetest::ecb(walHeader(plain), pw, true), true, true},
        {"plain write-ahead-log header", walHeader(plain), false, true},
        {"a database without the game's tables", other, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's instance has to go before its file is replaced, or the new bytes
        // would be written under an open database.
        restart();
        stories.inits = 0;
        savetest::writeBytes(savePath(), c.bytes);
        engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, c.flag);
        LogLines log;
        GameData::gameDataInit();
        GameData* data = GameData::shareData();
        if (c.readable) {
            ASSERT_NE(data->getDb(), nullptr);
            EXPECT_EQ(lineUpThroughGameData(), kLineUp);
            // Only the empty file goes through the first run and sets up the stories; the other
            // readable saves already hold their data.
            EXPECT_EQ(stories.inits, c.bytes.empty() ? 1 : 0);
            data->setMer(1234);
            EXPECT_EQ(data->getMer(), 1234);
            restart();
            const Bytes after = savetest::readBytes(savePath());
            EXPECT_FALSE(savetest::startsWithSqliteHeader(after));
            // In ECB mode each block stands by itself, so the first 32 bytes can be deciphered
            // without the rest, and they include the two version bytes.
            const Bytes header = savetest::ecb(Bytes(after.begin(), after.begin() + 32), pw, false);
            EXPECT_EQ(std::vector<int>({header[18], header[19]}), std::vector<int>({1, 1})) << "rollback journal";
            EXPECT_EQ(saveRows("PRAGMA integrity_check"), (Rows{{"ok"}}));
            EXPECT_EQ(saveRows("select value from game_data where key='game_mer'"), (Rows{{"1234"}}));
            EXPECT_EQ(log.count(engine::LogLevel::Error, {}), 0);
        } else {
            EXPECT_EQ(data->getDb(), nullptr);
            // The error must name the save's path, and the next check allows no other line beside
            // it.
            EXPECT_EQ(log.count(engine::LogLevel::Error, {savePath()}), 1);
            EXPECT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(data->getMer(), 0);
            // A write without a database must be dropped quietly; the byte comparison below would
            // reveal it if it reached the file.
            data->setMer(1234);
            EXPECT_EQ(data->getHeroDataByTag(25), nullptr);
            EXPECT_EQ(savetest::readBytes(savePath()), c.bytes) << "the save must stay byte for byte";
            // A leftover here would mean the start had begun a new first-run copy over a save it
            // could not read.
            EXPECT_FALSE(std::filesystem::exists(savePath() + ".part"));
        }
    }
}

} // namespace
