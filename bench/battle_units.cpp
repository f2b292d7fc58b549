// The cost of one whole headless battle frame (Director::tick: the battle's frame logic, every
// unit's own logic, actions, timers and the scene walk of the no-drawing renderer) on the
// battle harness, for three loads measured in the same run:
//   - empty: the battle with its controlled hero only (the baseline);
//   - heavy: 300 enemies on their routes, 40 towers, 12 heroes and 600 projectiles;
//   - double: the heavy load twice over on a map twice as wide (same density).
// Prints milliseconds per frame for each (the median of 200-frame blocks, the lowest of five
// repetitions) and the ratios double / heavy and heavy / empty.
//
// Units come from the unit factory registered in BattleParts (the harness's doubles unless a
// real one is installed in `installFactory`), projectiles from `makeProjectile`; the load is
// put in place before the timed frames and the battle is held in its running state, with no
// wave started, so the load stays the same for the whole run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "BattleHarness.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleHero.h"
#include "battle/BattleParts.h"
#include "battle/BattleTower.h"
#include "battle/BattleUnitFactory.h"

namespace {

using battletest::BattleHarness;
using battletest::LevelPlan;
using battletest::MapPlan;

struct Load {
    const char* name;
    int copies; // 0: empty; 1: heavy; 2: heavy twice over on a map twice as wide
};

constexpr int kEnemies = 300, kTowers = 40, kHeroes = 12, kProjectiles = 600;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kBlock = 200;

// The map of `copies` side-by-side copies (at least one) of a 1920 x 1280 field with four
// routes across it, a road of hero points and eight rows of tower places.
MapPlan benchMap(int copies) {
    MapPlan m;
    const int n = copies < 1 ? 1 : copies;
    m.width = 1920 * n;
    m.height = 1280;
    for (int c = 0; c < n; ++c) {
        const float x0 = 1920.0f * c;
        for (int r = 0; r < 4; ++r)
            m.routes.push_back(
                {{x0, 200.0f + 280 * r}, {x0 + 960, 340.0f + 280 * r}, {x0 + 1900, 200.0f + 280 * r}});
    }
    m.heroPoints = {{300, 640}, {600, 640}};
    for (int c = 0; c < n; ++c)
        for (int i = 0; i < 8; ++i)
            m.heroPoints.push_back({1920.0f * c + 200 + 220 * i, 640});
    m.segments = {{0, 600, 1920.0f * n, 80}};
    return m;
}

// The real units' issue replaces the doubles here.
void installFactory(BattleHarness&) {}
engine::Node* makeProjectile() {
    return battletest::fakeProjectile();
}

// Puts `copies` heavy loads on the running battle.
void populate(BattleHarness& h, int copies) {
    GameLayer* layer = h.layer;
    BattleUnitFactory* factory = BattleParts::unitFactory();
    engine::TMXTiledMap* map = layer->getTiledMap();
    engine::Array* routes = layer->getRoutes();
    for (int c = 0; c < copies; ++c) {
        const float x0 = 1920.0f * c;
        for (int i = 0; i < kEnemies; ++i) {
            BattleEnemy* enemy = factory->creatWithType(i % 17);
            if (!enemy) continue;
            auto* route = static_cast<engine::Array*>(routes->objectAtIndex(4 * c + i % 4));
            enemy->setWay(route);
            enemy->setPositionAtFirstWP();
            engine::Node* node = enemy->asNode();
            node->setPosition(node->getPosition() + engine::Vec2(6.0f * (i / 4), 0));
            map->addChild(node);
            enemy->run();
            layer->getEnemys()->addObject(node);
        }
        for (int i = 0; i < kTowers; ++i) {
            BattleTower* tower = factory->createTower(i % 8, i % 3);
            if (!tower) continue;
            engine::Node* node = tower->asNode();
            node->setPosition(x0 + 100 + 220 * (i % 8), 120.0f + 240 * (i / 8));
            map->addChild(node, static_cast<int>(10000 - node->getPositionY()));
            layer->getTowers()->addObject(node);
        }
        // The controlled hero is the first of the first copy.
        for (int i = c == 0 ? 1 : 0; i < kHeroes; ++i) {
            BattleHero* hero = factory->createHero(i % 26);
            if (!hero) continue;
            engine::Node* node = hero->asNode();
            node->setPosition(x0 + 150 + 140 * i, 640);
            map->addChild(node);
            hero->standCurrentPoint();
            layer->getHeroHouses()->addObject(battletest::FakeHouse::create(node));
        }
        for (int i = 0; i < kProjectiles; ++i) {
            engine::Node* p = makeProjectile();
            p->setPosition(x0 + 40 + 3.1f * i, 100.0f + (i * 37) % 1080);
            map->addChild(p, GameLayer::kTopZOrder);
        }
    }
}

std::map<std::string, double> gMsPerFrame;

void BM_BattleFrame(benchmark::State& state, Load load) {
    BattleHarness h(BattleHarness::inert());
    installFactory(h);
    LevelPlan level;
    level.waves = {{"0", "1", "0"}};
    h.useSmallBattle(level, benchMap(load.copies));
    if (!h.start() || !h.runToBattle()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    populate(h, load.copies);
    h.frames(30); // settle draw order and first-frame work outside the timed part
    // The figure is the median of blocks of frames, so that other work on a shared machine
    // moves it less than a plain mean would.
    std::vector<double> blocks;
    double seconds = 0;
    int inBlock = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        h.director->tick(kDt);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (++inBlock == kBlock) {
            blocks.push_back(seconds * 1000.0 / kBlock);
            seconds = 0;
            inBlock = 0;
        }
    }
    std::sort(blocks.begin(), blocks.end());
    const double ms = blocks.empty() ? 0.0 : blocks[blocks.size() / 2];
    // Of the repetitions, the quietest one counts.
    auto it = gMsPerFrame.find(load.name);
    if (it == gMsPerFrame.end() || ms < it->second) gMsPerFrame[load.name] = ms;
    state.counters["ms_per_frame"] = ms;
    state.counters["enemies"] = double(h.layer->getEnemys()->count());
    state.counters["nodes"] = double(BattleHarness::visibleNodes(h.scene));
    if (h.layer->getGameState() != kGameStateRunning)
        state.SkipWithError("the battle left its running state");
}

} // namespace

BENCHMARK_CAPTURE(BM_BattleFrame, empty, Load{"empty", 0})
    ->Iterations(2000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleFrame, heavy, Load{"heavy", 1})
    ->Iterations(2000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleFrame, double, Load{"double", 2})
    ->Iterations(2000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double empty = gMsPerFrame["empty"], heavy = gMsPerFrame["heavy"], twice = gMsPerFrame["double"];
    std::printf("battle frame: empty %.4f ms, heavy %.4f ms, double %.4f ms\n", empty, heavy, twice);
    if (heavy > 0 && empty > 0)
        std::printf("ratios: double / heavy %.2f, heavy / empty %.2f\n", twice / heavy, heavy / empty);
    return 0;
}
