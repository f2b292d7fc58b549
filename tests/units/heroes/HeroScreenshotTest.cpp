// Draws the small battle with real heroes, enemies and towers at zoom 1 with the software
// renderer: heroes fighting along the road, a storm raised by hero 23 and a slowing area of hero
// 10 on the path, and writes a PNG a person can look at (into testsupport::screenshotDir()).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>

#include "BattleHarness.h"
#include "ScreenshotSupport.h"
#include "UnitsFactory.h"
#include "battle/WayPoint.h"
#include "render/Image.h"
#include "units/Enemy.h"
#include "units/heroes/Hero.h"
#include "units/heroes/Hero_10.h"
#include "units/heroes/ZQSkill.h"

namespace {

engine::Color4B pixelAt(const engine::Image& shot, const engine::Vec2& p) {
    return shot.pixel(static_cast<int>(p.x), shot.getHeight() - 1 - static_cast<int>(p.y));
}

// The colour the hero art gives hero `type`: hue type / 26 at saturation 0.7, value 0.92.
engine::Color4B heroColour(int type) {
    const float h = static_cast<float>(type) / 26.0f * 6.0f, s = 0.7f, v = 0.92f;
    const int i = static_cast<int>(h);
    const float f = h - static_cast<float>(i), p = v * (1 - s), q = v * (1 - s * f),
                t = v * (1 - s * (1 - f));
    const float rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const float* c = rgb[i % 6];
    return engine::Color4B(static_cast<uint8_t>(c[0] * 255), static_cast<uint8_t>(c[1] * 255),
                           static_cast<uint8_t>(c[2] * 255), 255);
}

bool near(const engine::Color4B& a, const engine::Color4B& b) {
    return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
}

TEST(HeroScreenshotTest, HeroesWithAStormAndAnAreaOnTheRoad) {
    battletest::BattleHarness h;
    battletest::UnitsFactory units;
    BattleParts::setUnitFactory(&units);
    battletest::LevelPlan level;
    level.waves = {{"0", "60", "0"}};
    level.towers = {{0, 1, "tower1"}, {3, 0, "tower2"}};
    h.useSmallBattle(level);
    h.lineUp({12}, {11});
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    engine::TMXTiledMap* map = h.layer->getTiledMap();
    // Heroes along the road, each its own hue and "H<type>".
    const struct {
        int type;
        float x;
    } placed[] = {{1, 700}, {8, 860}, {21, 1080}, {16, 1220}, {10, 960}};
    Hero_10* areaHero = nullptr;
    std::vector<Hero*> heroes{dynamic_cast<Hero*>(h.layer->currentHero())};
    for (const auto& p : placed) {
        Hero* hero = Hero::create(p.type);
        ASSERT_NE(hero, nullptr);
        hero->setPosition(p.x, 610);
        map->addChild(hero, static_cast<int>(10000 - 610));
        hero->standCurrentPoint();
        heroes.push_back(hero);
        if (p.type == 10) areaHero = static_cast<Hero_10*>(hero);
    }
    // Enemies walking the road toward the heroes.
    engine::Array* road = engine::Array::create();
    for (float x : {0.0f, 1800.0f}) {
        WayPoint* w = WayPoint::create();
        w->setPosition(x, 600);
        road->addObject(w);
    }
    const struct {
        int kind;
        float x, y;
    } walkers[] = {{0, 620, 600},  {5, 760, 585},  {2, 900, 610},
                   {4, 1010, 600}, {8, 1150, 590}, {14, 1300, 640}};
    for (const auto& w : walkers) {
        Enemy* e = Enemy::creatWithType(w.kind);
        ASSERT_NE(e, nullptr);
        e->setWay(road);
        e->setPosition(w.x, w.y);
        e->resetHp(100000);
        map->addChild(e);
        e->run();
        h.layer->getEnemys()->addObject(e);
    }
    h.frames(60 * 2);
    // A storm and a slowing area on the road ahead of the walking enemies.
    ZQSkill* storm = ZQSkill::create();
    ASSERT_NE(storm, nullptr);
    storm->setDamage(5);
    storm->setRemainTime(10);
    storm->setHurtRange(180);
    storm->setPosition(engine::Vec2(1000, 600));
    storm->fire();
    map->addChild(storm, 10000);
    ASSERT_NE(areaHero->ch(engine::Vec2(780, 600)), nullptr);
    h.frames(30);

    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(engine::RenderSetup::install(engine::RenderMode::Offscreen, "battle"),
              engine::RenderMode::Offscreen);
    h.layer->updateScale(1.0f);
    const engine::Size size = map->getContentSize();
    h.layer->boundMapPosition(engine::Vec2(480, 320) -
                              (engine::Vec2(940, 600) - engine::Vec2(size.width / 2, size.height / 2)));
    h.frames(1);
    engine::Image shot;
    ASSERT_TRUE(h.director->getRenderer()->readPixels(shot));
    ASSERT_EQ(shot.getWidth(), 960);
    // Each hero on screen outside the storm (which tints what lies under it) shows its tunic in
    // its own hue beside its label.
    int seen = 0;
    for (Hero* hero : heroes) {
        const engine::Vec2 at = h.screenOf(hero->getPosition());
        if (at.x < 30 || at.x > 930 || at.y < 10 || at.y > 560) continue;
        if (hero->getPosition().distance(storm->getPosition()) < 200) continue;
        const engine::Size s = hero->getRoleSprite()->getContentSize();
        bool found = false;
        for (int dy = 0; dy < 20 && !found; ++dy)
            for (int dx = -20; dx < 20 && !found; ++dx)
                found = near(
                    pixelAt(shot, h.screenOf(hero->getPosition() +
                                             engine::Vec2(float(dx), s.height * 0.45f + float(dy) - 10))),
                    heroColour(hero->getType()));
        EXPECT_TRUE(found) << "hero " << hero->getType();
        ++seen;
    }
    EXPECT_GE(seen, 3);
    // The storm's ring, in hero 23's hue, lies 180 points from its centre.
    bool ring = false;
    for (int a = 0; a < 360 && !ring; a += 5) {
        const float rad = static_cast<float>(a) * 3.14159265f / 180.0f;
        for (float r = 172; r <= 182 && !ring; r += 1)
            ring = near(
                pixelAt(shot, h.screenOf(engine::Vec2(1000 + r * std::cos(rad), 600 + r * std::sin(rad)))),
                engine::Color4B(heroColour(23).r / 2, heroColour(23).g / 2, heroColour(23).b / 2, 255));
    }
    EXPECT_TRUE(ring);
    const std::string path = testsupport::screenshotDir() + "/heroes_storm_area.png";
    ASSERT_TRUE(shot.saveToFile(path));
    std::printf("screenshot: %s\n", path.c_str());
}

} // namespace
