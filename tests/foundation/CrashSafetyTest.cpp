// Crash safety of the enciphered save: a child process writing player data is killed with
// SIGKILL at random moments; afterwards the save opens, passes SQLite's integrity check and holds
// every write that had returned. A child running the first start is killed at random moments and
// after each of its steps; afterwards there is no save or the whole first-run save, and the next
// start leaves the whole first-run save. Rounds and time are bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameDataFixture.h"
#include "foundation/AchievementData.h"
#include "foundation/StoryDialogManager.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"

using savetest::SaveDataTest;

namespace {

constexpr int kRounds = 6;
constexpr auto kTimeBudget = std::chrono::seconds(4);
constexpr int kFirstStartRounds = 120;
#ifdef QX_SANITIZED
// The checked build starts about ten times slower: fewer rounds, in a shorter budget.
constexpr int kFirstStartMinRounds = 8;
constexpr auto kFirstStartBudget = std::chrono::seconds(10);
#else
constexpr int kFirstStartMinRounds = 100;
constexpr auto kFirstStartBudget = std::chrono::seconds(30);
#endif

std::string cell(PersistProxy* db, const std::string& sql, const char* column) {
    auto* row = dynamic_cast<engine::Dictionary*>(db->query(sql)->getObjectAtIndex(0));
    return row ? row->valueForKey(column)->getStdString() : "<none>";
}

// Reads every 4-byte counter the child reported; returns the last one (0 when none).
int lastReported(int fd) {
    int last = 0, value = 0;
    while (read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        last = value;
    return last;
}

class CrashSafetyTest : public SaveDataTest {};

TEST_F(CrashSafetyTest, KilledWritesLeaveAnIntactSaveWithEveryReturnedWrite) {
    openFreshSave();
    GameData::shareData()->setIntForKey(0, "crash_counter");
    GameData::destroyInstance();
    std::mt19937 rng(12345);
    const auto start = std::chrono::steady_clock::now();
    int next = 1;
    for (int round = 0; round < kRounds && std::chrono::steady_clock::now() - start < kTimeBudget; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            GameData* data = GameData::shareData();
            for (int i = next;; ++i) {
                data->setValueForKey(std::to_string(i), "crash_" + std::to_string(i));
                data->setIntForKey(i, "crash_counter");
                data->setBattleScore(i % 11, i % 5, i % 3, i);
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
            }
        }
        close(fds[1]);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 120)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const int last = lastReported(fds[0]);
        close(fds[0]);

        PersistProxy* db = PersistProxy::createWithFile(savePath());
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(cell(db, "PRAGMA integrity_check", "integrity_check"), "ok") << "round " << round;
        if (last >= next) {
            EXPECT_GE(std::stoi(cell(db, "select value from game_data where key='crash_counter'", "value")),
                      last);
            const std::string count =
                cell(db,
                     "select count(*) as n from game_data where key like 'crash\\_%' escape '\\' "
                     "and key <> 'crash_counter' and value <> '' and cast(value as integer) "
                     "between " +
                         std::to_string(next) + " and " + std::to_string(last),
                     "n");
            EXPECT_EQ(std::stoi(count), last - next + 1) << "round " << round;
            next = last + 1;
        }
        pool.drain();
    }
    EXPECT_GT(next, 1) << "no write returned in any round";
}

// ---- first start ----

using Rows = std::vector<std::vector<std::string>>;

// The first start with the real achievement and story records behind the hooks, each start
// (round) in an emptied writable folder.
class FirstStartCrashTest : public SaveDataTest {
  protected:
    void SetUp() override {
        SaveDataTest::SetUp();
        AchievementData::installHook();
        StoryDialogManager::installHook();
    }
    void TearDown() override {
        GameData::setFirstRunStepHook(nullptr);
        dropSingletons();
        SaveDataTest::TearDown();
    }
    static void dropSingletons() {
        GameData::destroyInstance();
        AchievementData::destroyInstance();
        StoryDialogManager::destroyInstance();
        Config::resetCachesForTests();
    }
    void emptyFolder() {
        dropSingletons();
        for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
            std::filesystem::remove_all(entry.path());
    }
    // Runs a first start in a child process; `killAfter` > 0 kills it that many microseconds
    // after the fork. Returns the child's wait status.
    int childFirstStart(int killAfter = 0) {
        const pid_t pid = fork();
        if (pid == 0) {
            GameData::gameDataInit();
            _exit(0);
        }
        if (pid < 0) return -1;
        if (killAfter > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(killAfter));
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }
    // Empty when the save file holds the whole first-run save, else what is wrong with it.
    std::string firstRunSaveFaults() {
        const auto bytes = savetest::readBytes(savePath());
        if (bytes.empty()) return "no save file";
        if (savetest::startsWithSqliteHeader(bytes)) return "the save is not enciphered";
        std::string faults;
        auto expect = [&](const std::string& sql, const Rows& want) {
            const Rows got = saveRows(sql);
            if (got != want) faults += "[" + sql + "] ";
        };
        expect("PRAGMA integrity_check", {{"ok"}});
        expect("select tag, isselect from heroData where unlock=1 order by isselect, tag",
               {{"25", "1"}, {"4", "2"}, {"11", "2"}});
        expect("select tag from story_dialog where need_to_play=1 order by tag",
               {{"0"}, {"1"}, {"2"}, {"401"}, {"500"}, {"501"}, {"502"}, {"503"}, {"504"}});
        expect("select json_extract(info, '$.heros') from record_table where tag='hero'", {{"[25,4,11]"}});
        expect("select value from game_data where key in ('6', 'game_version') order by key", {{"1"}, {"6"}});
        return faults;
    }
    // The next start in the same folder (a new process: no singletons, the flag as given).
    void secondStart(bool flag) {
        dropSingletons();
        engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, flag);
        GameData::gameDataInit();
        dropSingletons();
    }
};

TEST_F(FirstStartCrashTest, KilledAtRandomMomentsLeavesNoSaveOrTheWholeFirstRunSave) {
    // How long a whole first start takes here, fork included.
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        emptyFolder();
        ASSERT_EQ(childFirstStart(), 0);
    }
    ASSERT_EQ(firstRunSaveFaults(), "");
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) / 3;

    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> delay(1, static_cast<int>(whole.count() * 12 / 10) + 1);
    const auto start = std::chrono::steady_clock::now();
    int round = 0, killedBeforeTheSave = 0, killedAfter = 0;
    for (; round < kFirstStartRounds && std::chrono::steady_clock::now() - start < kFirstStartBudget; ++round) {
        emptyFolder();
        childFirstStart(delay(rng));
        if (std::filesystem::exists(savePath())) {
            ++killedAfter;
            EXPECT_EQ(firstRunSaveFaults(), "") << "round " << round << ", right after the kill";
        } else {
            ++killedBeforeTheSave;
        }
        secondStart(round % 2 == 0);
        EXPECT_EQ(firstRunSaveFaults(), "") << "round " << round << ", after the next start";
        pool.drain();
    }
    EXPECT_GE(round, kFirstStartMinRounds);
    // The kills fell both before and after the save was in place.
    EXPECT_GT(killedBeforeTheSave, 0);
    EXPECT_GT(killedAfter, 0);
}

// The step at which the child kills itself.
std::string gKillStep;

TEST_F(FirstStartCrashTest, KilledAfterEachStepLeavesNoSaveOrTheWholeFirstRunSave) {
    for (const char* step : {"copied", "opened", "line-up", "stories", "committed", "renamed"}) {
        SCOPED_TRACE(step);
        emptyFolder();
        gKillStep = step;
        GameData::setFirstRunStepHook([](const char* now) {
            if (gKillStep == now) raise(SIGKILL);
        });
        const int status = childFirstStart();
        GameData::setFirstRunStepHook(nullptr);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the step was never reached";
        EXPECT_EQ(std::filesystem::exists(savePath()), gKillStep == "renamed");
        secondStart(true);
        EXPECT_EQ(firstRunSaveFaults(), "");
        EXPECT_FALSE(std::filesystem::exists(savePath() + ".part"));
        pool.drain();
    }
}

} // namespace
