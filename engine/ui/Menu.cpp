// Menu: item layout helpers and the touch routing to items.
#include "ui/Menu.h"

#include <algorithm>

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "ui/UiLog.h"

namespace engine {

// Fills a window-sized layer with items, lines them up in a row or column, and follows one touch
// at a time across them. A touch that begins on an item sets _tracking and _selectedItem; moves
// run itemForTouch again and shift the selection, which becomes null between items; the end clears
// both and activates whatever was still selected. _selectedItem is not retained, so removeChild
// and onExit clear it.
Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    if (m->initWithArray(items)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    _enabled = true;
    const Size win = Director::getInstance()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(win);
    // The menu's origin lies in the middle of the window, so items placed around (0, 0) are
    // centred there. A window of 480 by 320 gives (240, 160).
    setPosition(Vec2(win.width / 2, win.height / 2));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    int z = 0;
    for (MenuItem* item : items) {
        if (item) addChild(item, z++);
    }
    _swallowsTouches = true;
    // Calls Layer directly, because the menu's own setTouchEnabled does nothing.
    Layer::setTouchEnabled(true);
    return true;
}

Menu::~Menu() = default;

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starts one padding short, as the loop adds one per child. Widths 100 and 60 with padding 5
    // give 165, so x starts at -82.5 and the centres land at -32.5 and 52.5.
    float width = -padding;
    for (Node* child : getChildren())
        width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2.0f, 0));
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : getChildren())
        height += child->getContentSize().height * child->getScaleY() + padding;
    // Starts at the top and works down, so the first child is the highest.
    float y = height / 2.0f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2.0f));
        y -= h + padding;
    }
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 world = touch->getLocation();
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // A skipped item does not block the touch: an enabled one beneath it can still be hit.
        if (!item || !item->rawVisible() || !item->isEnabled()) continue;
        const Vec2 local = item->getWorldToNodeTransform().apply(world);
        const Size& s = item->rawContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_tracking || !_running || !_enabled || !isVisibleWithAncestors()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    _tracking = true;
    _selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking) return;
    MenuItem* item = itemForTouch(touch);
    // Staying on one item must not call selected again, which would restart a label's zoom.
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = item;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (!_tracking) return;
    _tracking = false;
    // The callback may drop the last reference to the menu or the item, so both are held until
    // activate returns. The tracking state is cleared beforehand, so a callback that takes the
    // menu off the tree finds nothing left to unselect in onExit.
    RefPtr<Menu> keep(this);
    if (MenuItem* item = _selectedItem) {
        RefPtr<MenuItem> keepItem(item);
        _selectedItem = nullptr;
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!_tracking) return;
    _tracking = false;
    if (MenuItem* item = _selectedItem) {
        _selectedItem = nullptr;
        item->unselected();
    }
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Only the selection is dropped; _tracking stays set, so the touch can still slide onto
    // another item.
    if (child && child == _selectedItem) _selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Leaving the tree in mid-touch unselects the item without activating it.
    if (_tracking) {
        if (_selectedItem) _selectedItem->unselected();
        _selectedItem = nullptr;
        _tracking = false;
    }
    Layer::onExit();
}

} // namespace engine
