// The cost of writing one victory into the enciphered save (the victory count, the progress and
// its unlocks, the stories, the achievement records and the best score, as VictoryLayer writes
// them), in wall time, two ways in the same run: inside one GameData::Transaction, as the victory
// screen does, and statement by statement, each statement its own transaction. The two run in
// turns (the order swapped every pair) on the same save, each victory on the next battle of the
// campaign (map, battle, difficulty cycling), so both see the same machine and file state.
//
// Prints milliseconds per victory for both ways (medians) and the ratio transaction / statement
// by statement, the median of five runs; the target is a ratio of at most 1.0 and under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "battle/screens/VictoryLayer.h"
#include "foundation/AchievementData.h"
#include "foundation/GameData.h"
#include "foundation/StoryDialogManager.h"

namespace {

constexpr int kRuns = 5;
constexpr int kCombos = 11 * 5 * 3;

// The save of the whole run: a first-run copy, enciphered on its first open, with the real
// achievement and story records behind the save data's hooks.
savetest::SaveEnvironment& save() {
    static savetest::SaveEnvironment* env = [] {
        auto* e = new savetest::SaveEnvironment();
        e->openEnvironment();
        AchievementData::installHook();
        StoryDialogManager::installHook();
        e->openFreshSave()->getDb();
        return e;
    }();
    return *env;
}

int gNext = 0;

// Selects the next battle of the campaign and writes a victory of 1-3 stars on it.
void oneVictory(bool inTransaction) {
    GameData* data = GameData::shareData();
    const int i = gNext++;
    const int c = i % kCombos;
    data->setSelectMap(c % 11);
    data->setCurLv((c / 11) % 5);
    data->setCurDLv(c / 55);
    data->setGameMode(0);
    const int stars = 1 + (i / kCombos) % 3;
    if (inTransaction) {
        GameData::Transaction victory(data);
        VictoryLayer::writeVictory(stars);
        victory.commit();
    } else {
        VictoryLayer::writeVictory(stars);
    }
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

void BM_VictoryWrite(benchmark::State& state) {
    save();
    std::vector<double> sides[2]; // 0 in one transaction, 1 statement by statement
    bool transactionFirst = true;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool inTransaction = (k == 0) == transactionFirst;
            const auto t0 = std::chrono::steady_clock::now();
            oneVictory(inTransaction);
            sides[inTransaction ? 0 : 1].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        transactionFirst = !transactionFirst;
    }
    const double transaction = median(sides[0]), statements = median(sides[1]);
    state.counters["transaction_ms"] = transaction;
    state.counters["statements_ms"] = statements;
    state.counters["ratio"] = statements > 0 ? transaction / statements : 0;
}

BENCHMARK(BM_VictoryWrite)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(kRuns);

// Console output plus each run's figures, kept for the summary lines.
class VictoryReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, std::vector<double>> figures;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            for (const char* name : {"transaction_ms", "statements_ms", "ratio"}) {
                auto it = run.counters.find(name);
                if (it != run.counters.end()) figures[name].push_back(it->second.value);
            }
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    VictoryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double transaction = median(reporter.figures["transaction_ms"]);
    const double statements = median(reporter.figures["statements_ms"]);
    const double ratio = median(reporter.figures["ratio"]);
    std::printf("victory write, enciphered save, median of %d paired runs (wall time):\n", kRuns);
    std::printf("  in one transaction:      %.3f ms per victory\n", transaction);
    std::printf("  statement by statement:  %.3f ms per victory\n", statements);
    std::printf("  ratio transaction / statements: %.3f (target <= 1.0, transaction under 50 ms: %s)\n",
                ratio, ratio <= 1.0 && transaction < 50.0 ? "met" : "missed");
    save().closeEnvironment();
    benchmark::Shutdown();
    return 0;
}
