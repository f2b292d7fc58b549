// HeroItem: the portrait, its head from the hero interface table and its cooling mask.
#include "battle/hud/HeroItem.h"

#include "actions/Actions.h"
#include "battle/hud/HeroUIInfo.h"
#include "foundation/CommonUtiles.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"

namespace {
// An empty or unknown frame name gives an empty sprite, so the callers below need no null test.
engine::Sprite* frameSprite(const std::string& frame) {
    engine::Sprite* s = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    return s ? s : engine::Sprite::create();
}
} // namespace

HeroItem* HeroItem::createWithTag(int type) {
    return engine::finishCreateWith(new HeroItem(),
                                    [type](HeroItem* item) { return item->initWithTag(type); });
}

bool HeroItem::initWithTag(int type) {
    if (!Node::init()) return false;
    _coolTime = kCoolTime;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Sprite* bg = frameSprite("headBg.png");
    // The item takes its size from the background; the centre used for every child is computed
    // from it, so this must come first.
    setContentSize(bg->getContentSize());
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    bg->setPosition(centre);
    addChild(bg);
    // Type -1 means no hero: the head sprite is still created, empty, so that updateWithTag() can
    // give it a frame later.
    _head = frameSprite(type == -1 ? std::string() : HeroUIInfo::value(type, "head"));
    _head->setPosition(centre);
    addChild(_head);
    _mask = engine::ProgressTimer::create(frameSprite("skillMask.png"));
    if (!_mask) return false;
    _mask->setType(engine::ProgressTimer::Type::RADIAL);
    _mask->setReverseDirection(true);
    _mask->setPercentage(0);
    _mask->setPosition(centre);
    addChild(_mask, 1);
    _type = type;
    return true;
}

// Type -1, or a type without a head frame, leaves the shown picture as it is, but the type is
// recorded all the same.
void HeroItem::updateWithTag(int type) {
    if (type == _type) return;
    if (type != -1) {
        const std::string frame = HeroUIInfo::value(type, "head");
        if (!frame.empty()) _head->setSpriteFrame(frame);
    }
    _type = type;
}

// The mask's percentage is the share of the cool-down still left: 25 with a cool time of 8 gives 2
// seconds.
float HeroItem::getCoolTime() const {
    return _mask->getPercentage() / 100.0f * _coolTime;
}

// Pausing the mask holds the action that drains it, so the remaining time stands still.
void HeroItem::setInPause(bool pause) {
    if (pause)
        _mask->pause();
    else
        _mask->resume();
}

void HeroItem::setInCool(bool cool) {
    // Stops a drain already running, which would otherwise go on changing the percentage set
    // below.
    _mask->stopAllActions();
    if (!cool) {
        _mask->setPercentage(0);
        return;
    }
    _mask->setPercentage(100);
    _mask->setVisible(true);
    _mask->runAction(engine::ProgressFromTo::create(_coolTime, 100, 0));
}

void HeroItem::setStatuEnable(bool enable) {
    if (enable)
        CommonUtiles::convertToNormalR(this);
    else
        CommonUtiles::convertToGreyR(this);
}

// Depends on the cooling mask alone, not on the grey look set by setStatuEnable().
bool HeroItem::isEnable() const {
    return _mask->getPercentage() == 0;
}
