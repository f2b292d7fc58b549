// Crash safety of the victory's writes: a child process builds one battle and shows victory
// screens in a loop, each time on another battle that holds no score yet; once it has shown its
// first one it is killed with SIGKILL at a random moment. After each kill the save passes
// SQLite's integrity check and every counted victory has its battle's score, and every score its
// counted victory. Rounds and time are bounded.
#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BattleFlowTest.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/PersistProxy.h"

namespace {

using flowtest::BattleFlowTest;

constexpr int kRounds = 10;
constexpr auto kTimeBudget = std::chrono::seconds(8);
constexpr int kMaps = 11, kBattles = 5, kDifficulties = 3;

std::string cell(PersistProxy* db, const std::string& sql, const char* column) {
    auto* row = dynamic_cast<engine::Dictionary*>(db->query(sql)->getObjectAtIndex(0));
    return row ? row->valueForKey(column)->getStdString() : "<none>";
}

// Scores kept in the chapter maps' JSON column ({"battle": {b: {d: {"score": ...}}}}).
int scoresHeld(PersistProxy* db) {
    int n = 0;
    for (engine::Ref* r : *db->query("select exten from mapData")) {
        Json::Value doc;
        if (!Config::parse(static_cast<engine::Dictionary*>(r)->valueForKey("exten")->getStdString(), doc))
            continue;
        const Json::Value& battles = doc["battle"];
        if (!battles.isObject()) continue;
        for (const std::string& b : battles.getMemberNames())
            for (const std::string& d : battles[b].getMemberNames())
                n += battles[b][d].isMember("score");
    }
    return n;
}

class VictoryCrashTest : public BattleFlowTest {
  protected:
    // The child: one battle, then victories on every battle without a score, until killed; a
    // byte on `report` after each.
    [[noreturn]] void victoriesUntilKilled(int report) {
        if (!h.start() || !h.runToBattle()) _exit(3);
        GameData* data = GameData::shareData();
        for (int i = 0; i < kMaps * kBattles * kDifficulties; ++i) {
            const int map = i % kMaps, battle = (i / kMaps) % kBattles, difficulty = i / (kMaps * kBattles);
            if (data->getBattleScore(map, battle, difficulty) >= 0) continue;
            h.select(map, battle, difficulty);
            VictoryLayer* v = showVictory();
            if (!v) _exit(4);
            h.frames(1);
            v->removeFromParent();
            const char shown = 1;
            if (write(report, &shown, 1) != 1) _exit(5);
        }
        _exit(0);
    }
};

TEST_F(VictoryCrashTest, AKilledVictoryLeavesAllOfItsRowsOrNone) {
    h.useSmallBattle();
    // The child opens its own connection.
    GameData::destroyInstance();
    AchievementData::destroyInstance();
    StoryDialogManager::destroyInstance();
    std::mt19937 rng(1508);
    const auto start = std::chrono::steady_clock::now();
    int round = 0, killed = 0, lastScores = 0;
    for (; round < kRounds && std::chrono::steady_clock::now() - start < kTimeBudget; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            victoriesUntilKilled(fds[1]);
        }
        close(fds[1]);
        // However slow the build, the kill falls among the victories: after the first one.
        char first = 0;
        const bool shown = read(fds[0], &first, 1) == 1;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(1, 150000)(rng)));
        killed += kill(pid, SIGKILL) == 0;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "round " << round;
        ASSERT_TRUE(shown || WIFEXITED(status)) << "round " << round << ": no victory was shown";

        // Opening the save rolls back a victory that was cut short.
        engine::RefPtr<PersistProxy> db(PersistProxy::createWithFile(h.save.savePath()));
        ASSERT_NE(db.get(), nullptr);
        EXPECT_EQ(cell(db.get(), "PRAGMA integrity_check", "integrity_check"), "ok") << "round " << round;
        const int victories =
            std::stoi(cell(db.get(), "select value from game_data where key='victory_times'", "value"));
        const int scores = scoresHeld(db.get());
        EXPECT_EQ(victories, scores) << "round " << round;
        EXPECT_GE(scores, lastScores);
        lastScores = scores;
        db = nullptr;
        engine::AutoreleasePool::framePool()->drain();
    }
    EXPECT_GE(round, 3);
    EXPECT_GT(lastScores, 0) << "no victory was written in any round";
    std::printf("%d rounds, %d kills, %d victories written\n", round, killed, lastScores);
}

} // namespace
