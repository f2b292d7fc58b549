// The credits screen: its reserved tap areas at two screen sizes, the picture cycle in
// simplified Chinese, and the way back to the menu.
#include <gtest/gtest.h>

#include "CampaignScreenSupport.h"
#include "base/Array.h"
#include "screens/campaign/AboutInfo.h"
#include "screens/campaign/AboutScene.h"
#include "screens/campaign/MenuLayer.h"
#include "screens/campaign/MyclipSprite.h"

namespace {

using campaigntest::CampaignScreenTest;

// Checks how the credits screen turns touches into codes and how its pictures take turns. The
// first test asks the static touchCodeAt directly, without a scene; the others put an AboutScene
// into the fixture's scene, feed it touches through the injector and let time pass by frames. A
// touch gets its code where it begins, its end turns that code into an action, and the next frame
// uses the action up. The point (10, 200) gives kReserved at 960 x 640 but kMenu at 1280 x 720, so
// the areas depend on the screen.
TEST(CreditsAreas, TapCodesFollowTheScreenSize) {
    struct Case {
        engine::Size screen;
        engine::Vec2 point;
        int code;
    };
    const engine::Size small(960, 640), wide(1280, 720);
    const Case cases[] = {
        {small, {150, 200}, AboutScene::kReserved}, {small, {800, 200}, AboutScene::kNone},
        {small, {480, 200}, AboutScene::kMenu},     {small, {150, 400}, AboutScene::kMenu},
        {small, {10, 200}, AboutScene::kReserved},  {small, {1100, 200}, AboutScene::kMenu},
        {wide, {10, 200}, AboutScene::kMenu},       {wide, {1100, 200}, AboutScene::kNone},
        {wide, {30, 120}, AboutScene::kReserved},   {wide, {800, 200}, AboutScene::kMenu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AboutScene::touchCodeAt(c.point, c.screen), c.code)
            << c.screen.width << "x" << c.screen.height << " at " << c.point.x << "," << c.point.y;
}

class CreditsTest : public CampaignScreenTest {
  protected:
    bool menuShown(int most = 120) { return shownScreen<MenuLayer>(most) != nullptr; }
};

TEST_F(CreditsTest, OutsideSimplifiedChineseOnlyThePictureAndTheLogoShow) {
    QXAssetsManager::setLanguageType(kLanguageEn);
    AboutScene* credits = AboutScene::create();
    ASSERT_NE(credits, nullptr);
    scene->addChild(credits);
    EXPECT_EQ(credits->getCredits()->count(), 0);
    EXPECT_NE(credits->getLogo(), nullptr);
    frames(120);
    EXPECT_EQ(credits->getCurrentIndex(), -1);

    // A touch that begins in the second area leaves nothing to do, wherever it ends.
    injector->touchBegan(0, engine::Vec2(850, 200));
    // (480, 500) lies in the menu area, as the tap below shows, so the menu would open if the end
    // point decided the code.
    injector->touchEnded(0, engine::Vec2(480, 500));
    frames(2);
    EXPECT_FALSE(menuShown(30));
    tap(engine::Vec2(480, 500));
    EXPECT_EQ(credits->getActionCode(), AboutScene::kMenu);
    EXPECT_TRUE(menuShown());
}

TEST_F(CreditsTest, TenPicturesCycleOneAfterAnotherInSimplifiedChinese) {
    QXAssetsManager::setLanguageType(kLanguageZh);
    AboutScene* credits = AboutScene::create();
    scene->addChild(credits);
    ASSERT_EQ(credits->getCredits()->count(), 10);
    frames(60);
    EXPECT_EQ(credits->getCurrentIndex(), -1) << "nothing during the first second";
    frames(1);
    EXPECT_EQ(credits->getCurrentIndex(), 0);
    AboutInfo* first = credits->getCredit(0);
    // A frame is 1/60 s, so each one uncovers 28/60 of the picture: two reach 0.93 and the third
    // passes 1, which starts the hold.
    frames(3);
    EXPECT_EQ(first->getState(), AboutInfo::kHolding) << "revealed at 28 sizes a second";
    EXPECT_EQ(first->getPicture()->getOpacity(), 255);
    frames(120);
    EXPECT_EQ(first->getState(), AboutInfo::kFading);
    frames(45);
    EXPECT_EQ(first->getState(), AboutInfo::kIdle);
    EXPECT_EQ(first->getPicture()->getOpacity(), 0);
    EXPECT_EQ(credits->getCurrentIndex(), 1);
    EXPECT_NE(credits->getCredit(1)->getState(), AboutInfo::kIdle);
    // A whole cycle comes back to the first picture.
    frames(9 * 170);
    // By now 1759 frames have run, 1698 of them since picture 0 appeared at frame 61. With equal
    // turns, one lap has led back to index 0 if a turn lasts 155 to 169 frames.
    EXPECT_EQ(credits->getCurrentIndex(), 0);
}

TEST_F(CreditsTest, OnlyOneTapIsActedOnPerTouch) {
    AboutScene* credits = AboutScene::create();
    scene->addChild(credits);
    injector->touchBegan(0, engine::Vec2(150, 200)); // first area: code 300
    injector->touchBegan(1, engine::Vec2(480, 500)); // a second touch while one is pending
    EXPECT_EQ(credits->getTouchCode(), AboutScene::kReserved);
    injector->touchEnded(0, engine::Vec2(150, 200));
    injector->touchEnded(1, engine::Vec2(480, 500));
    // The second touch was ignored when it began, so its end must not replace the code left by the
    // first.
    EXPECT_EQ(credits->getActionCode(), AboutScene::kReserved);
    frames(1);
    EXPECT_EQ(credits->getActionCode(), AboutScene::kNone);
    EXPECT_FALSE(menuShown(30)) << "the first area does nothing";
}

} // namespace
