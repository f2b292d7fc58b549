// Crash safety of the enciphered save: a child process writing player data (or running the
// first start) is killed with SIGKILL at random moments; afterwards the save opens, passes
// SQLite's integrity check and holds every write that had returned. Rounds and time are bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameDataFixture.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"

using savetest::SaveDataTest;

namespace {

constexpr int kRounds = 6;
constexpr auto kTimeBudget = std::chrono::seconds(4);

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

TEST_F(CrashSafetyTest, KilledFirstStartLeavesEitherNoFileOrAWholeDatabase) {
    std::mt19937 rng(777);
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds && std::chrono::steady_clock::now() - start < kTimeBudget; ++round) {
        std::filesystem::remove(savePath());
        engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, false);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            GameData::gameDataInit();
            _exit(0);
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!std::filesystem::exists(savePath())) continue;
        // Plain or enciphered, never a mix: one of the two reads as a whole database.
        const auto bytes = savetest::readBytes(savePath());
        const std::string plainCopy = tmp.file("round-plain.db");
        savetest::writeBytes(plainCopy, savetest::startsWithSqliteHeader(bytes)
                                            ? bytes
                                            : savetest::ecb(bytes, saveDatabasePassword(), false));
        EXPECT_EQ(savetest::queryPlain(plainCopy, "PRAGMA integrity_check"),
                  (std::vector<std::vector<std::string>>{{"ok"}}))
            << "round " << round;
        // The next start (the flag may be lost) opens it.
        PersistProxy* db = PersistProxy::createWithFile(savePath());
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(cell(db, "select count(*) as n from heroData", "n"), "26");
        pool.drain();
    }
}

} // namespace
