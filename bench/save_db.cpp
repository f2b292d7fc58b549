// Save-database throughput with and without the page cipher, measured in the same run: write
// transactions per second (one UPDATE per transaction, as the save data writes) and reads per
// second (one SELECT of a key-value row), on an enciphered file opened through PersistProxy and
// on a plain file opened with the platform VFS. Prints the cipher/plain ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <sqlite3.h>

#include "base/Ref.h"
#include "files/UserDefault.h"
#include "foundation/PersistProxy.h"

namespace {

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS game_data (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL DEFAULT '');"
    "INSERT OR IGNORE INTO game_data VALUES ('game_mer', '0');";

std::string benchDir() {
    static std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qxbench-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        return std::string(made ? made : ".");
    }();
    return dir;
}

// One open database per mode, kept for the whole run.
struct Target {
    sqlite3* db = nullptr;
    PersistProxy* proxy = nullptr;
};

std::map<bool, Target>& targets() {
    static std::map<bool, Target> all;
    return all;
}

Target& target(bool cipher) {
    Target& t = targets()[cipher];
    if (t.db) return t;
    if (cipher) {
        engine::UserDefault::setInMemoryForTests(true);
        engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, false);
        t.proxy = new PersistProxy();
        if (!t.proxy->initWithFile(benchDir() + "/cipher.db")) std::abort();
        t.db = t.proxy->getConnection();
    } else {
        if (sqlite3_open_v2((benchDir() + "/plain.db").c_str(), &t.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix") != SQLITE_OK)
            std::abort();
    }
    sqlite3_exec(t.db, kSchema, nullptr, nullptr, nullptr);
    return t;
}

// Closes both databases (the cipher one through its proxy) before their folder is removed.
void closeTargets() {
    for (auto& [cipher, t] : targets()) {
        if (t.proxy)
            t.proxy->release();
        else if (t.db)
            sqlite3_close_v2(t.db);
        t = Target{};
    }
}

void writeTransactions(benchmark::State& state, bool cipher) {
    sqlite3* db = target(cipher).db;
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

void reads(benchmark::State& state, bool cipher) {
    sqlite3* db = target(cipher).db;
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

void BM_WriteTransactions_Cipher(benchmark::State& s) {
    writeTransactions(s, true);
}
void BM_WriteTransactions_Plain(benchmark::State& s) {
    writeTransactions(s, false);
}
void BM_Reads_Cipher(benchmark::State& s) {
    reads(s, true);
}
void BM_Reads_Plain(benchmark::State& s) {
    reads(s, false);
}
BENCHMARK(BM_WriteTransactions_Cipher);
BENCHMARK(BM_WriteTransactions_Plain);
BENCHMARK(BM_Reads_Cipher);
BENCHMARK(BM_Reads_Plain);

// Console output plus the per-second rates, kept for the ratio lines.
class RateReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> perSecond;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("items_per_second");
            if (it != run.counters.end()) perSecond[run.benchmark_name()] = it->second.value;
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* cipher, const char* plain) {
        const double c = reporter.perSecond[cipher], p = reporter.perSecond[plain];
        return p > 0 ? c / p : 0.0;
    };
    std::printf("write transactions/s cipher/plain ratio: %.3f\n",
                ratio("BM_WriteTransactions_Cipher", "BM_WriteTransactions_Plain"));
    std::printf("reads/s cipher/plain ratio: %.3f\n", ratio("BM_Reads_Cipher", "BM_Reads_Plain"));
    closeTargets();
    engine::AutoreleasePool pool;
    std::error_code ec;
    std::filesystem::remove_all(benchDir(), ec);
    return 0;
}
