// The main menu's hanging plates, the menu's routes, its clouds and the language choice.
#include <gtest/gtest.h>

#include "CampaignScreenSupport.h"
#include "foundation/ui/CusTransitionFade.h"
#include "host/HostBridge.h"
#include "platform/vnSDKDelegate.h"
#include "render/Sprite.h"
#include "scene/Device.h"
#include "screens/campaign/AboutScene.h"
#include "screens/campaign/LanguageSelectView.h"
#include "screens/campaign/MapSelectLayer.h"
#include "screens/campaign/MenuLayer.h"
#include "screens/campaign/MenuList.h"
#include "screens/campaign/StartAnimationLayer.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

namespace {

using campaigntest::CampaignScreenTest;

// Fixture for the menu and language tests. It installs a host bridge with registrable methods, so
// a test can decide what the store channel answers before it builds a menu.
class MenuTest : public CampaignScreenTest {
  protected:
    void SetUp() override {
        CampaignScreenTest::SetUp();
        // A fresh registry per test keeps methods registered by one test out of the next. The
        // delegate is reset after the registry is in place.
        engine::HostBridge::setInstance(std::make_unique<engine::HostBridgeRegistry>());
        vnSDKDelegate::resetForTests();
        // The main menu's sheets, which the menu loads for its plates and the language panel.
        QXAssetsManager::loadAssets(2);
        QXAssetsManager::loadAssets(31);
    }
    void TearDown() override {
        // The delegate is reset while the bridge still exists, and the base fixture is torn down
        // last.
        vnSDKDelegate::resetForTests();
        engine::HostBridge::resetForTests();
        CampaignScreenTest::TearDown();
    }
    // The store channel offers more games (or not).
    void moreGames(bool offered) {
        // Relies on SetUp having installed a HostBridgeRegistry, since the result of the cast is
        // used directly.
        auto* registry = dynamic_cast<engine::HostBridgeRegistry*>(engine::HostBridge::getInstance());
        registry->registerStaticMethod(
            "com/orvantis/sdkPlugin/vnSDKWrapper", "isSupportFunc", "(Ljava/lang/String;)Z",
            [offered](const std::vector<engine::HostValue>& args) {
                // True is returned for the feature "moreGame" alone, and only when offered; other
                // feature names get false. The flag is captured by value because the lambda
                // outlives this call.
                return engine::HostValue::ofBool(offered && args[0].stringValue == "moreGame");
            });
    }
    // The running scene's first child of type T after the current transitions are over.
};

TEST_F(MenuTest, HangingMenuUnfoldsItsPlatesAndReportsEachStep) {
    struct Case {
        bool moreGames;
        // Number of kShown reports expected from one unfolding: two when the third plate stays
        // hidden, one when it is shown.
        int shownReports;
        bool morePlateVisible;
    };
    for (const Case c : {Case{false, 2, false}, Case{true, 1, true}}) {
        SCOPED_TRACE(c.moreGames ? "with more games" : "without more games");
        // Must come before create, because the state of the item with tag 2 is already checked on
        // the freshly built list.
        moreGames(c.moreGames);
        MenuList* list = MenuList::create();
        ASSERT_NE(list, nullptr);
        std::vector<std::pair<int, int>> reports;
        // The lambda writes into a vector local to this loop pass, so the list is taken out of the
        // scene before the pass ends.
        list->setCallback([&](int kind, int value) { reports.push_back({kind, value}); });
        scene->addChild(list);
        EXPECT_FALSE(list->getItemMenu()->isEnabled()) << "built folded";
        EXPECT_EQ(list->getItemMenu()->getChildByTag(2) != nullptr &&
                      static_cast<engine::MenuItem*>(list->getItemMenu()->getChildByTag(2))->isEnabled(),
                  c.moreGames);
        list->moveShow();
        frames(90);
        // Parentheses choose the constructor taking a count and a value: with shownReports 2 this
        // is two copies of {kShown, -1}.
        const std::vector<std::pair<int, int>> shown(c.shownReports, {MenuList::kShown, -1});
        EXPECT_EQ(reports, shown);
        EXPECT_TRUE(list->getItemMenu()->isEnabled());
        EXPECT_EQ(list->getPlate(2)->isVisible(), c.morePlateVisible);
        EXPECT_EQ(list->getPlate(0)->getPosition(), engine::Vec2(156, 660));
        EXPECT_EQ(list->getPlate(1)->getPosition(), engine::Vec2(144, 20));

        // Clearing first makes the press the only entry, so the comparison also proves that one
        // tap gives exactly one report. Its value 0 matches the tag of the tapped item.
        reports.clear();
        tap(list->getItemMenu()->getChildByTag(0)->convertToWorldSpace(engine::Vec2(140, 60)));
        ASSERT_EQ(reports, (std::vector<std::pair<int, int>>{{MenuList::kItemPressed, 0}}));
        list->moveHide();
        // Checked before any frame runs: the menu has to refuse input at once, not when the
        // folding is over.
        EXPECT_FALSE(list->getItemMenu()->isEnabled()) << "disabled while folding";
        frames(15);
        EXPECT_EQ(reports.back(), std::make_pair(int(MenuList::kHidden), -1));
        EXPECT_FALSE(list->getPlate(1)->isVisible());
        list->removeFromParent();
    }
    EXPECT_EQ(effects().front(), "menu");
}

TEST_F(MenuTest, FoldedMenuLeadsToTheStoryboardDuringTheTutorialElseToTheWorldMap) {
    MenuLayer* menu = MenuLayer::create();
    ASSERT_NE(menu, nullptr);
    scene->addChild(menu);
    ASSERT_TRUE(TutorialManager::getInstance()->isTutorialEnable());
    // The callback is called directly with the report a folded list would send, which tests the
    // route without playing the animation.
    menu->menuListCallBack(MenuList::kHidden, -1);
    EXPECT_NE(shownScreen<StartAnimationLayer>(), nullptr);

    // With the tutorial ended, the same report must lead elsewhere. The running scene is replaced
    // first, so that the storyboard from the first half is no longer the one on screen.
    TutorialManager::getInstance()->endTutorial(true);
    menu = MenuLayer::create();
    director->replaceScene(engine::Scene::create());
    frames(1);
    director->getRunningScene()->addChild(menu);
    menu->menuListCallBack(MenuList::kHidden, -1);
    EXPECT_NE(shownScreen<MapSelectLayer>(), nullptr);

    menu = MenuLayer::create();
    director->getRunningScene()->addChild(menu);
    // Here the route depends on the pressed item's value: 1 opens the credits, without waiting for
    // the menu to fold.
    menu->menuListCallBack(MenuList::kItemPressed, 1);
    EXPECT_NE(shownScreen<AboutScene>(), nullptr) << "about opens the credits";
}

TEST_F(MenuTest, CloudsDriftLeftAndComeBackFadedBeyondTheRightEdge) {
    MenuLayer* menu = MenuLayer::create();
    scene->addChild(menu);
    engine::Sprite* cloud0 = menu->getCloud(0);
    engine::Sprite* cloud1 = menu->getCloud(1);
    cloud0->setPositionX(100);
    cloud1->setPositionX(100);
    // In one second cloud 0 moves 30 pixels and cloud 1 moves 60, so the second drifts twice as
    // fast.
    menu->update(1.0f);
    EXPECT_FLOAT_EQ(cloud0->getPositionX(), 70);
    EXPECT_FLOAT_EQ(cloud1->getPositionX(), 40);
    // Cloud 0 would reach 70 - 30 * 2.5 = -5 and so has to come back. Its new place is checked as
    // a range, from one cloud width beyond 960 to 1.1 widths; cloud 1 may lie up to 1.3 widths
    // out.
    menu->update(2.5f);
    EXPECT_GE(cloud0->getPositionX(), 960 + cloud0->getContentSize().width) << "right edge left the screen";
    EXPECT_LE(cloud0->getPositionX(), 960 + cloud0->getContentSize().width * 1.1f);
    EXPECT_EQ(cloud0->getOpacity(), 50);
    EXPECT_LE(cloud1->getPositionX(), 960 + cloud1->getContentSize().width * 1.3f);
}

class LanguageTest : public MenuTest {
  protected:
    // Adds the view with a high z-order so that it lies over the scene's other children. A null
    // view would fail here, before the caller's own check.
    LanguageSelectView* open() {
        auto* view = LanguageSelectView::create();
        view->setPosition(480, 320);
        scene->addChild(view, 10000);
        return view;
    }
    // Finds a button by its language, which is held in the tag, not in the number of its name. The
    // search goes through lang_btn_0, lang_btn_1 and so on and stops at the first missing name,
    // returning null.
    engine::ui::Button* button(LanguageSelectView* view, int language) {
        for (int i = 0;; ++i) {
            auto* b = dynamic_cast<engine::ui::Button*>(
                view->getPanel()->findChildByNameRecursive("lang_btn_" + std::to_string(i)));
            if (!b) return nullptr;
            if (b->getTag() == language) return b;
        }
    }
};

TEST_F(LanguageTest, StoresAnotherLanguageForTheNextStartAndKeepsTheStoredOne) {
    // Set before the panel is built, because with no stored choice the device's language decides
    // which button is marked.
    engine::Device::setCurrentLanguageCode("en");
    LanguageSelectView* view = open();
    ASSERT_NE(view, nullptr);
    for (int language = 1; language <= 8; ++language) {
        engine::ui::Button* b = button(view, language);
        ASSERT_NE(b, nullptr) << language;
        // Languages 1 to 8 all have a button, but 7 and 8 are disabled.
        EXPECT_EQ(b->isEnabled(), language <= 6) << language;
        bool marked = false;
        for (engine::Node* child : b->getChildren())
            if (auto* mark = dynamic_cast<engine::Sprite*>(child))
                marked = marked || mark->getSpriteFrameName() == "lang_btn_select.png";
        EXPECT_EQ(marked, language == kLanguageEn) << "only the effective language is marked: " << language;
    }
    // Nothing stored yet: the device's language counts as a new choice.
    tap(centreOf(button(view, kLanguageEn)));
    EXPECT_EQ(QXAssetsManager::getSelectedLanguage(), kLanguageEn);
    EXPECT_EQ(view->getParent(), nullptr) << "closed";
    EXPECT_NE(ToastView::current(), nullptr);

    // Removes the toast of the first choice, so that the null check below proves the second tap
    // raised none.
    ToastView::clear();
    view = open();
    tap(centreOf(button(view, kLanguageEn)));
    EXPECT_NE(view->getParent(), nullptr) << "the stored language leaves the panel open";
    EXPECT_EQ(ToastView::current(), nullptr);
    // The panel left open by the previous tap is used again: a different language is stored and
    // closes it.
    tap(centreOf(button(view, kLanguageZh)));
    EXPECT_EQ(QXAssetsManager::getSelectedLanguage(), kLanguageZh);
    EXPECT_EQ(view->getParent(), nullptr);
}

TEST_F(LanguageTest, OnlyATouchOutsideThePanelClosesIt) {
    LanguageSelectView* view = open();
    const engine::Rect panel = view->getPanel()->getBoundingBox();
    // Inside the panel, away from the buttons (its lower-left margin).
    tap(view->convertToWorldSpace(engine::Vec2(panel.getMinX() + 8, panel.getMinY() + 8)));
    EXPECT_NE(view->getParent(), nullptr);
    tap(engine::Vec2(20, 620));
    EXPECT_EQ(view->getParent(), nullptr);
}

} // namespace
