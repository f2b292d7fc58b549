// Draws a shipped level in the middle of its first wave with the software renderer and writes
// PNGs a person can look at (into testsupport::screenshotDir()).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>

#include "BattleHarness.h"
#include "ScreenshotSupport.h"
#include "render/Image.h"
#include "render/Sprite.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeEnemy;

// The pixel of the drawn frame at a window point (origin lower left).
engine::Color4B pixelAt(const engine::Image& shot, const engine::Vec2& p) {
    return shot.pixel(static_cast<int>(p.x), shot.getHeight() - 1 - static_cast<int>(p.y));
}

bool near(const engine::Color4B& a, const engine::Color4B& b) {
    return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
}

// Chapter map 1, battle 2: level 7 as shipped, its map, route marks, the doubles (lettered
// boxes) and the selection marker over a picked enemy.
TEST(BattleScreenshotTest, ShippedLevelSevenWithItsFirstWaveAndASelectedEnemy) {
    BattleHarness h; // drawing starts for the last frame only
    h.select(1, 2, 1);
    h.lineUp({4}, {11});
    ASSERT_NE(h.start(), nullptr) << "level 7 did not load";
    ASSERT_TRUE(h.runToBattle());
    h.callWave();
    h.frames(240);
    auto enemies = h.all<FakeEnemy>(h.layer->getEnemys());
    ASSERT_FALSE(enemies.empty());
    // Pick the enemy nearest the middle of the window.
    FakeEnemy* picked = enemies.front();
    for (FakeEnemy* e : enemies)
        if (h.screenOf(e->getPosition()).distance(engine::Vec2(480, 320)) <
            h.screenOf(picked->getPosition()).distance(engine::Vec2(480, 320)))
            picked = e;
    h.tapMap(picked->getPosition() + engine::Vec2(0, 10));
    ASSERT_EQ(h.layer->getSelectedTarget(), picked);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(engine::RenderSetup::install(engine::RenderMode::Offscreen, "battle"),
              engine::RenderMode::Offscreen);
    h.frames(1);

    engine::Image shot;
    ASSERT_TRUE(h.director->getRenderer()->readPixels(shot));
    ASSERT_EQ(shot.getWidth(), 960);
    ASSERT_EQ(shot.getHeight(), 640);
    // The picked enemy's box and the hero's box are drawn in their colours, the marker above
    // the enemy in yellow.
    const engine::Vec2 enemyMiddle = h.screenOf(picked->getPosition() + engine::Vec2(-12, 8));
    EXPECT_TRUE(near(pixelAt(shot, enemyMiddle), battletest::kEnemyColour));
    const engine::Vec2 heroMiddle = h.screenOf(h.hero()->getPosition() + engine::Vec2(-14, 8));
    EXPECT_TRUE(near(pixelAt(shot, heroMiddle), battletest::kHeroColour));
    // The marker ring is centred on the top middle of the enemy's box.
    const engine::Vec2 ringCentre =
        picked->getPosition() + engine::Vec2(0, picked->getRoleSprite()->getContentSize().height);
    bool yellow = false;
    for (int dy = -20; dy <= 20 && !yellow; ++dy)
        for (int dx = -20; dx <= 20 && !yellow; ++dx)
            yellow = near(pixelAt(shot, h.screenOf(ringCentre + engine::Vec2(float(dx), float(dy)))),
                          engine::Color4B(250, 220, 40, 255));
    EXPECT_TRUE(yellow);

    const std::string dir = testsupport::screenshotDir();
    const std::string path = dir + "/battle_level7.png";
    ASSERT_TRUE(shot.saveToFile(path));
    std::printf("screenshot: %s\n", path.c_str());

    // The same moment at zoom 1, the picked enemy in the middle, where the labels can be read.
    engine::TMXTiledMap* map = h.layer->getTiledMap();
    h.layer->updateScale(1.0f);
    const engine::Size size = map->getContentSize();
    h.layer->boundMapPosition(engine::Vec2(480, 320) -
                              (picked->getPosition() - engine::Vec2(size.width / 2, size.height / 2)));
    h.frames(1);
    engine::Image zoomed;
    ASSERT_TRUE(h.director->getRenderer()->readPixels(zoomed));
    EXPECT_TRUE(near(pixelAt(zoomed, h.screenOf(picked->getPosition() + engine::Vec2(-12, 8))),
                     battletest::kEnemyColour));
    const std::string zoomPath = dir + "/battle_level7_zoom.png";
    ASSERT_TRUE(zoomed.saveToFile(zoomPath));
    std::printf("screenshot: %s\n", zoomPath.c_str());
}

} // namespace
