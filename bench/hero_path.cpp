// Hero path finding on the largest shipped map (the level whose map has the most hero points),
// loaded from the staged content pack: microseconds per AStar::findWay and per plain
// breadth-first search over the same graph (hero points linked through shared way segments and
// teleport links), on the same 1,000 seeded pairs of points inside way segments, measured in the
// same run. Prints the map, its counts and the ratio of the two at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Ref.h"
#include "battle/AStar.h"
#include "battle/BattleLevel.h"
#include "battle/WayPoint.h"
#include "battle/WaySegment.h"
#include "files/FileUtils.h"

namespace {

using engine::Vec2;

// This count also sets how often the pool is drained and how many iterations each benchmark runs,
// so a change to it moves all three together.
constexpr int kPairs = 1000;
// A fixed seed gives the same pairs on each run of one build. Another standard library may turn
// the same generator output into other pairs, since the distributions are not fixed by the
// standard.
constexpr unsigned kSeed = 20240611;

struct Graph {
    std::string name;
    BattleLevel* level = nullptr; // retained
    std::unique_ptr<AStar> finder;
    std::vector<std::pair<Vec2, Vec2>> pairs;
};

Graph& graph() {
    // Built on the first call and shared by main and both benchmarks, so the level loading stays
    // outside the timed loops.
    static Graph g = [] {
        Graph out;
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(QX_STAGED_CONTENT_DIR);
        files->setSearchPaths({"en", "default", "default/map"});
        std::string tmpl = (std::filesystem::temp_directory_path() / "qxbench-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // buffer. If it fails, the writable path stays as it was.
        if (char* made = mkdtemp(tmpl.data())) files->setWritablePath(std::string(made) + "/");
        engine::AutoreleasePool pool;
        // Eleven maps of five battles: i = 7 gives map 1, battle 2, and the last, i = 54, gives
        // map 10, battle 4.
        for (int i = 0; i < 55; ++i) {
            LevelRequest r;
            r.mapTag = i / 5;
            r.battleIndex = i % 5;
            BattleLevel* level = BattleLevel::load(r, nullptr);
            if (!level) continue;
            // The strict comparison keeps the earliest level on a tie. The retain lets the winner
            // outlive the local pool, and the level it replaces gives up its reference.
            if (!out.level || level->getHeroPoints()->count() > out.level->getHeroPoints()->count()) {
                if (out.level) out.level->release();
                level->retain();
                out.level = level;
                out.name = level->getMapFile() + " (levelData" + std::to_string(i) + ")";
            }
        }
        if (!out.level) {
            std::fprintf(stderr, "no level could be loaded from %s\n", QX_STAGED_CONTENT_DIR);
            std::exit(1);
        }
        out.finder = std::make_unique<AStar>(out.level->getHeroPoints(), out.level->getWaySegments());
        out.finder->initWayRelation();
        // Seeded pairs of points, each inside a segment picked at random.
        std::mt19937 rng(kSeed);
        engine::Array* segs = out.level->getWaySegments();
        // Both ends of this distribution are inclusive, hence the count minus one.
        std::uniform_int_distribution<int> pick(0, static_cast<int>(segs->count()) - 1);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        auto inside = [&] {
            auto* s = static_cast<WaySegment*>(segs->getObjectAtIndex(pick(rng)));
            const engine::Rect r = s->getRect();
            // A draw in [0, 1) is scaled to the rectangle: with a left edge of 100 and a width of
            // 40, 0.25 gives x = 110.
            return Vec2(r.getMinX() + unit(rng) * r.size.width, r.getMinY() + unit(rng) * r.size.height);
        };
        for (int i = 0; i < kPairs; ++i) {
            // Drawn in its own statement, because two calls within one argument list could run in
            // either order and swap start and destination.
            Vec2 a = inside();
            out.pairs.emplace_back(a, inside());
        }
        return out;
    }();
    return g;
}

// Breadth-first search over the same linked graph: the hero points in the start's segments
// first, then through shared segments and teleport links, until a point whose segment holds the
// destination. Returns the number of points on the way (0 when there is none).
int breadthFirst(const Graph& g, Vec2 from, Vec2 to, std::vector<int>& parent, std::vector<int>& queue) {
    engine::Array* points = g.level->getHeroPoints();
    engine::Array* segs = g.level->getWaySegments();
    const int n = static_cast<int>(points->count());
    // In parent, -2 marks a point not yet reached, -1 a point in one of the start's segments, and
    // 0 or more the index of the point it was reached from.
    parent.assign(static_cast<std::size_t>(n), -2);
    queue.clear();
    for (engine::Ref* s : *segs) {
        auto* seg = static_cast<WaySegment*>(s);
        // One segment holding both ends needs no hero point: the way is just start and
        // destination. Points queued by earlier segments are dropped by the return.
        if (seg->containsPoint(to) && seg->containsPoint(from)) return 2;
        if (!seg->containsPoint(from)) continue;
        for (engine::Ref* p : *seg->getNodes()) {
            // The flag must equal the point's index in the hero point array, as it indexes parent
            // here and fetches the point itself below.
            int i = static_cast<WayPoint*>(p)->getFlag();
            if (parent[static_cast<std::size_t>(i)] == -2) {
                parent[static_cast<std::size_t>(i)] = -1;
                queue.push_back(i);
            }
        }
    }
    // Entries are never removed; head moves along while the body appends, so the size is read
    // again each turn. A start outside all segments leaves the queue empty and the result 0.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int i = queue[head];
        auto* p = static_cast<WayPoint*>(points->getObjectAtIndex(i));
        for (engine::Ref* s : *p->getSegs()) {
            auto* seg = static_cast<WaySegment*>(s);
            if (seg->containsPoint(to)) {
                // Three counts the start, this point and the destination, and each earlier point
                // adds one. If point 7 was reached from 4, and 4 is a starting point, the length
                // is 4.
                int length = 3;
                for (int k = parent[static_cast<std::size_t>(i)]; k >= 0;
                     k = parent[static_cast<std::size_t>(k)])
                    ++length;
                return length;
            }
            for (engine::Ref* q : *seg->getNodes()) {
                int j = static_cast<WayPoint*>(q)->getFlag();
                if (parent[static_cast<std::size_t>(j)] == -2) {
                    parent[static_cast<std::size_t>(j)] = i;
                    queue.push_back(j);
                }
            }
        }
        const int type = p->getType(), link = p->getTeleport();
        // The range test must come before the parent lookup, since a link may lie outside the
        // array. A followed link costs one step, like a shared segment.
        if ((type == WPTypeDoor || type == WPTypeNormal || type == WPTypeTeleport) && link >= 0 && link < n &&
            parent[static_cast<std::size_t>(link)] == -2) {
            parent[static_cast<std::size_t>(link)] = i;
            queue.push_back(link);
        }
    }
    return 0;
}

// Zero means that the benchmark has not run, for instance when a filter left it out; main then
// prints no ratio.
double gAStarMicros = 0, gBfsMicros = 0;

template <class Search> double timeSearches(benchmark::State& state, Search search) {
    const Graph& g = graph();
    std::size_t next = 0;
    long long searches = 0;
    engine::AutoreleasePool pool;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto& [from, to] = g.pairs[next];
        next = (next + 1) % g.pairs.size();
        benchmark::DoNotOptimize(search(from, to));
        // Draining once per round of pairs keeps pooled objects from piling up, and its cost
        // counts in the measured time.
        if (++searches % kPairs == 0) pool.drain();
    }
    pool.drain();
    double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() /
        searches;
    state.counters["us_per_search"] = micros;
    return micros;
}

void BM_AStarFindWay(benchmark::State& state) {
    Graph& g = graph();
    gAStarMicros = timeSearches(state, [&](Vec2 a, Vec2 b) { return g.finder->findWay(a, b)->count(); });
}

void BM_BreadthFirst(benchmark::State& state) {
    Graph& g = graph();
    // Kept outside the lambda so that their capacity is reused from search to search.
    std::vector<int> parent, queue;
    gBfsMicros = timeSearches(state, [&](Vec2 a, Vec2 b) { return breadthFirst(g, a, b, parent, queue); });
}

// The fixed count makes 20 full rounds, so each pair weighs the same in both averages.
BENCHMARK(BM_AStarFindWay)->Iterations(20 * kPairs);
BENCHMARK(BM_BreadthFirst)->Iterations(20 * kPairs);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const Graph& g = graph();
    int found = 0;
    engine::AutoreleasePool pool;
    for (const auto& [a, b] : g.pairs)
        found += g.finder->findWay(a, b)->count() > 0;
    std::printf("largest map: %s, %d hero points, %d way segments; %d seeded pairs, %d with a way\n",
                g.name.c_str(), static_cast<int>(g.level->getHeroPoints()->count()),
                static_cast<int>(g.level->getWaySegments()->count()), kPairs, found);
    benchmark::RunSpecifiedBenchmarks();
    if (gAStarMicros > 0 && gBfsMicros > 0)
        std::printf("A* %.2f us per search, breadth-first %.2f us per search, ratio A*/breadth-first %.2f\n",
                    gAStarMicros, gBfsMicros, gAStarMicros / gBfsMicros);
    benchmark::Shutdown();
    return 0;
}
