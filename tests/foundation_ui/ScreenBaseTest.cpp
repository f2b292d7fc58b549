// The screen base (background, content node, title plate, help and back buttons) and the map
// corner buttons.
#include <gtest/gtest.h>

#include "ToolkitTestSupport.h"
#include "foundation/ui/BaseInterfaceLayer.h"
#include "foundation/ui/NestBtn.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "ui/UIButton.h"

using namespace toolkittest;

namespace {
// Checks the layout and the buttons of BaseInterfaceLayer, and the caption plates of the map's
// corner buttons. Picture frames of known size are registered before the widgets are built,
// because plate widths and button positions are derived from them. The buttons are then tapped
// through the real touch path, and the tests look at the recorded sounds, the scene stack or a
// counter. This subclass only counts its help() calls, to show that the base class calls the
// override.
class HelpfulScreen : public BaseInterfaceLayer {
  public:
    void help() override { ++helps; }
    int helps = 0;
};
} // namespace

TEST_F(ToolkitTest, ScreenBaseStretchesItsBackgroundAndCentresTheContentNode) {
    // Set before the screen is built, since its layout is computed from the view size at that
    // time.
    director->getOpenGLView()->setFrameSize(1920, 1080);
    BaseInterfaceLayer* screen = BaseInterfaceLayer::create();
    ASSERT_NE(screen, nullptr);
    auto* bg = dynamic_cast<Sprite*>(screen->getBackground());
    ASSERT_NE(bg, nullptr);
    const Size picture = bg->getContentSize();
    // Each axis is scaled on its own to fill the view, so the picture's proportions are not kept.
    EXPECT_FLOAT_EQ(picture.width * bg->getScaleX(), 1920);
    EXPECT_FLOAT_EQ(picture.height * bg->getScaleY(), 1080);
    EXPECT_EQ(bg->getPosition(), Vec2(960, 540));
    Node* content = screen->getContentNode();
    EXPECT_EQ(content->getContentSize(), Size(960, 640));
    EXPECT_FLOAT_EQ(content->getScale(), Config::ratio());
    // The width ratio would be 2, the height ratio is 1.6875. With the latter the 960 x 640
    // content becomes 1620 x 1080 and fits the view.
    EXPECT_FLOAT_EQ(Config::ratio(), 1080.0f / 640.0f);
    EXPECT_EQ(content->getPosition(), Vec2(960, 540));
    EXPECT_EQ(screen->getExitBtn(), nullptr);
    EXPECT_EQ(screen->getHelpBtn(), nullptr);
    screen->setAsLSInterface(false); // no back button: nothing happens
    EXPECT_EQ(screen->getExitBtn(), nullptr);
}

TEST_F(ToolkitTest, ScreenBaseVariantsPlainBuildAndReplacedBackground) {
    auto* plain = new BaseInterfaceLayer();
    ASSERT_TRUE(plain->initPlain());
    plain->autorelease();
    EXPECT_EQ(plain->getBackground(), nullptr);
    EXPECT_EQ(plain->getContentNode(), nullptr);

    BaseInterfaceLayer* screen = BaseInterfaceLayer::create();
    Node* old = screen->getBackground();
    Node* city = Node::create();
    screen->setBackgroundNode(city);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(screen->getBackground(), city);
    EXPECT_EQ(city->getParent(), screen);
}

TEST_F(ToolkitTest, TitlePlateGrowsWithALongTitleAndTheHelpButtonFollows) {
    solidFrame("pb_title_bg.png", 300, 90);
    solidFrame("pb_helpBtn.png", 40, 40);
    HelpfulScreen screen;
    ASSERT_TRUE(screen.init());
    screen.retain();
    // Shown before the titles are set, because setTitle has to move a button that already exists.
    screen.showHelpBtn();
    screen.setTitle("Short"); // 5 x 21 px: the plate keeps its frame width
    Scale9Sprite* plate = screen.getTitleBg();
    EXPECT_FLOAT_EQ(plate->getContentSize().width, 300);
    // The button stays 42 left of the plate's right edge: 300 - 42 = 258. The short label needs
    // 160 + 105 = 265, less than the frame's 300.
    EXPECT_FLOAT_EQ(screen.getHelpBtn()->getPositionX(), 258);
    screen.setTitle("A considerably longer title"); // 27 characters at 21 px
    const float label = screen.getTitleLabel()->getContentSize().width;
    EXPECT_FLOAT_EQ(label, 27 * 21.0f); // wide enough to stretch the plate past its frame
    // 27 characters give 567, so the plate grows to 727 and the help button moves to 685.
    EXPECT_FLOAT_EQ(plate->getContentSize().width, 160 + label);
    EXPECT_FLOAT_EQ(screen.getHelpBtn()->getPositionX(), 160 + label - 42);
    EXPECT_FLOAT_EQ(screen.getHelpBtn()->getPositionY(), 48);
    EXPECT_FLOAT_EQ(screen.getTitleLabel()->getPositionX(), plate->getContentSize().width / 2);
    EXPECT_EQ(plate->getPosition(), Vec2(480, 576));
    // Balances the retain above before the local object goes out of scope.
    screen.release();
}

TEST_F(ToolkitTest, BackButtonPlaysTheDoorSoundAndPopsTheScene) {
    solidFrame("pb_btn_back.png", 60, 50);
    Scene* top = Scene::create();
    BaseInterfaceLayer* screen = BaseInterfaceLayer::create();
    top->addChild(screen);
    director->pushScene(top);
    // A pushed scene becomes the running one on the next frame, not at the call.
    frames(1);
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    screen->showExitBtn();
    ui::Button* back = screen->getExitBtn();
    ASSERT_NE(back, nullptr);
    // A repeated call keeps the existing button and does not add a second one.
    screen->showExitBtn();
    EXPECT_EQ(screen->getExitBtn(), back);
    // Half of the 60 wide button is 30, so its left edge touches the screen's edge.
    EXPECT_EQ(back->getPosition(), Vec2(30, 640 - 50));
    // (30, 25) is the middle of the 60 x 50 button in its own coordinates.
    tap(back->convertToWorldSpace(Vec2(30, 25)));
    EXPECT_EQ(recorder.sounds, std::vector<std::string>{"door-close"});
    frames(1);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(director->getRunningScene(), scene);
}

TEST_F(ToolkitTest, BackButtonSoundAndHandlerCanBeReplaced) {
    solidFrame("pb_btn_back.png", 60, 50);
    BaseInterfaceLayer* screen = BaseInterfaceLayer::create();
    scene->addChild(screen);
    screen->showExitBtn();
    // Called after showExitBtn, as it does nothing without a button. It changes the press sound
    // from "door-close" to "button".
    screen->setAsLSInterface(false);
    int custom = 0;
    const Vec2 at = screen->getExitBtn()->convertToWorldSpace(Vec2(30, 25));
    injector->touchBegan(0, at);
    EXPECT_EQ(recorder.sounds, std::vector<std::string>{"button"});
    // The sound already plays when the touch begins. Cancelling ends the press without a tap, so
    // the standard handler does not pop the scene.
    injector->touchCancelled(0, at);
    screen->setExitBtnTouchCallback([&](Ref*, ui::Widget::TouchEventType type) {
        // The callback is called for other touch phases too, so only the release is counted.
        if (type == ui::Widget::TouchEventType::ENDED) ++custom;
    });
    tap(at);
    EXPECT_EQ(custom, 1);
    frames(1);
    // The replaced handler must not run as well; it would have popped the only scene.
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

TEST_F(ToolkitTest, HelpButtonCallsTheScreensHelp) {
    solidFrame("pb_helpBtn.png", 40, 40);
    auto* screen = new HelpfulScreen();
    ASSERT_TRUE(screen->init());
    screen->autorelease();
    scene->addChild(screen);
    screen->showHelpBtn();
    tap(screen->getHelpBtn()->convertToWorldSpace(Vec2(20, 20)));
    EXPECT_EQ(screen->helps, 1);
    EXPECT_EQ(recorder.sounds, std::vector<std::string>{"button"});
}

TEST_F(ToolkitTest, CornerButtonCaptionPlateFitsTheCaption) {
    solidFrame("pb_shopBtn.png", 100, 100);
    solidFrame("pb_titleBg_1.png", 80, 30);
    // Fixed measurer: 10 px per ASCII character at size 20, lines of 25.
    struct Case {
        const char* key;
        float width;
    };
    // The plate is the larger of 0.7 x its frame width and the caption plus 14. "shop" needs 40 +
    // 14 = 54, so the minimum of 56 applies; the 21 characters of the other give 210 + 14 = 224.
    for (const Case& c : {Case{"shop", 80 * 0.7f}, Case{"a much longer caption", 14 + 210}}) {
        Config::resetCachesForTests();
        auto* btn = new CornerCaptionBtn();
        ASSERT_TRUE(btn->initWithIconAndCaption("pb_shopBtn.png", c.key, false));
        btn->autorelease();
        Node* plate = btn->getCaptionPlate();
        EXPECT_FLOAT_EQ(plate->getContentSize().width, c.width) << c.key;
        // One line of 25 plus 24 gives 49, above the minimum of 27.
        EXPECT_FLOAT_EQ(plate->getContentSize().height, std::max(27.0f, 24.0f + 25.0f));
        EXPECT_EQ(btn->getCaption()->getPosition(),
                  Vec2(plate->getContentSize().width / 2, plate->getContentSize().height / 2));
    }
    ShopBtn* shop = ShopBtn::create();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(dynamic_cast<Label*>(shop->getCaption())->getString(), "shop");
}
