// Menus: which item a touch selects and activates, toggles, label zoom, alignment, cascading.
#include "ui/Menu.h"
#include "UiTestSupport.h"
#include "render/Label.h"
#include "render/Sprite.h"

namespace uitest {
namespace {

// Touches a two-item menu and checks which item ends up selected, which callback runs and which
// touches the menu leaves to others. Each item's callback appends its name and sender to shared
// lists, and the catch-all listener counts the began events that the menu did not claim. The
// fixture's menu and items are owned by the scene tree, so the members are plain pointers. Tests
// that add items of their own place them in menu space, whose origin is the window centre (240,
// 160).
class MenuTest : public UiTest {
  protected:
    // A menu at the window centre holding two 40 x 40 sprite items: "a" at (-50, 0) and
    // "b" at (50, 0) in menu space (window (190, 160) and (290, 160)).
    void SetUp() override {
        UiTest::SetUp();
        a = makeItem("a");
        b = makeItem("b");
        a->setPosition(Vec2(-50, 0));
        b->setPosition(Vec2(50, 0));
        // The trailing nullptr ends the variable argument list and must stay last.
        menu = Menu::create(a, b, nullptr);
        scene->addChild(menu);
        installCatchAll();
    }

    MenuItemSprite* makeItem(const std::string& name) {
        // The name is captured by value because the callback runs long after makeItem has
        // returned.
        auto* item = MenuItemSprite::create(Sprite::createPlaceholder(name, Size(40, 40)),
                                            Sprite::createPlaceholder(name + "_sel", Size(40, 40)),
                                            [this, name](Ref* sender) {
                                                activated.push_back(name);
                                                senders.push_back(sender);
                                            });
        item->setName(name);
        return item;
    }

    MenuItemSprite* a = nullptr;
    MenuItemSprite* b = nullptr;
    Menu* menu = nullptr;
    std::vector<std::string> activated;
    std::vector<Ref*> senders;
};

TEST_F(MenuTest, StartsAtWindowCentreWithWindowSize) {
    EXPECT_EQ(menu->getPosition(), Vec2(240, 160));
    EXPECT_EQ(menu->getContentSize(), Size(480, 320));
    // With the anchor point ignored, the menu's origin sits exactly at its position. That is why
    // an item at (-50, 0) appears at window x 190 although the menu is as large as the window.
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(a->isCascadeOpacityEnabled());
    EXPECT_TRUE(a->isCascadeColorEnabled());
}

struct MenuGesture {
    const char* label;
    std::vector<std::pair<char, Vec2>> steps; // 'b'egan, 'm'oved, 'e'nded, 'c'ancelled
    std::vector<std::string> activated;
    int passedThrough; // began events that reached the catch-all listener below
};

TEST_F(MenuTest, GesturesSelectAndActivateItems) {
    // Item a covers window x 170..210 and b covers 270..310, both y 140..180. So (240, 160) falls
    // in the gap, (195, 150) is inside a and (290, 165) inside b. The menu claims a touch that
    // begins on an item and keeps it over empty space, so the item under the finger at the end is
    // the one activated.
    const std::vector<MenuGesture> cases = {
        {"tap on an item activates it", {{'b', {190, 160}}, {'e', {190, 160}}}, {"a"}, 0},
        {"tap between items is not claimed", {{'b', {240, 160}}, {'e', {240, 160}}}, {}, 1},
        {"drag from one item to the other activates the second",
         {{'b', {190, 160}}, {'m', {240, 160}}, {'m', {290, 165}}, {'e', {290, 165}}},
         {"b"},
         0},
        {"release away from every item activates nothing",
         {{'b', {190, 160}}, {'m', {240, 250}}, {'e', {240, 250}}},
         {},
         0},
        {"leaving and coming back activates",
         {{'b', {190, 160}}, {'m', {240, 250}}, {'m', {195, 150}}, {'e', {195, 150}}},
         {"a"},
         0},
        {"cancel activates nothing", {{'b', {290, 160}}, {'c', {290, 160}}}, {}, 0},
    };
    for (const MenuGesture& c : cases) {
        SCOPED_TRACE(c.label);
        activated.clear();
        senders.clear();
        // Reset for each case, because passedThrough is the count for a single gesture.
        catchAllBegan = 0;
        for (const auto& [phase, p] : c.steps) {
            if (phase == 'b') injector->touchBegan(0, p);
            if (phase == 'm') injector->touchMoved(0, p);
            if (phase == 'e') injector->touchEnded(0, p);
            if (phase == 'c') injector->touchCancelled(0, p);
        }
        EXPECT_EQ(activated, c.activated);
        EXPECT_EQ(catchAllBegan, c.passedThrough);
        // Every gesture, cancelled ones included, must leave both items unselected, since the next
        // case uses the same menu.
        EXPECT_FALSE(a->isSelected());
        EXPECT_FALSE(b->isSelected());
        for (Ref* s : senders)
            EXPECT_TRUE(s == a || s == b);
    }
}

TEST_F(MenuTest, SelectionFollowsTheTouchAndSwapsImages) {
    injector->touchBegan(0, Vec2(190, 160));
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    injector->touchMoved(0, Vec2(290, 160));
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(b->isSelected());
    // The selection moves during the drag, before the finger is lifted, and no callback has run
    // yet.
    EXPECT_EQ(menu->getSelectedItem(), b);
    injector->touchEnded(0, Vec2(290, 160));
    EXPECT_EQ(activated, std::vector<std::string>{"b"});
}

TEST_F(MenuTest, DisabledHiddenOrDisabledMenuDoesNotClaim) {
    a->setEnabled(false);
    tap(Vec2(190, 160));
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(catchAllBegan, 1);

    b->setVisible(false);
    tap(Vec2(290, 160));
    EXPECT_EQ(catchAllBegan, 2);

    // Enabling the item again leaves the disabled menu as the sole reason for this touch to pass
    // through.
    a->setEnabled(true);
    menu->setEnabled(false);
    tap(Vec2(190, 160));
    EXPECT_EQ(catchAllBegan, 3);
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, OverlappingItemsTheLaterChildWins) {
    b->setPosition(Vec2(-40, 0)); // overlaps a around window x 200
    // Moved to -40, b covers window x 180..220 and a covers 170..210, so 205 lies on both. The
    // menu was created with a first, which makes b the later child.
    tap(Vec2(205, 160));
    EXPECT_EQ(activated, std::vector<std::string>{"b"});
}

TEST_F(MenuTest, DisabledImageShowsWhenDisabled) {
    auto* item = MenuItemSprite::create(Sprite::createPlaceholder("n", Size(10, 10)), nullptr,
                                        Sprite::createPlaceholder("d", Size(10, 10)));
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // Replacing the normal picture resizes the item even while the disabled picture is the one
    // showing.
    item->setNormalImage(Sprite::createPlaceholder("n2", Size(30, 12)));
    EXPECT_EQ(item->getContentSize(), Size(30, 12));
    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuTest, AlignHorizontallyCentresItemsOnTheOrigin) {
    a->setNormalImage(Sprite::createPlaceholder("wide", Size(60, 40)));
    menu->alignItemsHorizontallyWithPadding(5);
    // Widths 60 and 40 with a 5 gap span 105: the row runs from -52.5 to 52.5.
    EXPECT_FLOAT_EQ(a->getPositionX(), -52.5f + 30.0f);
    EXPECT_FLOAT_EQ(b->getPositionX(), -52.5f + 60.0f + 5.0f + 20.0f);
    EXPECT_FLOAT_EQ(a->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.0f);
}

TEST_F(MenuTest, OpacityAndColourCascadeIntoItemImages) {
    // The items cascade by default, but the menu's own cascading is switched on here so that its
    // opacity reaches them and, through them, their images.
    menu->setCascadeOpacityEnabled(true);
    menu->setOpacity(128);
    EXPECT_EQ(a->getDisplayedOpacity(), 128);
    EXPECT_EQ(a->getNormalImage()->getDisplayedOpacity(), 128);
    a->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(a->getNormalImage()->getDisplayedColor(), Color3B(255, 0, 0));
}

TEST_F(MenuTest, ToggleAdvancesBeforeCallingBack) {
    std::vector<unsigned> seen;
    // Declared before the creation call so that the callback can capture it by reference. The
    // pointer is set by the time the first tap runs the callback.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) {
            EXPECT_EQ(sender, toggle);
            seen.push_back(toggle->getSelectedIndex());
        },
        MenuItemSprite::create(Sprite::createPlaceholder("p", Size(20, 20)), nullptr),
        MenuItemSprite::create(Sprite::createPlaceholder("q", Size(20, 20)), nullptr),
        MenuItemSprite::create(Sprite::createPlaceholder("r", Size(20, 20)), nullptr));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSubItems().size(), 3u);
    toggle->setPosition(Vec2(0, 100));
    menu->addChild(toggle);
    // The toggle sits at (0, 100) in menu space, which is window (240, 260).
    tap(Vec2(240, 260));
    tap(Vec2(240, 260));
    toggle->activate(); // from code, like a tap
    // Each callback already sees the new index. Starting from 0, three activations give 1, 2 and
    // then 0, wrapping after the last sub-item.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0}));
    // Setting the index from code changes the shown sub-item without calling back, so seen keeps
    // its three entries.
    toggle->setSelectedIndex(2);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems()[2]);
    EXPECT_EQ(toggle->getSelectedItem()->getParent(), toggle);
    // The selected sub-item is a child of the toggle and the first one is not, so its parent is
    // null.
    EXPECT_EQ(toggle->getSubItems()[0]->getParent(), nullptr);
}

TEST_F(MenuTest, LabelItemZoomsWhileSelected) {
    auto* label = Label::create("Option", "Arial", 20);
    ASSERT_NE(label, nullptr);
    int calls = 0;
    auto* item = MenuItemLabel::create(label, [&](Ref*) { ++calls; });
    item->setPosition(Vec2(0, -100));
    menu->addChild(item);
    // Item position (0, -100) plus the menu's origin (240, 160).
    const Vec2 at(240, 60);
    injector->touchBegan(0, at);
    frames(10);
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    injector->touchEnded(0, at);
    // The callback runs as the touch ends, before the scale has animated back to 1.0.
    EXPECT_EQ(calls, 1);
    frames(10);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
}

} // namespace
} // namespace uitest
