// UI widgets: the typed touch events of buttons, hit tests under clipping panels, the press
// zoom and state looks, sizing with and without pictures, scroll views and list views.
#include "UiTestSupport.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIPageView.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

namespace uitest {
namespace {

using ui::Button;
using ui::Widget;
using TouchType = Widget::TouchEventType;

// Plays touches on widgets in a running scene and checks the events they report, the looks they
// switch to and the sizes they take. Setup registers three 100 x 40 pictures and a lower listener
// that counts the touches no widget kept. The button tests read the events, clicks and sender that
// listeners write into the fixture. A derived fixture adds a scroll view and also hosts the list
// and page view tests, where frames() must run before glides, bounces and page turns settle.
class WidgetTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        solidFrame("btn_n.png", 100, 40);
        solidFrame("btn_p.png", 100, 40, Color4B(10, 200, 10, 255));
        solidFrame("btn_d.png", 100, 40, Color4B(90, 90, 90, 255));
        installCatchAll();
    }

    // A 100 x 40 button centred at (240, 160): it covers x 190..290, y 140..180.
    Button* addButton(bool pressedPicture = false) {
        // Unless a test asks for the pressed picture, the button has none and shows a press by
        // zooming its normal one.
        Button* button = Button::create("btn_n.png", pressedPicture ? "btn_p.png" : "", "btn_d.png",
                                        ui::TextureResType::PLIST);
        button->setPosition(Vec2(240, 160));
        button->addTouchEventListener([this](Ref* sender, TouchType type) {
            // Stored as numbers so a sequence compares with a plain list: 0 began, 1 moved, 2
            // ended, 3 cancelled.
            events.push_back(static_cast<int>(type));
            lastSender = sender;
        });
        // Clicks are counted apart from touch events, because a release outside yields events but
        // no click.
        button->addClickEventListener([this](Ref*) { ++clicks; });
        scene->addChild(button);
        return button;
    }

    std::vector<int> events;
    int clicks = 0;
    Ref* lastSender = nullptr;
};

// One row of the touch table: the phases to play, then the event numbers and clicks they must
// produce.
struct TouchCase {
    const char* label;
    std::vector<std::pair<char, Vec2>> steps;
    std::vector<int> events;
    int clicks;
};

TEST_F(WidgetTest, ButtonTouchEventSequences) {
    // The button covers x 190 to 290 and y 140 to 180, so in2 lies near its upper right corner and
    // out lies 70 above its top edge.
    const Vec2 in(240, 160), in2(280, 175), out(240, 250);
    const std::vector<TouchCase> cases = {
        {"tap", {{'b', in}, {'e', in}}, {0, 2}, 1},
        {"move inside then release", {{'b', in}, {'m', in2}, {'e', in2}}, {0, 1, 2}, 1},
        {"drag out and release outside", {{'b', in}, {'m', out}, {'e', out}}, {0, 1, 3}, 0},
        {"drag out and back, release inside",
         {{'b', in}, {'m', out}, {'m', in2}, {'e', in2}},
         {0, 1, 1, 2},
         1},
        {"cancelled", {{'b', in}, {'m', in2}, {'c', in2}}, {0, 1, 3}, 0},
        {"begins outside", {{'b', out}, {'e', in}}, {}, 0},
    };
    // One button serves all rows, so state left behind by one sequence would upset the next. The
    // place of the release decides between ended and cancelled: dragging out and back still
    // clicks.
    Button* button = addButton();
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The listeners append to the fixture, so both records are reset before each row.
        events.clear();
        clicks = 0;
        play(c.steps);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button->isHighlighted());
        // The row that begins outside sends nothing, and lastSender would still hold the value
        // from an earlier row.
        if (!c.events.empty()) {
            EXPECT_EQ(lastSender, button);
        }
    }
}

TEST_F(WidgetTest, HighlightFollowsWhetherTheTouchIsInside) {
    Button* button = addButton();
    injector->touchBegan(0, Vec2(240, 160));
    EXPECT_TRUE(button->isHighlighted());
    // Leaving the button drops the highlight without ending the touch, so coming back at (200,
    // 150) lights it again.
    injector->touchMoved(0, Vec2(240, 300));
    EXPECT_FALSE(button->isHighlighted());
    injector->touchMoved(0, Vec2(200, 150));
    EXPECT_TRUE(button->isHighlighted());
    injector->touchEnded(0, Vec2(200, 150));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(WidgetTest, ButtonsThatMayNotTakeTouchesLetThemThrough) {
    struct Case {
        const char* label;
        // A plain function pointer is enough, as the lambdas capture nothing. The holder is passed
        // too, so a row can act on the parent instead of the button.
        void (*setup)(Button*, Node*);
    };
    const Case cases[] = {
        {"disabled", [](Button* b, Node*) { b->setEnabled(false); }},
        {"touch off", [](Button* b, Node*) { b->setTouchEnabled(false); }},
        {"hidden ancestor", [](Button*, Node* holder) { holder->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Node* holder = Node::create();
        scene->addChild(holder);
        Button* button = Button::create("btn_n.png", "", "", ui::TextureResType::PLIST);
        button->setPosition(Vec2(240, 160));
        button->addTouchEventListener([this](Ref*, TouchType t) { events.push_back(int(t)); });
        holder->addChild(button);
        // Applied once the button is in the tree. The last row hides only the holder, so the
        // button itself is still enabled and visible.
        c.setup(button, holder);
        events.clear();
        catchAllBegan = 0;
        tap(Vec2(240, 160));
        EXPECT_TRUE(events.empty());
        // Silence from the button is not enough: the touch must also reach the listener below
        // instead of being swallowed.
        EXPECT_EQ(catchAllBegan, 1);
        // Takes this row's button away, so it cannot answer the tap of the next row at the same
        // spot.
        holder->removeFromParent();
    }
}

TEST_F(WidgetTest, SwallowingIsConfigurable) {
    Button* button = addButton();
    tap(Vec2(240, 160));
    EXPECT_EQ(catchAllBegan, 0);
    // Without swallowing the button still clicks, hence 2 clicks, but the second tap also reaches
    // the listener below.
    button->setSwallowTouches(false);
    tap(Vec2(240, 160));
    EXPECT_EQ(catchAllBegan, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, ClippingPanelLimitsTheHitArea) {
    // The panel shows x 0..240 of the window; the button sticks out to the right of it.
    auto* panel = ui::Layout::create();
    panel->setContentSize(Size(240, 320));
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    Button* button = Button::create("btn_n.png", "", "", ui::TextureResType::PLIST);
    button->setPosition(Vec2(240, 160));
    button->addTouchEventListener([this](Ref*, TouchType t) { events.push_back(int(t)); });
    panel->addChild(button);
    // x 260 is on the button, which spans 190 to 290, but beyond the panel's right edge at 240, so
    // the touch misses.
    tap(Vec2(260, 160));
    EXPECT_TRUE(events.empty());
    // x 220 lies inside both the button and the panel.
    tap(Vec2(220, 160));
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
    // Once clipping is off, the part that sticks out can be touched again at the point that missed
    // before.
    panel->setClippingEnabled(false);
    events.clear();
    tap(Vec2(260, 160));
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
}

TEST_F(WidgetTest, PressZoomWithoutPressedPicture) {
    Button* button = addButton();
    button->setTitleText("OK");
    injector->touchBegan(0, Vec2(240, 160));
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    // The zoom adds to the normal scale, 1 + 0.1 = 1.1, and is checked with no frame in between,
    // so it must apply at once. The title grows with the picture.
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScale(), 1.1f);
    injector->touchEnded(0, Vec2(240, 160));
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScale(), 1.0f);

    // A zoom of 0 leaves the scale at 1 + 0 = 1, so the press no longer changes the picture's
    // size.
    button->setZoomScale(0);
    injector->touchBegan(0, Vec2(240, 160));
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.0f);
    injector->touchEnded(0, Vec2(240, 160));
}

TEST_F(WidgetTest, PressedPictureAndPressAction) {
    Button* button = addButton(true);
    injector->touchBegan(0, Vec2(240, 160));
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    // Gives a press action time to show, if one had been started by mistake.
    frames(6);
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScaleX(), 1.0f); // no press action: no zoom
    injector->touchEnded(0, Vec2(240, 160));
    EXPECT_TRUE(button->getRendererNormal()->isVisible());

    // With the press action on, the pressed picture is swapped in and also zoomed. Unlike the zoom
    // without a pressed picture, it is checked after six frames, while the release restores scale
    // 1 at once.
    button->setPressedActionEnabled(true);
    injector->touchBegan(0, Vec2(240, 160));
    frames(6);
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScaleX(), 1.1f);
    injector->touchEnded(0, Vec2(240, 160));
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScaleX(), 1.0f);
}

TEST_F(WidgetTest, DisabledAndDimLooks) {
    Button* button = addButton();
    // Brightness changes the look alone, so the tap below still clicks. Disabling, further down,
    // brings up the same picture.
    button->setBright(false);
    EXPECT_TRUE(button->getRendererDisabled()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    tap(Vec2(240, 160));
    EXPECT_EQ(clicks, 1); // still enabled
    button->setBright(true);
    button->setEnabled(false);
    EXPECT_TRUE(button->getRendererDisabled()->isVisible());
    // The button is still disabled here. Losing the disabled picture makes it fall back to the
    // normal one instead of drawing nothing.
    button->loadTextureDisabled("");
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    EXPECT_FALSE(button->getRendererDisabled()->isVisible());
    // Clearing the normal picture leaves nothing drawn and a picture-less size.
    button->setEnabled(true);
    // The button is enabled again first, so its normal look is the one in use when that picture
    // goes.
    button->loadTextureNormal("");
    EXPECT_FALSE(button->hasNormalTexture());
    EXPECT_EQ(button->getRendererNormal()->getSpriteFrame(), nullptr);
    EXPECT_EQ(button->getContentSize(), Size::ZERO);
}

TEST_F(WidgetTest, ButtonSizeFromPictureTitleOrCustomSize) {
    Button* pictured = addButton();
    EXPECT_EQ(pictured->getContentSize(), Size(100, 40));
    EXPECT_EQ(pictured->getNormalTextureSize(), Size(100, 40));

    Button* titled = Button::create();
    titled->setTitleText("Continue");
    titled->setTitleFontSize(24);
    // Stops the test before the renderer is dereferenced below.
    ASSERT_NE(titled->getTitleRenderer(), nullptr);
    EXPECT_GT(titled->getContentSize().width, 0);
    EXPECT_EQ(titled->getContentSize(), titled->getTitleRenderer()->getContentSize());

    // Content adaptation has to be off before a custom size is set, otherwise the title would go
    // on deciding the size. The title is then centred: 300 / 2 = 150 and 90 / 2 = 45.
    titled->ignoreContentAdaptWithSize(false);
    titled->setContentSize(Size(300, 90));
    EXPECT_EQ(titled->getContentSize(), Size(300, 90));
    EXPECT_EQ(titled->getTitleRenderer()->getPosition(), Vec2(150, 45));
}

TEST_F(WidgetTest, NineSliceModeStretchesThePictures) {
    Button* button = addButton();
    button->setScale9Enabled(true);
    // On the 100 x 40 picture this centre rectangle leaves a border of 10 on each side: 100 - 10 -
    // 80 = 10 and 40 - 10 - 20 = 10.
    button->setCapInsets(Rect(10, 10, 80, 20));
    button->setContentSize(Size(250, 60));
    EXPECT_EQ(button->getContentSize(), Size(250, 60));
    // The stretch goes into the preferred size while the scale stays 1, which keeps the borders
    // from being enlarged.
    EXPECT_EQ(button->getRendererNormal()->getPreferredSize(), Size(250, 60));
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.0f);
    EXPECT_EQ(button->getCapInsetsNormalRenderer().origin, Vec2(10, 10));
    // The reported picture size is that of the source and does not follow the stretched button.
    EXPECT_EQ(button->getNormalTextureSize(), Size(100, 40));
    // A picture-sized button scales its picture instead.
    button->setScale9Enabled(false);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(200, 40));
    // Outside nine-slice mode the picture is scaled to fit: 200 / 100 = 2.
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 2.0f);
    // The normal renderer accepts children.
    Node* plate = Node::create();
    button->getRendererNormal()->addChild(plate);
    EXPECT_EQ(plate->getParent(), button->getRendererNormal());
}

TEST_F(WidgetTest, MissingPictureLeavesTheButtonUsable) {
    // A picture that cannot be found still yields a button, with no normal texture and a zero
    // size, so callers do not get null.
    Button* button = Button::create("no_such_picture.png");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->hasNormalTexture());
    EXPECT_EQ(button->getContentSize(), Size::ZERO);
}

TEST_F(WidgetTest, TextAdaptsOrWrapsInAFixedArea) {
    auto* text = ui::Text::create("Hello", "Arial", 20);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getContentSize(), text->getLabel()->getContentSize());
    const float oneLine = text->getContentSize().width;
    text->setString("Hello Hello");
    EXPECT_GT(text->getContentSize().width, oneLine);
    // Until here the widget takes its size from the label and widens with the string. From now on
    // the size that is set wins and doubles as the text area.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(360, 63));
    EXPECT_EQ(text->getContentSize(), Size(360, 63));
    EXPECT_EQ(text->getTextAreaSize(), Size(360, 63));
}

TEST_F(WidgetTest, ImageViewSizesItsPicture) {
    auto* image = ui::ImageView::create("btn_n.png", ui::TextureResType::PLIST);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(100, 40));
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(Size(50, 80));
    // Each axis scales on its own, 50 / 100 = 0.5 and 80 / 40 = 2, so the proportions are not
    // kept.
    EXPECT_FLOAT_EQ(image->getRenderer()->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(image->getRenderer()->getScaleY(), 2.0f);
    image->setScale9Enabled(true);
    // Switching to nine-slice carries the size set earlier over as the preferred size, without
    // setting it again.
    EXPECT_EQ(image->getRenderer()->getPreferredSize(), Size(50, 80));
    // An unknown frame name is reported through the return value.
    EXPECT_FALSE(image->loadTexture("nope.png", ui::TextureResType::PLIST));
}

TEST_F(WidgetTest, LoadingBarRevealsByPercent) {
    auto* bar = ui::LoadingBar::create("btn_n.png", 25, ui::TextureResType::PLIST);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(100, 40));
    // The bar shows a cut of its picture rather than a scaled one: 25 % of 100 is a rectangle 25
    // wide, while the content size stays whole.
    EXPECT_FLOAT_EQ(bar->getRenderer()->getTextureRect().size.width, 25.0f);
    // Values above 100 are clamped, so 150 reads back as 100.
    bar->setPercent(150);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.0f);
    bar->setPercent(40);
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    // Growing from the right: the shown part is the picture's right 40 %.
    const Rect shown = bar->getRenderer()->getTextureRect();
    EXPECT_FLOAT_EQ(shown.size.width, 40.0f);
    EXPECT_FLOAT_EQ(shown.origin.x + shown.size.width, 100.0f);
    // The renderer sits at the bar's right edge, x 100, and the cut starts at picture x 60, so a
    // growing percentage extends to the left.
    EXPECT_FLOAT_EQ(bar->getRenderer()->getPositionX(), 100.0f);
}

TEST_F(WidgetTest, CheckBoxTogglesOnTap) {
    auto* box = ui::CheckBox::create("btn_n.png", "btn_p.png", ui::TextureResType::PLIST);
    ASSERT_NE(box, nullptr);
    box->setPosition(Vec2(240, 160));
    scene->addChild(box);
    std::vector<ui::CheckBox::EventType> seen;
    box->addEventListener([&](Ref*, ui::CheckBox::EventType e) { seen.push_back(e); });
    tap(Vec2(240, 160));
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->getCrossRenderer()->isVisible());
    injector->touchBegan(0, Vec2(240, 160));
    injector->touchMoved(0, Vec2(240, 300));
    // The release outside cancels the touch, so the box stays selected and no event is added to
    // seen.
    injector->touchEnded(0, Vec2(240, 300)); // released outside: no change
    EXPECT_TRUE(box->isSelected());
    tap(Vec2(240, 160));
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(seen, (std::vector<ui::CheckBox::EventType>{ui::CheckBox::EventType::SELECTED,
                                                          ui::CheckBox::EventType::UNSELECTED}));
    // Selecting from code changes the state without telling the listener, so the count stays at
    // the two taps.
    box->setSelected(true);
    EXPECT_EQ(seen.size(), 2u);
}

class ScrollWidgetTest : public WidgetTest {
  protected:
    // A 200 x 100 vertical view at window (100, 100) over a 200 x 400 container.
    ui::ScrollView* addScroll() {
        // No direction is set, so these tests rely on the default, which scrolls vertically.
        auto* view = ui::ScrollView::create();
        view->setContentSize(Size(200, 100));
        // The inner size is raised to at least the view's, so the view gets its size first.
        view->setInnerContainerSize(Size(200, 400));
        view->setPosition(Vec2(100, 100));
        scene->addChild(view);
        return view;
    }
};

TEST_F(ScrollWidgetTest, InnerContainerStartsTopAlignedAndHoldsChildren) {
    auto* view = addScroll();
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 400));
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 100.0f - 400.0f);
    Node* child = Node::create();
    view->addChild(child);
    EXPECT_EQ(child->getParent(), view->getInnerContainer());
    // Clears what was added to the inner container but must leave the container itself in place,
    // since the view cannot scroll without it.
    view->removeAllChildren();
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(view->getInnerContainer()->getParent(), view);
    // Never smaller than the view.
    view->setInnerContainerSize(Size(50, 50));
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 100));
}

TEST_F(ScrollWidgetTest, DragMovesAlongTheDirectionAndGlidesAfterRelease) {
    auto* view = addScroll();
    const float top = view->getInnerContainerPosition().y;
    injector->touchBegan(0, Vec2(200, 120));
    // This view follows from the first move, with no arming step: 170 - 120 = 50 in total. The
    // sideways 30 is dropped because the direction is vertical.
    injector->touchMoved(0, Vec2(230, 150));
    injector->touchMoved(0, Vec2(230, 170));
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, top + 50.0f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0.0f);
    injector->touchEnded(0, Vec2(230, 170));
    frames(5);
    const float glided = view->getInnerContainerPosition().y;
    // Just after the release the container has to be still moving, past the 50 that the finger
    // covered.
    EXPECT_GT(glided, top + 50.0f);
    frames(300);
    // Without bounce it never leaves the bounds: the bottom end is y 0.
    EXPECT_LE(view->getInnerContainerPosition().y, 0.0f);
    EXPECT_FALSE(view->isScrolling());
    // A jump takes effect without frames and returns to 100 - 400 = -300.
    view->jumpToTop();
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, top);
}

TEST_F(ScrollWidgetTest, BounceReturnsInsideTheBounds) {
    auto* view = addScroll();
    view->setBounceEnabled(true);
    // With inertia off, whatever moves the container after the release is the bounce.
    view->setInertiaScrollEnabled(false);
    const float top = view->getInnerContainerPosition().y;
    injector->touchBegan(0, Vec2(200, 150));
    injector->touchMoved(0, Vec2(200, 110)); // drag down past the top end
    injector->touchEnded(0, Vec2(200, 110));
    // Bouncing lets the container go below its lower limit of -300 during the drag. The frames
    // that follow bring it back to exactly that value.
    EXPECT_LT(view->getInnerContainerPosition().y, top);
    frames(120);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, top);
}

TEST_F(ScrollWidgetTest, ListViewPlacesItemsAndScrollsToTheRightEnd) {
    auto* list = ui::ListView::create();
    list->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    list->setContentSize(Size(100, 50));
    scene->addChild(list);
    for (int i = 0; i < 4; ++i) {
        auto* item = ui::Layout::create();
        item->setContentSize(Size(60, 50));
        list->pushBackCustomItem(item);
    }
    // The margin is set after the items were added, so the list has to place them anew. It counts
    // between items, not at the ends: 4 * 60 + 3 * 10 = 270.
    list->setItemsMargin(10);
    ASSERT_EQ(list->getItems().size(), 4u);
    EXPECT_EQ(list->getInnerContainerSize(), Size(4 * 60 + 3 * 10, 50));
    EXPECT_FLOAT_EQ(list->getItem(2)->getPositionX(), 2 * 70.0f);
    list->removeItem(1);
    EXPECT_EQ(list->getItems().size(), 3u);
    // The former item 2 moves up to index 1 and from x 140 to 70, so no gap stays behind.
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionX(), 70.0f);
    // Three items and two margins make 200, so the right end lies at 100 - 200 = -100.
    const float rightEnd = 100.0f - (3 * 60 + 2 * 10);
    list->scrollToRight(0.5f, true);
    // Fifteen frames stop within the half-second scroll, so the position must lie strictly between
    // 0 and -100. The next thirty let it finish.
    frames(15);
    const float midway = list->getInnerContainerPosition().x;
    EXPECT_LT(midway, 0.0f);
    EXPECT_GT(midway, rightEnd);
    frames(30);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, rightEnd);
}

TEST_F(ScrollWidgetTest, PageViewSnapsToPages) {
    auto* pages = ui::PageView::create();
    pages->setContentSize(Size(200, 100));
    pages->setPosition(Vec2(100, 100));
    scene->addChild(pages);
    // The pages are added without a size of their own. They still stand 200 apart, the view's
    // width, which puts the third at x 400.
    for (int i = 0; i < 3; ++i)
        pages->addPage(ui::Layout::create());
    std::vector<std::size_t> turned;
    pages->addPageTurningListener([&](Ref*, std::size_t index) { turned.push_back(index); });
    EXPECT_EQ(pages->getInnerContainerSize(), Size(600, 100));
    EXPECT_FLOAT_EQ(pages->getPages()[2]->getPositionX(), 400.0f);

    // A slow drag of 130 (past half a page) settles on page 1.
    injector->touchBegan(0, Vec2(280, 150));
    // Moves of 5 keep the speed low at release, so the distance decides: 26 * 5 = 130 is more than
    // 100, half a page.
    for (int i = 1; i <= 26; ++i)
        injector->touchMoved(0, Vec2(280 - 5.0f * i, 150));
    injector->touchEnded(0, Vec2(150, 150));
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -200.0f);
    // A slow drag of 60 goes back to the same page.
    injector->touchBegan(0, Vec2(280, 150));
    // Here 12 * 5 = 60 is less than half a page, so the view returns to page 1 at -200.
    for (int i = 1; i <= 12; ++i)
        injector->touchMoved(0, Vec2(280 - 5.0f * i, 150));
    injector->touchEnded(0, Vec2(220, 150));
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -200.0f);
    // A quick flick turns one page.
    injector->touchBegan(0, Vec2(280, 150));
    // The distance is only 30, less than in the drag that went back, but it comes in a single
    // move, so speed turns the page.
    injector->touchMoved(0, Vec2(250, 150));
    injector->touchEnded(0, Vec2(250, 150));
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2u);
    pages->scrollToPage(0);
    frames(30);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0.0f);
    // The second 1 comes from the drag that fell back: settling on the same page is reported too.
    // The 0 shows that scrollToPage notifies the listener as a drag does.
    EXPECT_EQ(turned, (std::vector<std::size_t>{1, 1, 2, 0}));
}

} // namespace
} // namespace uitest
