// Save-database speed with and without the page cipher, in wall time: write transactions (one
// UPDATE per transaction, as the save data writes), cached reads (one SELECT of a key-value row
// that stays in SQLite's page cache) and cold reads (a scan of a table of about 13 MB through a
// page cache of 16 pages, so every page is read from the file and, with the cipher, deciphered).
// The enciphered files are opened through PersistProxy, the plain ones with the platform VFS.
//
// Each case runs the cipher and the plain operation in turns (the order swapped every pair) and
// times every operation, so that both sides see the same state of the machine (other processes,
// the disk's sync latency). A run's ratio is the plain side's median time over the cipher side's
// (the cipher's rate as a share of the plain rate); the median ratio of five runs is printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
constexpr int kRuns = 5;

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

sqlite3* open(const std::string& name, bool cipher, const std::string& setup) {
    Target& t = targets()[name];
    if (t.db) return t.db;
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
    if (sqlite3_exec(t.db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    return t.db;
}

sqlite3* smallDb(bool cipher) {
    return open(cipher ? "cipher" : "plain", cipher, kSchema);
}

// The large table, filled once per file, on a connection with a small page cache.
sqlite3* coldDb(bool cipher) {
    const std::string fill = "CREATE TABLE big (id INTEGER PRIMARY KEY, v TEXT NOT NULL);"
                             "BEGIN;"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                             std::to_string(kColdRows) +
                             ") INSERT INTO big SELECT i, printf('%0200d', i) FROM n;"
                             "COMMIT;"
                             "PRAGMA cache_size=" +
                             std::to_string(kColdCachePages) + ";";
    return open(cipher ? "cold-cipher" : "cold-plain", cipher, fill);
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

// One prepared statement per side; `step` runs it once and tells whether it gave what it should.
struct Side {
    sqlite3_stmt* st = nullptr;
    std::vector<double> seconds;
    Side(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Side() { sqlite3_finalize(st); }
    double median() {
        if (seconds.empty()) return 0;
        std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
        return seconds[seconds.size() / 2];
    }
};

template <typename Step>
void paired(benchmark::State& state, const char* sql, sqlite3* (*db)(bool), Step step) {
    Side sides[2] = {Side(db(true), sql), Side(db(false), sql)}; // cipher, plain
    bool cipherFirst = true;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            Side& side = sides[(k == 0) == cipherFirst ? 0 : 1];
            const auto t0 = std::chrono::steady_clock::now();
            const bool ok = step(side.st);
            side.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            if (!ok) state.SkipWithError("statement failed");
        }
        cipherFirst = !cipherFirst;
    }
    const double cipher = sides[0].median(), plain = sides[1].median();
    state.counters["cipher_per_s"] = cipher > 0 ? 1.0 / cipher : 0;
    state.counters["plain_per_s"] = plain > 0 ? 1.0 / plain : 0;
    state.counters["cipher_vs_plain"] = cipher > 0 ? plain / cipher : 0;
}

void BM_WriteTransactions(benchmark::State& state) {
    int n = 0;
    paired(state, "UPDATE game_data SET value=?1 WHERE key='game_mer'", smallDb, [&n](sqlite3_stmt* st) {
        sqlite3_bind_int(st, 1, ++n);
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return ok;
    });
}

void BM_CachedReads(benchmark::State& state) {
    paired(state, "SELECT value FROM game_data WHERE key='game_mer'", smallDb, [](sqlite3_stmt* st) {
        const bool ok = sqlite3_step(st) == SQLITE_ROW;
        benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        sqlite3_reset(st);
        return ok;
    });
}

void BM_ColdReads(benchmark::State& state) {
    paired(state, "SELECT count(*), sum(length(v)) FROM big", coldDb, [](sqlite3_stmt* st) {
        const bool ok = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == kColdRows;
        sqlite3_reset(st);
        return ok;
    });
}

BENCHMARK(BM_WriteTransactions)->UseRealTime()->Repetitions(kRuns);
BENCHMARK(BM_CachedReads)->UseRealTime()->Repetitions(kRuns);
// A scan takes milliseconds: longer runs, so that each median rests on enough pairs.
BENCHMARK(BM_ColdReads)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(kRuns);

// Console output plus each case's per-run ratios, kept for the ratio lines.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, std::vector<double>> ratios;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            auto it = run.counters.find("cipher_vs_plain");
            if (it != run.counters.end()) ratios[run.run_name.function_name].push_back(it->second.value);
        }
    }
    double median(const std::string& name) {
        std::vector<double>& r = ratios[name];
        if (r.empty()) return 0;
        std::sort(r.begin(), r.end());
        return r[r.size() / 2];
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("write transactions cipher/plain ratio (median of %d paired runs, wall time): %.3f\n", kRuns,
                reporter.median("BM_WriteTransactions"));
    std::printf("cached reads cipher/plain ratio (median of %d paired runs, wall time): %.3f\n", kRuns,
                reporter.median("BM_CachedReads"));
    std::printf("cold reads cipher/plain ratio (median of %d paired runs, wall time): %.3f\n", kRuns,
                reporter.median("BM_ColdReads"));
    closeTargets();
    engine::AutoreleasePool pool;
    std::error_code ec;
    std::filesystem::remove_all(benchDir(), ec);
    return 0;
}
