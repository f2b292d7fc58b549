// Draws the battle flow screens with the software renderer over the small fixture battle and
// writes PNGs a person can look at (into testsupport::screenshotDir()): the pause box, the
// failure box, the victory's score view, its reward view with one box opened, and the loading
// screen.
#include <stdlib.h>

#include <cstdio>

#include "BattleFlowTest.h"
#include "ScreenshotSupport.h"
#include "base/Random.h"
#include "battle/screens/GameLoadingView.h"
#include "battle/screens/RewardBox.h"
#include "render/Image.h"
#include "ui/UIButton.h"
#include "units/heroes/Hero.h"

namespace {

using flowtest::BattleFlowTest;

engine::Color4B pixelAt(const engine::Image& shot, float x, float y) {
    return shot.pixel(static_cast<int>(x), shot.getHeight() - 1 - static_cast<int>(y));
}

bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 30) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

class BattleFlowScreenshotTest : public BattleFlowTest {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        engine::UserDefault::getInstance()->setIntegerForKey("vn_language_key", 1);
    }
    // Draws the next frame and writes it as <name>.png.
    engine::Image shoot(const std::string& name) {
        if (!drawing) {
            EXPECT_EQ(engine::RenderSetup::install(engine::RenderMode::Offscreen, "battle"),
                      engine::RenderMode::Offscreen);
            drawing = true;
        }
        h.frames(1);
        engine::Image shot;
        EXPECT_TRUE(h.director->getRenderer()->readPixels(shot));
        const std::string path = testsupport::screenshotDir() + "/" + name + ".png";
        EXPECT_TRUE(shot.saveToFile(path));
        std::printf("screenshot: %s\n", path.c_str());
        return shot;
    }
    bool drawing = false;
};

TEST_F(BattleFlowScreenshotTest, PauseBoxFailureBoxAndTheVictoryOverTheBattle) {
    startBattle();
    PauseBox* pause = showPause();
    ASSERT_NE(pause, nullptr);
    h.frames(60);
    engine::Image shot = shoot("battle_flow_pause_box");
    // The box's panel under its sliders, and its title bar.
    EXPECT_TRUE(near(pixelAt(shot, 480, 170), engine::Color4B(46, 40, 36, 255), 40));
    EXPECT_FALSE(near(pixelAt(shot, 480, 170), pixelAt(shot, 20, 20), 10));
    pause->removeFromParent();

    FailLayer* fail = showFail();
    ASSERT_NE(fail, nullptr);
    h.frames(40);
    shot = shoot("battle_flow_fail_box");
    // A stone of the fallen wall in the middle of the box.
    EXPECT_TRUE(
        near(pixelAt(shot, 480 - 456 + 320, 320 - 190 + 170), engine::Color4B(110, 100, 95, 255), 40));
    fail->removeFromParent();

    h.layer->addDamageRecord(500, 4);
    h.layer->addDamageRecord(180, 11);
    h.layer->reduceHp(1);
    VictoryLayer* v = showVictory();
    ASSERT_NE(v, nullptr);
    h.frames(120);
    shot = shoot("battle_flow_victory_score");
    EXPECT_NE(v->getCurrentView()->getChildByName("btn_share"), nullptr);

    tapNode(nextButton(v));
    h.frames(120);
    ASSERT_TRUE(v->isRewardViewLoaded());
    engine::RandomSource::getInstance()->setScriptedSequence({0x40000000u, 0x40000000u, 0x10000000u});
    auto* box = dynamic_cast<RewardBox*>(v->getCurrentView()->findChildByNameRecursive("reward0"));
    ASSERT_NE(box, nullptr);
    tapNode(box->findChildByNameRecursive("btn"));
    h.frames(40);
    shot = shoot("battle_flow_victory_rewards");
    // The closed box on the right is drawn in its wood colour.
    engine::Node* closed = v->getCurrentView()->findChildByNameRecursive("reward2");
    const engine::Vec2 wood = closed->convertToWorldSpace(engine::Vec2(80, 60));
    EXPECT_TRUE(near(pixelAt(shot, wood.x, wood.y), engine::Color4B(150, 95, 45, 255), 40));
}

// The harness's unit doubles with the heroes' real sheets, so the loading screen's hero walks.
struct HeroSheets : battletest::FakeUnitFactory {
    void loadHeroImage(int type) override { Hero::loadHeroImage(type); }
};

TEST_F(BattleFlowScreenshotTest, TheLoadingScreen) {
    HeroSheets sheets;
    BattleParts::setUnitFactory(&sheets);
    h.useSmallBattle();
    engine::Scene* loading = GameLoadingView::scene();
    ASSERT_NE(loading, nullptr);
    h.director->runWithScene(loading);
    h.director->tick(0);
    h.frames(20);
    engine::Image shot = shoot("battle_flow_loading");
    // The darkened backdrop: every channel at most a fifth of full.
    const engine::Color4B corner = pixelAt(shot, 900, 600);
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 255 / 5);
    EXPECT_GT(corner.r + corner.g + corner.b, 0);
    // The walking hero in the middle.
    engine::Node* view = loading->getChildren().empty() ? nullptr : loading->getChildren()[0];
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->getChildByName("hero"), nullptr);
    BattleParts::setUnitFactory(&h.factory);
}

} // namespace
