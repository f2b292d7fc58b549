// extension::ControlSlider: value, layout of thumb and progress, and touch tracking.
#include "ui/ControlSlider.h"

#include <algorithm>

#include "input/Touch.h"
#include "ui/UiLog.h"

namespace engine {
namespace extension {

// Turns touches on a track into a value, and the value into sprite positions. A touch point passes
// through locationFromTouch and valueForLocation into setValue, which clamps it, calls needsLayout
// to place the thumb and crop the progress sprite, and then sends the value-changed event. The
// minimum and maximum setters end in setValue too, so they also lay out and send. _isPushed marks
// a touch being followed; moves and ends do nothing without it.
ControlSlider* ControlSlider::create(const std::string& bgFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
    return create(Sprite::create(bgFile), Sprite::create(progressFile), Sprite::create(thumbFile));
}

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    auto* s = new ControlSlider();
    if (s->initWithSprites(backgroundSprite, progressSprite, thumbSprite)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool ControlSlider::initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    if (!Control::init()) return false;
    if (!backgroundSprite || !progressSprite || !thumbSprite) {
        uiWarn("ControlSlider: track, progress and thumb are required");
        return false;
    }
    _backgroundSprite = backgroundSprite;
    _progressSprite = progressSprite;
    _thumbSprite = thumbSprite;
    // Saved before the first setValue below, which crops the progress sprite to zero width. Later
    // layouts scale from this full rect, not from the cropped one.
    _progressFullRect = progressSprite->getTextureRect();
    const Size bg = backgroundSprite->getContentSize();
    const Size thumb = thumbSprite->getContentSize();
    // The taller of track and thumb sets the height: a track of 20 and a thumb of 36 give 36, and
    // both are centred at 18.
    setContentSize(Size(bg.width, std::max(bg.height, thumb.height)));
    const float midY = getContentSize().height / 2;
    _backgroundSprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _backgroundSprite->setPosition(Vec2(bg.width / 2, midY));
    addChild(_backgroundSprite);
    // The left edge is the anchor, so cropping the width shortens the sprite from the right only.
    _progressSprite->setAnchorPoint(Vec2(0.0f, 0.5f));
    _progressSprite->setPosition(Vec2(0, midY));
    addChild(_progressSprite);
    _thumbSprite->setPosition(Vec2(0, midY));
    addChild(_thumbSprite);
    _minimumValue = 0.0f;
    _maximumValue = 1.0f;
    setValue(_minimumValue);
    return true;
}

void ControlSlider::setValue(float value) {
    // std::clamp needs its lower bound not above its upper one; the inner max guarantees that.
    _value = std::clamp(value, _minimumValue, std::max(_minimumValue, _maximumValue));
    needsLayout();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSlider::setMinimumValue(float value) {
    _minimumValue = value;
    // The bounds push each other instead of crossing: with 0 to 1, a minimum of 3 gives 3 to 3 and
    // the value becomes 3.
    if (_maximumValue < _minimumValue) _maximumValue = _minimumValue;
    setValue(_value);
}

void ControlSlider::setMaximumValue(float value) {
    _maximumValue = value;
    if (_minimumValue > _maximumValue) _minimumValue = _maximumValue;
    setValue(_value);
}

void ControlSlider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

void ControlSlider::needsLayout() {
    // initWithSprites assigns the thumb last, so once it is set the other two sprites are set as
    // well.
    if (!_thumbSprite) return;
    const float range = _maximumValue - _minimumValue;
    // An empty range counts as 0 instead of dividing by zero. For 10 to 30 and a value of 15 this
    // is 0.25: on a track 200 wide the thumb goes to 50 and a quarter of the progress picture
    // shows.
    const float percent = range > 0 ? (_value - _minimumValue) / range : 0.0f;
    const float width = _backgroundSprite->getContentSize().width;
    const Vec2 thumbPos(percent * width, _thumbSprite->getPosition().y);
    _thumbSprite->setPosition(thumbPos);
    Rect r = _progressFullRect;
    r.size.width = _progressFullRect.size.width * percent;
    _progressSprite->setTextureRect(r, _progressSprite->isTextureRectRotated(), r.size);
}

bool ControlSlider::isTouchInside(Touch* touch) const {
    // The thumb may stick out of the track: either counts.
    const Vec2 local = getWorldToNodeTransform().apply(touch->getLocation());
    Rect box(0, 0, _contentSize.width, _contentSize.height);
    if (box.containsPoint(local)) return true;
    return _thumbSprite && _thumbSprite->getBoundingBox().containsPoint(local);
}

Vec2 ControlSlider::locationFromTouch(Touch* touch) const {
    Vec2 local = getWorldToNodeTransform().apply(touch->getLocation());
    // A drag past either end of the track holds the value at that end.
    local.x = std::clamp(local.x, 0.0f, _backgroundSprite->getContentSize().width);
    return local;
}

// The inverse of needsLayout: x 50 on a track 200 wide with a range of 10 to 30 gives 15.
float ControlSlider::valueForLocation(const Vec2& local) const {
    const float width = _backgroundSprite->getContentSize().width;
    const float percent = width > 0 ? local.x / width : 0.0f;
    return _minimumValue + percent * (_maximumValue - _minimumValue);
}

bool ControlSlider::onTouchBegan(Touch* touch, Event*) {
    // Must come before the check below, where a _isPushed left set would refuse every new touch.
    if (lostItsTouch()) {
        // The last touch ended off the running tree: finish it first.
        _isPushed = false;
        _thumbSprite->setColor(Color3B::WHITE);
        setSelected(false);
    }
    if (_isPushed || !_enabled || !_running || !isVisibleWithAncestors() || !isTouchInside(touch))
        return false;
    _isPushed = true;
    setSelected(true);
    _thumbSprite->setColor(Color3B(128, 128, 128));
    setValue(valueForLocation(locationFromTouch(touch)));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event*) {
    if (!_isPushed) return;
    setValue(valueForLocation(locationFromTouch(touch)));
}

void ControlSlider::onTouchEnded(Touch*, Event*) {
    if (!_isPushed) return;
    _isPushed = false;
    _thumbSprite->setColor(Color3B::WHITE);
    setSelected(false);
}

// A cancel ends tracking just like a release: the value reached by the drag stays.
void ControlSlider::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

} // namespace extension
} // namespace engine
