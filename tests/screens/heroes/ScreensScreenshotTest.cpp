// Draws the line-up screen, the upgrade popup and the equipment screen on a fresh save with the
// software renderer and writes PNGs a person can look at: into $QX_SCREENSHOT_DIR when set,
// else into "screenshots/" under the working folder.
#include "HeroScreensTestSupport.h"
#include "ScreenshotSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "foundation/GameData.h"
#include "render/Image.h"
#include "render/RenderSetup.h"
#include "screens/heroes/EquipLayer.h"
#include "screens/heroes/HSRightUnit.h"
#include "screens/heroes/HeroSelectLayer.h"
#include "screens/heroes/HeroUpLayer.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/Storehouse.h"
#include "ui/MenuItem.h"

using heroestest::HeroScreenTest;

namespace {

class HeroScreensScreenshot : public HeroScreenTest {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        HeroScreenTest::SetUp();
        ASSERT_EQ(engine::RenderSetup::install(engine::RenderMode::Offscreen, "heroes", 960, 640),
                  engine::RenderMode::Offscreen);
    }
    void TearDown() override {
        engine::RenderSetup::uninstall();
        HeroScreenTest::TearDown();
    }
    // Draws a frame and writes it as <name>.png; the picture's pixels for the caller's checks.
    engine::Image shoot(const std::string& name) {
        frames(1);
        return testsupport::writeScreenshot(director, name);
    }
    static int brightness(const engine::Color4B& c) { return testsupport::brightness(c); }
};

TEST_F(HeroScreensScreenshot, LineUpScreenAndUpgradePopup) {
    HeroSelectLayer* screen = HeroSelectLayer::create();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frames(1);
    tapNode(screen->getTypeBtn(1));
    tapNode(screen->rightUnitWithHeroTag(25));
    ToastView::clear();
    engine::Image lineUp = shoot("heroes_line_up");
    ASSERT_EQ(lineUp.getWidth(), 960);

    screen->showHeroUpLayer(4);
    seconds(0.5f);
    engine::Image popup = shoot("heroes_upgrade_popup");
    ASSERT_EQ(popup.getHeight(), 640);
    // The popup covers the grid: the screen's right panel no longer shows at its edge.
    EXPECT_NE(brightness(lineUp.pixel(700, 300)), brightness(popup.pixel(700, 300)));
}

TEST_F(HeroScreensScreenshot, EquipmentScreen) {
    for (int kind : {0, 4, 8, 26, 40, 24})
        storeItem(kind);
    const int worn = looseItem(16, 3);
    GameData::shareData()->refProSlotToHeroPackage(worn, 25, 0);
    EquipLayer* screen = EquipLayer::create();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frames(1);
    tapNode(screen->getStorehouse()->getBtnByTag(3));
    seconds(0.3f);
    engine::Image shot = shoot("heroes_equipment");
    // The hero list's panel differs from the screen background left of it.
    EXPECT_NE(brightness(shot.pixel(60, 320)), brightness(shot.pixel(3, 320)));
}

} // namespace
