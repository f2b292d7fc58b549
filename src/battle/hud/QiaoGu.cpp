// QiaoGu: the drum button, the rising beat count and the end.
#include "battle/hud/QiaoGu.h"

#include <string>

#include "actions/Actions.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace {
// Makes a tappable drum that keeps its own beat count. Each tap runs touch, which raises the
// count, launches a number that removes itself, and then reports to the target. end reports once
// more before it resets the count and detaches the drum, so the target can still read the total.
engine::Sprite* frameSprite(const char* frame) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    return s ? s : engine::Sprite::createPlaceholder(frame, engine::Size(200, 200));
}
} // namespace

QiaoGu* QiaoGu::create() {
    return engine::createAndInit<QiaoGu>();
}

bool QiaoGu::init() {
    if (!Node::init()) return false;
    _target = nullptr;
    _beats = 0;
    _button = engine::MenuItemSprite::create(frameSprite("godArmsFace.png"), frameSprite("godArmsFace_s.png"),
                                             [this](engine::Ref* sender) { touch(sender); });
    if (!_button) return false;
    engine::Menu* menu = engine::Menu::create(_button);
    if (!menu) return false;
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu);
    setContentSize(_button->getContentSize());
    // Makes setPosition place the anchor point, here 62 % of the way up the drum, rather than the
    // lower left corner.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.62f));
    _button->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    return true;
}

void QiaoGu::touch(engine::Ref*) {
    ++_beats;
    // Every beat gets its own label, so quick taps can show several numbers at once. If the label
    // cannot be made, the beat still counts and is reported.
    if (engine::LabelAtlas* count =
            engine::LabelAtlas::create(std::to_string(_beats), "image/godNumber.png", 99, 100, '0')) {
        count->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        count->setPosition(getAnchorPointInPoints() + engine::Vec2(0, 10));
        addChild(count, 1);
        // The number springs up 210 px in 0.1 s, fades for 0.3 s and then removes itself, so no
        // list of labels is needed.
        count->runAction(engine::Sequence::create(
            engine::EaseElasticOut::create(engine::MoveBy::create(0.1f, engine::Vec2(0, 210)), 0.15f),
            engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    }
    if (_target) _target(this, kEventBeat);
}

void QiaoGu::end() {
    // Holds the drum until this method returns: the target or removeFromParent may drop the last
    // other reference while members are still in use.
    engine::RefPtr<QiaoGu> keep(this);
    if (_target) _target(this, kEventEnd);
    _beats = 0;
    removeFromParent();
}

engine::Animate* QiaoGu::fingerAnimate() {
    engine::Animation* animation = FrameAnimationHelper::animation("finger", 2, 0.8f);
    // Null when the animation is unavailable, so callers must check before running it.
    return animation ? engine::Animate::create(animation) : nullptr;
}
