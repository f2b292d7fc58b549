// The battle HUD drawn by the software renderer over a running battle of the harness, after the
// count-down and one tap on the speed toggle, written as battle_hud.png. Against the same frame
// with the HUD hidden, pixels change inside every counter, button, portrait and skill button and
// nowhere outside the HUD's parts; the speed toggle shows the fill of its "x1.5" picture as the
// staged sheet has it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "RunningBattleTest.h"
#include "ScreenshotSupport.h"
#include "battle/hud/HeroItem.h"
#include "battle/hud/HeroSelectMenu.h"
#include "battle/hud/PlayerSKill.h"
#include "battle/hud/SkillButton.h"
#include "battle/hud/SpriteWithText.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "ui/MenuItem.h"

namespace {

using battletest::BattleHarness;

// The node's box in window pixels (origin lower left).
engine::Rect windowBox(const engine::Node* n) {
    const engine::Size s = n->getContentSize();
    const engine::Vec2 a = n->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 b = n->convertToWorldSpace(engine::Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool differs(const engine::Image& a, const engine::Image& b, int x, int y) {
    const engine::Color4B p = a.pixel(x, y), q = b.pixel(x, y);
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 6;
}

class HudScreenshotTest : public RunningBattleTest {
  protected:
    HudScreenshotTest() : RunningBattleTest(BattleHarness::withRealParts()) {}
    engine::Image frame() {
        h.director->tick(0);
        engine::Image shot;
        EXPECT_TRUE(h.director->getRenderer()->readPixels(shot));
        return shot;
    }
    // Every drawn part of the HUD: the boxes of its visible descendants, a pixel wider on each
    // side for edges that fall between pixels.
    static void collectBoxes(const engine::Node* n, std::vector<engine::Rect>& out) {
        if (!n->isVisible()) return;
        if (n->getContentSize().width > 0 && n->getContentSize().height > 0 &&
            n->getContentSize().width < 900) {
            const engine::Rect r = windowBox(n);
            out.emplace_back(r.origin.x - 1, r.origin.y - 1, r.size.width + 2, r.size.height + 2);
        }
        for (const engine::Node* c : n->getChildren())
            collectBoxes(c, out);
    }
};

TEST_F(HudScreenshotTest, TheHudDrawsItsPartsAndNothingElseAndTheToggleShowsOneAndAHalf) {
    h.select(1, 2, 1);
    h.lineUp({4, 11}, {5});
    ASSERT_NE(h.start(), nullptr);
    ASSERT_TRUE(h.runToBattle());
    GameHudLayer* hud = h.realHud();
    ASSERT_NE(hud, nullptr);
    h.tapNode(hud->getSpeedToggle());
    ASSERT_EQ(hud->getSpeedToggle()->getSelectedIndex(), 1u);
    h.frames(40); // the press zoom and the dim cover settle
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(engine::RenderSetup::install(engine::RenderMode::Offscreen, "battle", 960, 640),
              engine::RenderMode::Offscreen);

    const engine::Image with = frame();
    ASSERT_EQ(with.getWidth(), 960);
    ASSERT_EQ(with.getHeight(), 640);
    hud->setVisible(false);
    const engine::Image without = frame();
    hud->setVisible(true);
    h.director->tick(0);
    const engine::Image again = testsupport::writeScreenshot(h.director, "battle_hud");

    std::vector<engine::Rect> parts;
    collectBoxes(hud, parts);
    auto changedIn = [&](const engine::Rect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.getMinY()); y < static_cast<int>(r.getMaxY()); ++y)
            for (int x = static_cast<int>(r.getMinX()); x < static_cast<int>(r.getMaxX()); ++x)
                n += differs(with, without, x, 639 - y);
        return n;
    };
    std::vector<std::pair<std::string, const engine::Node*>> shown = {
        {"gold", hud->getGoldShow()},     {"wave", hud->getWaveShow()},
        {"castle", hud->getCastleShow()}, {"honour", hud->getMerShow()},
        {"back", hud->getBackItem()},     {"pause", hud->getPauseToggle()},
        {"speed", hud->getSpeedToggle()}, {"control", hud->getControlItem()},
        {"skill", hud->getCurSkillBtn()}, {"player skill", hud->getPlayerSkill()}};
    for (HeroItem* portrait : hud->getHeroMenu()->getItems())
        shown.emplace_back("portrait " + std::to_string(portrait->getType()), portrait);
    for (const auto& [name, node] : shown)
        EXPECT_GT(changedIn(windowBox(node)), 20) << name;
    // Outside every part of the HUD the frame is the battle's own.
    int stray = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x) {
            if (!differs(with, without, x, 639 - y)) continue;
            bool inside = false;
            for (const engine::Rect& r : parts)
                inside = inside || r.containsPoint(engine::Vec2(x + 0.5f, y + 0.5f));
            stray += !inside;
        }
    EXPECT_EQ(stray, 0);
    // The drawn frame is the same on a second draw.
    EXPECT_FALSE(differs(with, again, 480, 320));

    // The toggle's picture is "hud_btn_progressx1.png" as its sheet has it: compare a point of its
    // fill (a fifth of the way up its middle, clear of the label).
    engine::SpriteFrame* picture =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("hud_btn_progressx1.png");
    ASSERT_NE(picture, nullptr);
    engine::Image sheet;
    ASSERT_TRUE(
        sheet.initWithImageFile(std::string(QX_STAGED_CONTENT_DIR) + "/default/image/hud_images-0.png"));
    const engine::Rect r = picture->getRect();
    const engine::Color4B fill =
        sheet.pixel(static_cast<int>(r.getMidX()), static_cast<int>(r.origin.y + r.size.height * 0.8f));
    auto* item = static_cast<engine::MenuItemSprite*>(hud->getSpeedToggle()->getSelectedItem());
    const engine::Size s = item->getContentSize();
    const engine::Vec2 at = item->convertToWorldSpace(engine::Vec2(s.width / 2, s.height * 0.2f));
    const engine::Color4B drawn = with.pixel(static_cast<int>(at.x), 639 - static_cast<int>(at.y));
    EXPECT_NEAR(drawn.r, fill.r, 12);
    EXPECT_NEAR(drawn.g, fill.g, 12);
    EXPECT_NEAR(drawn.b, fill.b, 12);
}

} // namespace
