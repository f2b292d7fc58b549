// Draws every enemy kind (E0-E16) and every tower kind (T0-T7) at levels 0-2 from the staged
// pack with the software renderer and writes the picture to $QX_SCREENSHOT_DIR (else
// "screenshots/" under the working folder), so a person can see each kind's own look.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "UnitFixture.h"
#include "render/Image.h"
#include "render/RenderSetup.h"
#include "scene/Layer.h"

namespace {

class UnitScreenshot : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }
    void TearDown() override { engine::RenderSetup::uninstall(); }
};

TEST_F(UnitScreenshot, AllEnemiesAndTowersAtEveryLevel) {
    unittest::UnitEnvironment env;
    ASSERT_EQ(engine::RenderSetup::install(engine::RenderMode::Offscreen, "units", 960, 640),
              engine::RenderMode::Offscreen);
    engine::LayerColor* ground = engine::LayerColor::create(engine::Color4B(70, 110, 60, 255), 960, 640);
    env.battle->layer->addChild(ground, -1);
    std::vector<Enemy*> enemies;
    for (int type = 0; type <= 16; ++type) {
        const bool firstRow = type < 9;
        const engine::Vec2 at(firstRow ? 60.0f + 105.0f * float(type) : 110.0f + 105.0f * float(type - 9),
                              firstRow ? 545.0f : 425.0f);
        Enemy* e = env.enemyAt(type, at);
        ASSERT_NE(e, nullptr) << type;
        enemies.push_back(e);
    }
    std::vector<Tower*> towers;
    for (int lv = 0; lv <= 2; ++lv)
        for (int kind = 0; kind <= 7; ++kind) {
            Tower* t = env.towerAt(kind, lv, {70.0f + 118.0f * float(kind), 300.0f - 120.0f * float(lv)});
            ASSERT_NE(t, nullptr) << kind << " " << lv;
            t->setActive(false);
            towers.push_back(t);
        }
    env.frames(1);

    engine::Image shot;
    ASSERT_TRUE(env.director->getRenderer()->readPixels(shot));
    ASSERT_EQ(shot.getWidth(), 960);
    // Each unit covers its foot point with its own picture, not the ground's colour.
    auto isGround = [&](engine::Vec2 p) {
        const engine::Color4B c = shot.pixel(int(p.x), 640 - int(p.y));
        return c.r == 70 && c.g == 110 && c.b == 60;
    };
    for (Enemy* e : enemies) {
        if (e->getType() != 7) {
            EXPECT_FALSE(isGround(e->getCenter())) << e->getType();
        }
    }
    for (Tower* t : towers)
        EXPECT_FALSE(isGround(t->getPosition() + engine::Vec2(0, 10))) << t->getKind();

    const char* dirEnv = getenv("QX_SCREENSHOT_DIR");
    const std::string dir =
        (dirEnv && *dirEnv) ? std::string(dirEnv) : (std::filesystem::current_path() / "screenshots").string();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = dir + "/units_enemies_and_towers.png";
    ASSERT_TRUE(shot.saveToFile(path));
    std::printf("screenshot: %s\n", path.c_str());
}

} // namespace
