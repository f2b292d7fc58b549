// The cost of one whole headless battle frame (Director::tick: the battle's frame logic, every
// unit's own logic, actions, timers and the scene walk of the no-drawing renderer) on the
// battle harness, for three loads measured in the same run:
//   - empty: the battle with its controlled hero only (the baseline);
//   - heavy: 300 enemies on their routes, 40 towers, 12 fighting heroes (two of them in area
//     skills: an aura that pulses and an area that slows and hits) and 600 projectiles;
//   - double: the heavy load twice over on a map twice as wide (same density).
// Prints microseconds of the thread's CPU time per frame for each (the median of 200-frame
// blocks, the lowest of five repetitions, the repetitions of all loads interleaved) and the
// ratios double / heavy and heavy / empty; then the heavy and double loads once more without
// any renderer (the units' figure: schedules and actions, no drawing) and their ratio.
//
// Enemies, towers and heroes are the real units (GameUnitFactory); heroes stand along a route and
// fight the enemies passing them; projectiles are real through bullets on long flights, each
// scanning the enemy list through the enemy index every frame. The load is put in place before
// the timed frames and kept steady outside them: enemies that died or reached the castle and
// projectiles that hit or ended are replaced, and the two area skills started again when they
// end, between timed frames; the battle is held in its running state, with no wave started.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BattleHarness.h"
#include "FrameBlocks.h"
#include "UnitsFactory.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleHero.h"
#include "battle/BattleParts.h"
#include "battle/BattleTower.h"
#include "battle/BattleUnitFactory.h"
#include "render/RenderSetup.h"
#include "units/Bullet.h"
#include "units/Enemy.h"
#include "units/heroes/Hero.h"
#include "units/heroes/Hero_10.h"
#include "units/heroes/Skill_ch.h"

namespace {

using battletest::BattleHarness;
using battletest::LevelPlan;
using battletest::MapPlan;

struct Load {
    const char* name;
    int copies; // 0: empty; 1: heavy; 2: heavy twice over on a map twice as wide
    // With the scene walk of the no-drawing renderer, or without any renderer (schedules and
    // actions only).
    bool walk = true;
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

battletest::UnitsFactory gUnits;

void installFactory(BattleHarness&) {
    BattleParts::setUnitFactory(&gUnits);
}

// A through bolt crossing the map slowly, hitting what it meets on the way.
engine::Node* makeProjectile() {
    Bullet* b = Bullet::createWithFileName("animation/junuArray-0.png");
    if (!b) return battletest::fakeProjectile();
    b->setThrough(true);
    b->setRange(8);
    b->setHurtValue(0.5f);
    b->runAction(engine::MoveBy::create(1000.0f, engine::Vec2(20000, 0)));
    return b;
}

// The load's own nodes, so that what leaves can be replaced, and the heroes of the area skills.
struct Steady {
    std::vector<engine::RefPtr<engine::Node>> enemies, projectiles;
    std::vector<engine::RefPtr<Hero>> auras;
    std::vector<std::pair<engine::RefPtr<Hero_10>, engine::RefPtr<Skill_ch>>> areas;
};
Steady gSteady;

// The middle route of a copy (route 1 of its four) at x: it rises from 480 to 620 and back.
float routeY(float x) {
    const float local = std::fmod(x, 1920.0f);
    return local < 960 ? 480 + 140 * local / 960 : 620 - 140 * (local - 960) / 940;
}

// Keeps a hero's area skill going: the aura (type 9) fired again when it has ended, the slowing
// area (type 10) placed again on the route in front of its hero when the last one has gone.
void keepSkillsGoing() {
    for (auto& h : gSteady.auras)
        if (!h->getChildByName("sprite_skill") && h->getControlState() != HeroControl::kSkill)
            h->prepareSkill();
    for (auto& [hero, area] : gSteady.areas) {
        if (area && area->getParent()) continue;
        const float x = hero->getPositionX() + 40;
        area = hero->ch(engine::Vec2(x, routeY(x)));
    }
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
            gSteady.enemies.emplace_back(node);
        }
        for (int i = 0; i < kTowers; ++i) {
            BattleTower* tower = factory->createTower(i % 8, i % 3);
            if (!tower) continue;
            engine::Node* node = tower->asNode();
            node->setPosition(x0 + 100 + 220 * (i % 8), 120.0f + 240 * (i / 8));
            map->addChild(node, static_cast<int>(10000 - node->getPositionY()));
            layer->getTowers()->addObject(node);
        }
        // Heroes of types 0-11 stand beside the middle route; the controlled hero (the line-up's)
        // takes the first place of the first copy.
        for (int i = 0; i < kHeroes; ++i) {
            const float x = x0 + 150 + 140 * i;
            Hero* hero = nullptr;
            if (c == 0 && i == 0)
                hero = dynamic_cast<Hero*>(layer->currentHero());
            else
                hero = dynamic_cast<Hero*>(factory->createHero(i % 26));
            if (!hero) continue;
            hero->setPosition(x, routeY(x) + 30);
            if (!hero->getParent()) {
                map->addChild(hero, static_cast<int>(10000 - hero->getPositionY()));
                layer->getHeroHouses()->addObject(battletest::FakeHouse::create(hero));
            }
            hero->standCurrentPoint();
            if (hero->getType() == 9) gSteady.auras.emplace_back(hero);
            if (auto* area = dynamic_cast<Hero_10*>(hero)) gSteady.areas.emplace_back(area, nullptr);
        }
        for (int i = 0; i < kProjectiles; ++i) {
            engine::Node* p = makeProjectile();
            p->setPosition(x0 + 40 + 3.1f * i, 100.0f + (i * 37) % 1080);
            map->addChild(p, GameLayer::kTopZOrder);
            gSteady.projectiles.emplace_back(p);
        }
    }
}

// Between timed frames: a fresh enemy at its route's start for each one that died or arrived
// (the battle's frame logic takes the old one out of its list), a fresh projectile where each
// one that left had started.
void keepSteady(BattleHarness& h) {
    keepSkillsGoing();
    GameLayer* layer = h.layer;
    BattleUnitFactory* factory = BattleParts::unitFactory();
    for (std::size_t i = 0; i < gSteady.enemies.size(); ++i) {
        auto* old = dynamic_cast<Enemy*>(gSteady.enemies[i].get());
        if (!old || old->isOnField()) continue;
        BattleEnemy* enemy = factory->creatWithType(old->getType());
        if (!enemy) continue;
        enemy->setWay(old->getWay());
        enemy->setPositionAtFirstWP();
        engine::Node* node = enemy->asNode();
        layer->getTiledMap()->addChild(node);
        enemy->run();
        layer->getEnemys()->addObject(node);
        gSteady.enemies[i] = node;
    }
    for (std::size_t i = 0; i < gSteady.projectiles.size(); ++i) {
        if (gSteady.projectiles[i]->getParent()) continue;
        engine::Node* p = makeProjectile();
        p->setPosition(40 + 3.1f * float(i % kProjectiles) + 1920.0f * float(i / kProjectiles),
                       100.0f + float((i * 37) % 1080));
        layer->getTiledMap()->addChild(p, GameLayer::kTopZOrder);
        gSteady.projectiles[i] = p;
    }
}

std::map<std::string, double> gMsPerFrame;

void BM_BattleFrame(benchmark::State& state, Load load) {
    BattleHarness h(BattleHarness::inert());
    installFactory(h);
    LevelPlan level;
    level.waves = {{"0", "1", "0"}};
    level.hp = 1000000; // enemies at the end of their routes never end the battle
    h.useSmallBattle(level, benchMap(load.copies));
    if (!h.start() || !h.runToBattle()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    gSteady = Steady();
    populate(h, load.copies);
    h.frames(30); // settle draw order and first-frame work outside the timed part
    keepSteady(h);
    if (!load.walk) engine::RenderSetup::uninstall();
    FrameBlocks timing(kBlock);
    for (auto _ : state) {
        const double t0 = FrameBlocks::threadSeconds();
        h.director->tick(kDt);
        timing.add(FrameBlocks::threadSeconds() - t0);
        keepSteady(h);
    }
    const double ms = timing.medianMs();
    // Of the repetitions, the quietest one counts.
    auto it = gMsPerFrame.find(load.name);
    if (it == gMsPerFrame.end() || ms < it->second) gMsPerFrame[load.name] = ms;
    state.counters["ms_per_frame"] = ms;
    state.counters["enemies"] = double(h.layer->getEnemys()->count());
    state.counters["nodes"] = double(BattleHarness::visibleNodes(h.scene));
    state.counters["projectiles"] = double(gSteady.projectiles.size());
    int heroes = 0;
    for (engine::Node* n : h.layer->getTiledMap()->getChildren())
        heroes += dynamic_cast<Hero*>(n) != nullptr;
    state.counters["heroes"] = double(heroes);
    if (h.layer->getGameState() != kGameStateRunning)
        state.SkipWithError("the battle left its running state");
    gSteady = Steady();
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
BENCHMARK_CAPTURE(BM_BattleFrame, units_heavy, Load{"units heavy", 1, false})
    ->Iterations(2000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleFrame, units_double, Load{"units double", 2, false})
    ->Iterations(2000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The repetitions of the five loads run in a random interleaved order, so that a busy spell
    // of a shared machine weighs on every load alike instead of on the one that ran during it
    // (the ratios compare loads measured minutes apart otherwise). A flag given on the command
    // line still decides.
    std::vector<char*> args(argv, argv + argc);
    bool interleavingGiven = false;
    for (int i = 1; i < argc; ++i)
        interleavingGiven |= std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!interleavingGiven) args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double empty = gMsPerFrame["empty"], heavy = gMsPerFrame["heavy"], twice = gMsPerFrame["double"];
    std::printf("battle frame: empty %.1f us, heavy %.1f us, double %.1f us\n", empty * 1000, heavy * 1000,
                twice * 1000);
    if (heavy > 0 && empty > 0)
        std::printf("ratios: double / heavy %.2f, heavy / empty %.2f\n", twice / heavy, heavy / empty);
    const double unitsHeavy = gMsPerFrame["units heavy"], unitsTwice = gMsPerFrame["units double"];
    std::printf("units frame (schedules and actions, no drawing): heavy %.1f us, double %.1f us\n",
                unitsHeavy * 1000, unitsTwice * 1000);
    if (unitsHeavy > 0) std::printf("ratio: double / heavy %.2f\n", unitsTwice / unitsHeavy);
    return 0;
}
