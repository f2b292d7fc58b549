// TowerShowItem: binding the layout, the three kinds of item and their states.
#include "battle/menus/TowerShowItem.h"

#include "base/Dictionary.h"
#include "base/String.h"
#include "base/StringForms.h"
#include "battle/GameLayer.h"
#include "battle/hud/HeroUIInfo.h"
#include "battle/menus/TowerShowItemReader.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/ui/CSBLoader.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {
// Fills a menu item and keeps its look in step with three flags: enabled, unlocked and active.
// csCreate loads the layout, whose reader calls create and so init; construct then binds the named
// children, and one of the load methods gives the item its content. Each child is tested for null
// before use, so a layout lacking one still works. The flag setters all end in updateShowState,
// which greys the icon unless all three flags hold.
const engine::Vec2 kHeroIconAt(82, 50);

// Gives an empty string when the entry is missing or is not a string, since the cast then yields
// null.
std::string plistText(const char* kind, const char* key) {
    auto* value = dynamic_cast<engine::String*>(
        Config::valueForKey(TowerShowItem::kPlist, "tower", kind, key, nullptr));
    return value ? value->getCString() : "";
}
} // namespace

TowerShowItem* TowerShowItem::create() {
    return engine::createAndInit<TowerShowItem>();
}

// The reader makes the custom nodes of the layout, so the root should come back as a
// TowerShowItem; a failed load or a root of another class ends as null through the cast.
TowerShowItem* TowerShowItem::csCreate() {
    engine::Node* node = CSBLoader::loadCSBWithReader(kLayout, "TowerShowItemReader",
                                                      &TowerShowItemReader::getInstance, nullptr);
    return dynamic_cast<TowerShowItem*>(node);
}

bool TowerShowItem::init() {
    if (!Node::init()) return false;
    // The fields are set directly, not through the setters, because the children are bound only
    // later, in construct.
    _enabled = _unlocked = _active = true;
    _shownNormal = true;
    _towerKind = _heroType = -1;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A touch the item claims goes no further, so it does not reach the menu layer behind, where
    // the end of a touch closes the menu. A disabled item lets the touch through.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onItemTouchBegan(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool TowerShowItem::onItemTouchBegan(engine::Touch* touch) {
    if (!_enabled || !getParent()) return false;
    // The bounding box is in the parent's coordinates, so the touch has to be converted to the
    // parent's space, not the item's own.
    return getBoundingBox().containsPoint(getParent()->convertTouchToNodeSpace(touch));
}

void TowerShowItem::construct() {
    setAnchorPoint(engine::Vec2::ZERO);
    _icon = dynamic_cast<engine::Sprite*>(findChildByNameRecursive("flag"));
    _lock = dynamic_cast<engine::Sprite*>(findChildByNameRecursive("spt_lock"));
    _flyMark = dynamic_cast<engine::Sprite*>(findChildByNameRecursive("spt_attack_fly"));
    _button = dynamic_cast<engine::ui::Button*>(findChildByNameRecursive("btn"));
    _label = dynamic_cast<engine::ui::Text*>(findChildByNameRecursive("label"));
    if (_lock) _lock->setVisible(false);
    if (_flyMark) _flyMark->setVisible(false);
    // The lambda reads _callback when the touch comes, so addCallback may be called or repeated
    // after this binding.
    if (_button)
        _button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (_callback) _callback(sender, type);
        });
}

void TowerShowItem::loadWithTowerId(int kind) {
    engine::Dictionary* info = GameData::shareData()->getTowerInfoByTag(kind);
    // An unknown kind gets cost 0.
    const int cost = info ? info->valueForKey("cost")->intValue() : 0;
    const std::string key = std::to_string(kind);
    if (_icon) {
        const std::string frame = plistText(key.c_str(), "framename");
        if (!frame.empty()) _icon->setSpriteFrame(frame);
        _icon->setAnchorPoint(engine::PointFromString(plistText(key.c_str(), "anchorpoint")));
    }
    if (_label) _label->setString(CommonUtiles::formatString("%d", cost));
    GameLayer* battle = GameLayer::currentLayer();
    // Gold equal to the cost is enough: at cost 100, 99 disables the item and 100 enables it.
    // Without a battle it is disabled.
    setIsEnable(battle && battle->getGold() >= cost);
    setIsUnlock(true);
    setIsActive(true);
    setCost(cost);
    // TowerShowLayer finds its items by this number, not by their position in its array.
    _towerKind = kind;
    setIsHeroHouse(false);
    showAttackFlyFlag(kind == 0 || kind == 1 || kind == 2 || kind == 6 || kind == 7);
}

void TowerShowItem::loadHeroHouse() {
    if (_icon) {
        _icon->setSpriteFrame("hud_hero_house.png");
        _icon->setAnchorPoint(engine::Vec2(0.5f, 0.38f));
    }
    if (_label) _label->setString(Config::localString("yingxiongci_short"));
    // The cool-down timer is added at order 0, so at order 1 the box and the button are drawn over
    // it.
    if (engine::Node* box = findChildByNameRecursive("sprite_box")) box->setLocalZOrder(1);
    if (_button) _button->setLocalZOrder(1);
    GameLayer* battle = GameLayer::currentLayer();
    // The ratio runs from 0 just after a house is built to 1 when the next is ready: half the
    // cool-down gives 0.5, shown as 50 percent and still disabled.
    const float ratio = battle ? battle->getHeroHouseCurTime() / battle->getHeroHouseCD() : 0.0f;
    setPercentage(ratio * 100.0f);
    setIsEnable(ratio >= 1.0f);
    setIsActive(true);
    setIsHeroHouse(true);
    setIsUnlock(true);
}

void TowerShowItem::loadWithHeroId(int type) {
    _heroType = type;
    // An empty slot swaps the icon for a blank sprite. The draw order is read before the old icon
    // is removed, as removal may free it, and _icon is then moved to the new node so that it never
    // points to the old one.
    if (type == -1) {
        engine::Sprite* empty = engine::Sprite::create();
        empty->setPosition(kHeroIconAt);
        if (_icon) {
            empty->setLocalZOrder(_icon->getLocalZOrder());
            _icon->removeFromParent();
        }
        addChild(empty);
        _icon = empty;
        if (_label) _label->setString("");
        return;
    }
    const std::string key = std::to_string(type);
    const Json::Value& entry =
        Config::jsonForKey("ui_config/HeroAnimationInfo.json", key.c_str(), "animation", nullptr);
    // The isObject test comes first because a JSON value can be indexed by name only if it is an
    // object or null.
    const std::string prefix =
        entry.isObject() && entry["prefix"].isString() ? entry["prefix"].asString() : "";
    const std::string anchor =
        entry.isObject() && entry["anchorpoint"].isString() ? entry["anchorpoint"].asString() : "";
    if (_icon) {
        _icon->setSpriteFrame(CommonUtiles::formatString("%s-di-0.png", prefix.c_str()));
        _icon->setAnchorPoint(engine::PointFromString(anchor));
        _icon->setPosition(kHeroIconAt);
    }
    if (_label) _label->setString(Config::localString(HeroUIInfo::value(type, "name")));
}

void TowerShowItem::setPercentage(float percent) {
    if (!_progress) {
        // A missing frame falls back to a blank sprite, so the timer still gets a sprite to draw.
        engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName("godTimeShow.png");
        _progress = engine::ProgressTimer::create(fill ? fill : engine::Sprite::create());
        if (!_progress) return;
        _progress->setType(engine::ProgressTimer::Type::RADIAL);
        _progress->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(_progress);
    }
    _progress->setPercentage(percent);
}

void TowerShowItem::showAttackFlyFlag(bool show) {
    if (_flyMark) _flyMark->setVisible(show);
}

void TowerShowItem::setIsEnable(bool enable) {
    // The button's state is set only here; setIsUnlock and setIsActive change their flag and the
    // icon. Code that changes several flags should therefore call setIsEnable last.
    if (_button) _button->setEnabled(enable && _unlocked && _active);
    _enabled = enable;
    updateShowState();
}

void TowerShowItem::setIsUnlock(bool unlock) {
    if (_lock) _lock->setVisible(!unlock);
    _unlocked = unlock;
    updateShowState();
}

void TowerShowItem::setIsActive(bool active) {
    _active = active;
    updateShowState();
}

void TowerShowItem::updateShowState() {
    showNormalState(_active && _enabled && _unlocked);
}

void TowerShowItem::showNormalState(bool normal) {
    // The per-frame refresh can ask for the same state again and again, so the icon is converted
    // only on a change. _shownNormal starts as true, matching an icon not yet converted.
    if (normal == _shownNormal) return;
    _shownNormal = normal;
    if (!_icon) return;
    if (normal)
        CommonUtiles::convertToNormal(_icon);
    else
        CommonUtiles::convertToGrey(_icon);
}
