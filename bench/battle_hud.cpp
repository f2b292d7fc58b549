// The cost of the battle HUD in a drawn battle frame: the map of a shipped level (chapter map 1,
// battle 2) on the battle harness with the real enemies, towers and heroes (GameUnitFactory), six
// towers built and two waves of ten walking, drawn by the software renderer at 960 x 640 with the
// game's own HUD, tutorial overlay and menus; in the same run the same battle without a HUD. Both
// runs see the same frames (seeded draws, fixed steps). Prints milliseconds of the thread's CPU
// time per frame for both (the median of 100-frame blocks, the lowest of the repetitions) and
// their ratio, with / without.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <map>
#include <string>

#include "BattleHarness.h"
#include "FrameBlocks.h"
#include "UnitsFactory.h"
#include "battle/BattleTower.h"
#include "battle/TowerPlace.h"
#include "render/RenderSetup.h"

namespace {

using battletest::BattleHarness;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBlock = 100;
constexpr int kTowers = 6;

battletest::UnitsFactory gUnits;

std::map<std::string, double> gMsPerFrame;

void BM_DrawnBattleFrame(benchmark::State& state, bool withHud) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    BattleHarness h(BattleHarness::withRealParts(true));
    BattleParts::setUnitFactory(&gUnits);
    if (!withHud) BattleParts::setHudMaker(nullptr);
    h.select(1, 2, 1);
    h.lineUp({4, 11}, {5});
    // The shipped map with two waves of its own, both called at once: no later wave is offered,
    // so both runs play the same battle.
    battletest::LevelPlan level;
    level.gold = 2000;
    level.hp = 1000;
    level.waves = {{"0,1,2,3,4,5,6,8,9,10", "0.6", "0"}, {"10,9,8,6,5,4,3,2,1,0", "0.6", "0"}};
    h.writeLevel(level);
    if (!h.start() || !h.runToBattle()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    for (int i = 0; i < kTowers; ++i) {
        TowerPlace* place = h.layer->getTowerPlaceById(i);
        BattleTower* tower = place ? gUnits.createTower(i % 8, i % 3) : nullptr;
        if (!tower) continue;
        engine::Node* node = tower->asNode();
        node->setPosition(place->getPosition());
        h.layer->getTiledMap()->addChild(node, static_cast<int>(10000 - place->getPositionY()));
        place->setTower(node);
        h.layer->getTowers()->addObject(node);
    }
    // Called as the HUD calls them (its buttons go), or straight without a HUD.
    auto call = [&h] {
        if (GameHudLayer* hud = h.realHud())
            hud->addWaveBtnPressed(nullptr);
        else
            h.callWave();
    };
    call();
    h.frames(240);
    call();
    h.frames(240);
    if (engine::RenderSetup::install(engine::RenderMode::Offscreen, "battle", 960, 640) !=
        engine::RenderMode::Offscreen) {
        state.SkipWithError("no software renderer");
        return;
    }
    h.frames(10);
    FrameBlocks timing(kBlock);
    for (auto _ : state) {
        const double t0 = FrameBlocks::threadSeconds();
        h.director->tick(kDt);
        timing.add(FrameBlocks::threadSeconds() - t0);
    }
    const double ms = timing.medianMs();
    const std::string name = withHud ? "with" : "without";
    auto it = gMsPerFrame.find(name);
    if (it == gMsPerFrame.end() || ms < it->second) gMsPerFrame[name] = ms;
    state.counters["ms_per_frame"] = ms;
    state.counters["enemies"] = double(h.layer->getEnemys()->count());
    state.counters["nodes"] = double(BattleHarness::visibleNodes(h.scene));
}

} // namespace

BENCHMARK_CAPTURE(BM_DrawnBattleFrame, without_hud, false)
    ->Iterations(500)
    ->Repetitions(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawnBattleFrame, with_hud, true)
    ->Iterations(500)
    ->Repetitions(10)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double with = gMsPerFrame["with"], without = gMsPerFrame["without"];
    std::printf("drawn battle frame: without HUD %.3f ms, with HUD %.3f ms\n", without, with);
    if (without > 0) std::printf("ratio with / without %.3f (target <= 1.3)\n", with / without);
    return 0;
}
