// HeroHouseLayer: the picker's items, sell button, layout, closing and the tutorial's choice.
#include "battle/menus/HeroHouseLayer.h"

#include <algorithm>

#include "battle/GameLayer.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/menus/HeroHouse.h"
#include "battle/menus/TowerShowItem.h"
#include "foundation/Config.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerCustom.h"
#include "render/Label.h"
#include "ui/UIButton.h"

namespace {
// Custom event that closes the picker; it is listened for from onEnter() to onExit().
const char* kGameOverNotification = "gameOverNotification";
using TouchType = engine::ui::Widget::TouchEventType;
} // namespace

HeroHouseLayer* HeroHouseLayer::createWithHeroHouse(HeroHouse* house) {
    return engine::finishCreateWith(new HeroHouseLayer(),
                                    [house](HeroHouseLayer* l) { return l->initWithHeroHouse(house); });
}

bool HeroHouseLayer::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, 125))) return false;
    // A layer ignores its anchor point by default. The house places the picker at the middle of
    // the battle layer, so the anchor has to count for it to be centred there.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool HeroHouseLayer::initWithHeroHouse(HeroHouse* house) {
    if (!init() || !house) return false;
    _house = house;
    _container = engine::Node::create();
    _container->setName(kContainerName);
    _container->setScale(Config::ratio());
    _container->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(_container);

    _sellButton = engine::ui::Button::create("hud_sell_btn.png", "", "", engine::ui::TextureResType::PLIST);
    if (!_sellButton) return false;
    engine::Label* zero = engine::Label::createWithSystemFont("0", "Helvetica", 24);
    zero->setColor(engine::Color3B(255, 239, 220));
    zero->setPosition(0.736f * _sellButton->getContentSize().width,
                      0.179f * _sellButton->getContentSize().height);
    _sellButton->addChild(zero, 1);
    _sellButton->addTouchEventListener([this](engine::Ref*, TouchType type) {
        if (type == TouchType::BEGAN) Config::playBtnSound();
        if (type != TouchType::ENDED || !_house) return;
        // close() takes the picker off its parent while this callback is still running; the
        // reference keeps it alive until the end.
        engine::RefPtr<HeroHouseLayer> keep(this);
        engine::RefPtr<HeroHouse> house(_house);
        // sell() takes the house out of the battle's list and its place but not off the map, which
        // is why removeFromParent() follows.
        house->sell();
        house->removeFromParent();
        // Cleared before close(), so that onExit() doesn't call showRange() on a house that has
        // been sold.
        _house = nullptr;
        close();
    });

    GameLayer* battle = GameLayer::currentLayer();
    // A house that already has its hero gets no hero items, just the sell button.
    if (!house->getIsBuild() && battle) {
        std::vector<int> types = battle->getDefenseHeroTypes();
        // -1 marks an empty slot: two heroes 4 and 7 become 4, 7, -1. A list of three or more
        // stays as it is.
        while (types.size() < 3)
            types.push_back(-1);
        for (int type : types) {
            TowerShowItem* item = TowerShowItem::csCreate();
            if (!item) continue;
            item->loadWithHeroId(type);
            _container->addChild(item);
            _items.push_back(item);
            // A type that the battle already finds among its heroes is disabled but still gets its
            // callback below; an empty slot gets none, as it has no type to add.
            if (type == -1 || battle->getDefenseHeroById(type)) {
                item->setIsEnable(false);
                if (type == -1) continue;
            }
            item->addCallback([this, type](engine::Ref*, TouchType event) {
                if (event == TouchType::BEGAN) Config::playBtnSound();
                if (event != TouchType::ENDED || !_house) return;
                engine::RefPtr<HeroHouseLayer> keep(this);
                _house->addHero(type);
                close();
            });
        }
    }
    // Added after the items, because the layout follows the order of the children and the button
    // belongs at the right end. The layout is done last, when the children it measures are all
    // there.
    _container->addChild(_sellButton);
    updateLayout();
    return true;
}

void HeroHouseLayer::updateLayout() {
    float width = 0, height = 0;
    // The first pass adds the widths and finds the greatest height, and the second places the
    // children. Widths of 100, 100 and 90 give a container 290 wide with children at 0, 100 and
    // 200, each centred vertically.
    for (engine::Node* child : _container->getChildren()) {
        width += child->getContentSize().width;
        height = std::max(height, child->getContentSize().height);
    }
    _container->setContentSize(engine::Size(width, height));
    float x = 0;
    for (engine::Node* child : _container->getChildren()) {
        child->ignoreAnchorPointForPosition(false);
        child->setAnchorPoint(engine::Vec2(0, 0.5f));
        child->setPosition(x, height / 2);
        x += child->getContentSize().width;
    }
    // The width stays that of the layer. The band is one and a half times the scaled row: a row
    // 100 high at ratio 1 gives 150.
    setContentSize(engine::Size(getContentSize().width, height * 1.5f * Config::ratio()));
    _container->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void HeroHouseLayer::onEnter() {
    LayerColor::onEnter();
    // The pointer shows that the listener is registered. onExit() clears it, so that a picker
    // which enters again registers once more.
    if (!_gameOverListener)
        _gameOverListener = getEventDispatcher()->addCustomEventListener(
            kGameOverNotification, [this](engine::EventCustom*) { gameOver(nullptr); });
}

void HeroHouseLayer::onExit() {
    if (_gameOverListener) {
        getEventDispatcher()->removeEventListener(_gameOverListener);
        _gameOverListener = nullptr;
    }
    // The touch that opened the picker may have left the house's range ring on, and this turns it
    // off.
    if (_house) _house->showRange(false);
    LayerColor::onExit();
}

void HeroHouseLayer::gameOver(engine::Ref*) {
    close();
}

void HeroHouseLayer::close() {
    removeFromParent();
}

bool HeroHouseLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // Claiming every touch, together with the swallowing set in init(), keeps it from the layers
    // below and brings onTouchEnded().
    return true;
}

void HeroHouseLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    close();
}

void HeroHouseLayer::tutorialCallHero() {
    GameLayer* battle = GameLayer::currentLayer();
    auto* tutorial = battle ? dynamic_cast<GameTutorialLayer*>(battle->getTutorialLayer()) : nullptr;
    // The items are missing when the house already has a hero, and then there is nothing to point
    // at.
    if (!tutorial || _items.empty()) return;
    tutorial->clear();
    TowerShowItem* first = _items.front();
    const int type = first->getHeroType();
    tutorial->setCallback([this, type](engine::Ref*, TouchType event) {
        if (event != TouchType::ENDED || !_house) return;
        // Both are held because close() removes the picker and the house isn't retained by it. The
        // hero is added first, since the next step teaches how to command it.
        engine::RefPtr<HeroHouseLayer> keep(this);
        engine::RefPtr<HeroHouse> house(_house);
        house->addHero(type);
        house->tutorialCommandHero();
        close();
    });
    // The focus is the middle of the first item, given in world space because the tutorial is a
    // different layer.
    const engine::Size s = first->getContentSize();
    tutorial->showAtFocusPt(first->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)), true);
}
