// Save-database throughput with and without the page cipher, measured in the same run in wall
// time: write transactions per second (one UPDATE per transaction, as the save data writes),
// cached reads per second (one SELECT of a key-value row that stays in SQLite's page cache) and
// cold reads (a scan of a table of more than 10 MB through a page cache of 16 pages, so every
// page is read from the file and, with the cipher, deciphered). The enciphered files are opened
// through PersistProxy, the plain ones with the platform VFS. Each case runs five times, the runs
// of all cases interleaved; the cipher/plain ratios of the best runs are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "base/Ref.h"
#include "files/UserDefault.h"
#include "foundation/PersistProxy.h"

namespace {

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS game_data (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL DEFAULT '');"
    "INSERT OR IGNORE INTO game_data VALUES ('game_mer', '0');";

constexpr int kColdRows = 60000;    // 60000 rows of 200 bytes: about 13 MB of pages
constexpr int kColdCachePages = 16; // far below the table's page count

std::string benchDir() {
    static std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qxbench-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        return std::string(made ? made : ".");
    }();
    return dir;
}

// One open database per file, kept for the whole run.
struct Target {
    sqlite3* db = nullptr;
    PersistProxy* proxy = nullptr;
};

std::map<std::string, Target>& targets() {
    static std::map<std::string, Target> all;
    return all;
}

Target& open(const std::string& name, bool cipher) {
    Target& t = targets()[name];
    if (t.db) return t;
    const std::string path = benchDir() + "/" + name + ".db";
    if (cipher) {
        engine::UserDefault::setInMemoryForTests(true);
        engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, false);
        t.proxy = new PersistProxy();
        if (!t.proxy->initWithFile(path)) std::abort();
        t.db = t.proxy->getConnection();
    } else {
        if (sqlite3_open_v2(path.c_str(), &t.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix") != SQLITE_OK)
            std::abort();
    }
    return t;
}

sqlite3* smallDb(bool cipher) {
    Target& t = open(cipher ? "cipher" : "plain", cipher);
    sqlite3_exec(t.db, kSchema, nullptr, nullptr, nullptr);
    return t.db;
}

// The large table, filled once per file, on a connection with a small page cache.
sqlite3* coldDb(bool cipher) {
    const bool fresh = !targets()[cipher ? "cold-cipher" : "cold-plain"].db;
    sqlite3* db = open(cipher ? "cold-cipher" : "cold-plain", cipher).db;
    if (fresh) {
        const std::string fill =
            "CREATE TABLE IF NOT EXISTS big (id INTEGER PRIMARY KEY, v TEXT NOT NULL);"
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kColdRows) +
            ") INSERT INTO big SELECT i, printf('%0200d', i) FROM n;"
            "COMMIT;"
            "PRAGMA cache_size=" +
            std::to_string(kColdCachePages) + ";";
        if (sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    return db;
}

// Closes every database (the enciphered ones through their proxy) before the folder is removed.
void closeTargets() {
    for (auto& [name, t] : targets()) {
        if (t.proxy)
            t.proxy->release();
        else if (t.db)
            sqlite3_close_v2(t.db);
        t = Target{};
    }
}

void writeTransactions(benchmark::State& state, bool cipher) {
    sqlite3* db = smallDb(cipher);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE game_data SET value=?1 WHERE key='game_mer'", -1, &st, nullptr);
    int n = 0;
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, ++n);
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("write failed");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}

void cachedReads(benchmark::State& state, bool cipher) {
    sqlite3* db = smallDb(cipher);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM game_data WHERE key='game_mer'", -1, &st, nullptr);
    for (auto _ : state) {
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}

void coldReads(benchmark::State& state, bool cipher) {
    sqlite3* db = coldDb(cipher);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*), sum(length(v)) FROM big", -1, &st, nullptr);
    for (auto _ : state) {
        if (sqlite3_step(st) != SQLITE_ROW || sqlite3_column_int(st, 0) != kColdRows)
            state.SkipWithError("scan failed");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}

void BM_WriteTransactions_Cipher(benchmark::State& s) {
    writeTransactions(s, true);
}
void BM_WriteTransactions_Plain(benchmark::State& s) {
    writeTransactions(s, false);
}
void BM_CachedReads_Cipher(benchmark::State& s) {
    cachedReads(s, true);
}
void BM_CachedReads_Plain(benchmark::State& s) {
    cachedReads(s, false);
}
void BM_ColdReads_Cipher(benchmark::State& s) {
    coldReads(s, true);
}
void BM_ColdReads_Plain(benchmark::State& s) {
    coldReads(s, false);
}
BENCHMARK(BM_WriteTransactions_Cipher)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_WriteTransactions_Plain)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_CachedReads_Cipher)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_CachedReads_Plain)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_ColdReads_Cipher)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ColdReads_Plain)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

// Console output plus the best per-second rate of each case's runs, kept for the ratio lines.
class RateReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> bestPerSecond;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            auto it = run.counters.find("items_per_second");
            if (it == run.counters.end()) continue;
            double& best = bestPerSecond[run.run_name.function_name];
            best = std::max(best, it->second.value);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    // The runs of all cases are interleaved in random order, so that a slow spell of the machine
    // does not fall on one side of a ratio only.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* cipher, const char* plain) {
        const double c = reporter.bestPerSecond[cipher], p = reporter.bestPerSecond[plain];
        return p > 0 ? c / p : 0.0;
    };
    std::printf("write transactions/s cipher/plain ratio (best of 5, wall time): %.3f\n",
                ratio("BM_WriteTransactions_Cipher", "BM_WriteTransactions_Plain"));
    std::printf("cached reads/s cipher/plain ratio (best of 5, wall time): %.3f\n",
                ratio("BM_CachedReads_Cipher", "BM_CachedReads_Plain"));
    std::printf("cold reads/s cipher/plain ratio (best of 5, wall time): %.3f\n",
                ratio("BM_ColdReads_Cipher", "BM_ColdReads_Plain"));
    closeTargets();
    engine::AutoreleasePool pool;
    std::error_code ec;
    std::filesystem::remove_all(benchDir(), ec);
    return 0;
}
