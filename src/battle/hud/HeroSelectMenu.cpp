// HeroSelectMenu: portraits, layout, selection ring and touches.
#include "battle/hud/HeroSelectMenu.h"

#include <algorithm>

#include "actions/Actions.h"
#include "battle/hud/HeroItem.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "render/Animation.h"
#include "render/Sprite.h"

// Builds the column of hero portraits and turns taps on it into a change of command.
// updateWithHeros throws away the old portraits, makes new ones, stacks them and puts the ring on
// the first. A touch then passes through two steps that share _touchedItem: ccTouchBegan notes the
// portrait under the finger, and ccTouchEnded acts only if the finger lifts over that same
// portrait. The ring has to exist before the first updateWithHeros, because that call already
// positions it.
HeroSelectMenu* HeroSelectMenu::createWithHeros(const std::vector<int>& types) {
    return engine::finishCreateWith(new HeroSelectMenu(),
                                    [&types](HeroSelectMenu* m) { return m->initWithHeros(types); });
}

HeroSelectMenu::~HeroSelectMenu() {
    // The list holds a reference of its own on each portrait besides the parent's, so it has to be
    // given back here.
    for (HeroItem* item : _items)
        item->release();
}

bool HeroSelectMenu::initWithHeros(const std::vector<int>& types) {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _enabled = true;
    _ring = engine::Sprite::createWithSpriteFrameName("headRound0.png");
    // An empty sprite stands in for a missing frame, so _ring can be used later without a null
    // check.
    if (!_ring) _ring = engine::Sprite::create();
    if (engine::Animation* turn = FrameAnimationHelper::animation("headRound", 12, 0.08f))
        _ring->runAction(engine::RepeatForever::create(engine::Animate::create(turn)));
    // Order 1 draws the ring over the portraits, which are added at the default order.
    addChild(_ring, 1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return ccTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { ccTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { ccTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    updateWithHeros(types);
    return true;
}

void HeroSelectMenu::updateWithHeros(const std::vector<int>& types) {
    // The parent's reference goes first; the list's own reference keeps the portrait alive until
    // release.
    for (HeroItem* item : _items) {
        item->removeFromParent();
        item->release();
    }
    _items.clear();
    // Both pointers refer to portraits just released, so they are cleared before new ones are
    // made.
    _selectedItem = _touchedItem = nullptr;
    for (int type : types) {
        HeroItem* item = HeroItem::createWithTag(type);
        // A portrait that cannot be made is skipped, so positions in _items may not match those in
        // types.
        if (!item) continue;
        addChild(item);
        item->retain();
        _items.push_back(item);
        if (type == -1) item->setStatuEnable(false);
    }
    // The first portrait is selected even if it is an empty slot, and the callback is not told.
    if (!_items.empty()) _selectedItem = _items.front();
    relayout();
    updateSelectEffect();
}

void HeroSelectMenu::relayout() {
    float width = 0, height = 0;
    for (HeroItem* item : _items) {
        width = std::max(width, item->getContentSize().width);
        // Spacing is added after the last portrait too. Three portraits 100 high give 345, with y
        // at 295, 180 and 65, which leaves 15 px free at the bottom.
        height += item->getContentSize().height + kSpacing;
    }
    setContentSize(engine::Size(width, height));
    float y = 0, previousHeight = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const float h = _items[i]->getContentSize().height;
        y = i == 0 ? height - h / 2 : y - previousHeight / 2 - h / 2 - kSpacing;
        _items[i]->setPosition(width / 2, y);
        previousHeight = h;
    }
}

void HeroSelectMenu::setInCool(bool cool) {
    for (HeroItem* item : _items)
        item->setInCool(cool);
}

void HeroSelectMenu::updateSelectEffect() {
    // Ring and portraits share this node as parent, so the position can be copied as it is. It
    // must run after relayout has placed the portraits.
    if (_selectedItem) _ring->setPosition(_selectedItem->getPosition());
}

HeroItem* HeroSelectMenu::getItemWithLocal(const engine::Vec2& point) const {
    for (HeroItem* item : _items)
        if (item->getBoundingBox().containsPoint(point)) return item;
    return nullptr;
}

bool HeroSelectMenu::ccTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!_enabled || _inPause) return false;
    _touchedItem = getItemWithLocal(convertTouchToNodeSpace(touch));
    // Returning false declines the touch, so no ccTouchEnded follows for empty space or the
    // portrait already selected.
    return _touchedItem && _touchedItem != _selectedItem;
}

void HeroSelectMenu::ccTouchMoved(engine::Touch*, engine::Event*) {}

void HeroSelectMenu::ccTouchEnded(engine::Touch* touch, engine::Event*) {
    HeroItem* item = getItemWithLocal(convertTouchToNodeSpace(touch));
    if (!item || item != _touchedItem || !item->isEnable() || !_callback || item->getType() == -1) return;
    // The callback runs before the cooling and the new selection, so getSelectedItem still gives
    // the previous hero during it.
    _callback(item->getType());
    setInCool(true);
    _selectedItem = item;
    updateSelectEffect();
}
