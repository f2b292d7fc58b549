// PlayerSKill: charging, the ready jitter, the count-down mode and the tap.
#include "battle/hud/PlayerSKill.h"

#include <algorithm>

#include "foundation/CommonUtiles.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace {
// Runs the skill button from its scheduled update: _curTime grows towards _coolDown,
// updateTimerSet draws the ratio, and reaching the end enables the button. While enabled, it
// either jitters around _home or, in reverse mode, stays still. A tap does not restart the charge
// here; intoCooling does that when it is called.
engine::Sprite* frameSprite(const char* frame) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    return s ? s : engine::Sprite::createPlaceholder(frame);
}
} // namespace

PlayerSKill* PlayerSKill::create() {
    return engine::createAndInit<PlayerSKill>();
}

PlayerSKill::~PlayerSKill() {
    ENGINE_SAFE_RELEASE(_normalImage);
    ENGINE_SAFE_RELEASE(_disabledImage);
}

bool PlayerSKill::init() {
    if (!Node::init()) return false;
    _inPause = false;
    _reverseMode = false;
    _coolDown = 1000;
    _curTime = 0;
    _normalImage = frameSprite("godSkillButton.png");
    // Both pictures are retained because setNormalImage swaps them, and the one not shown has no
    // parent to keep it alive.
    _normalImage->retain();
    _disabledImage = frameSprite("godSkillButton_s.png");
    _disabledImage->retain();
    _button = engine::MenuItemSprite::create(_normalImage, frameSprite("godSkillButton_s.png"),
                                             frameSprite("godSkillButton_s.png"),
                                             [this](engine::Ref* sender) { btnPressed(sender); });
    if (!_button) return false;
    setContentSize(_button->getContentSize());
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    _button->setPosition(centre);
    engine::Menu* menu = engine::Menu::create(_button);
    if (!menu) return false;
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu);
    _progress = engine::ProgressTimer::create(frameSprite("godTimeShow.png"));
    if (!_progress) return false;
    _progress->setType(engine::ProgressTimer::Type::RADIAL);
    _progress->setPosition(centre);
    addChild(_progress);
    _pointer = frameSprite("godTimeSet.png");
    _pointer->setFlippedX(true);
    _pointer->setPosition(centre);
    addChild(_pointer);
    // Draws the empty state; the button's fill and pointer must exist by now, as they are used
    // unchecked.
    updateTimerSet();
    scheduleUpdate();
    return true;
}

void PlayerSKill::update(float dt) {
    // Leaving here stops the charge and the jitter alike.
    if (_inPause) return;
    if (!_enabled) {
        // Clamping makes the last step land exactly on the cool-down: at 29.99 of 30 s, a step of
        // 0.02 gives 30 and enables the button in the same frame.
        _curTime = std::min(_curTime + dt, _coolDown);
        updateTimerSet();
        if (_curTime >= _coolDown) setEnable(true);
    } else if (!_reverseMode) {
        const int a = static_cast<int>(CommonUtiles::myRand() % 10);
        const int b = static_cast<int>(CommonUtiles::myRand() % 10);
        // The offset is taken from _home, not from the current position, so the jitter cannot
        // drift. The base setPosition is called because the override would store each shaken point
        // as the new home.
        Node::setPosition(_home + engine::Vec2(static_cast<float>(5 - a), static_cast<float>(5 - b)));
    }
}

void PlayerSKill::updateTimerSet() {
    _pointer->setVisible(_curTime > 0 && _curTime < _coolDown);
    // A cool-down of zero or less counts as full, which avoids the division. At 2.5 of 10 s the
    // fill is 25 % and the pointer at 180 degrees; in reverse mode they are 75 % and 360.
    float f = _coolDown > 0 ? std::min(_curTime / _coolDown, 1.0f) : 1.0f;
    if (_reverseMode) f = std::max(1.0f - f, 0.0f);
    _progress->setPercentage(f * 100.0f);
    _pointer->setRotation(f * 360.0f + 90.0f);
}

void PlayerSKill::setEnable(bool enable) {
    _enabled = enable;
    setEnableStatu(enable);
}

void PlayerSKill::setEnableStatu(bool enable) {
    // Only the picture changes, so a greyed button still receives taps and btnPressed can answer
    // them with the wobble.
    _button->setNormalImage(enable ? _normalImage : _disabledImage);
}

void PlayerSKill::btnPressed(engine::Ref*) {
    if (!_inPause && _enabled && _callback)
        _callback(this);
    else
        CommonUtiles::runRejectEffect(this, nullptr);
}

void PlayerSKill::intoCooling() {
    // The time has to go back to 0 along with the disabling; at a full _curTime the next unpaused
    // update would enable the button again.
    _curTime = 0;
    setEnable(false);
    _pointer->setVisible(false);
    // The jitter may have left the button off its home point.
    Node::setPosition(_home);
}

void PlayerSKill::resetWithReverseMode(bool reverse) {
    setReverseMode(reverse);
    _curTime = 0;
}

void PlayerSKill::setPosition(const engine::Vec2& position) {
    Node::setPosition(position);
    _home = position;
}
