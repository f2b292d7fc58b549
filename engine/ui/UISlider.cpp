// ui::Slider: pictures, the percentage and the touch that moves the ball.
#include "ui/UISlider.h"

#include <algorithm>
#include <cmath>

#include "input/Touch.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "ui/UiLog.h"

namespace engine {
namespace ui {

namespace {
// The frame for a picture name of either kind, or null (logged when a name was given).
SpriteFrame* sliderFrame(const std::string& name, TextureResType type) {
    // An empty name means that no picture is wanted, so it returns null without a warning.
    if (name.empty()) return nullptr;
    SpriteFrame* frame = nullptr;
    if (type == TextureResType::PLIST) {
        frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    } else if (Texture2D* tex = TextureCache::getInstance()->addImage(name)) {
        // A plain image is wrapped in a frame covering the whole texture, so callers handle both
        // kinds in the same way.
        frame = SpriteFrame::createWithTexture(tex, Rect(Vec2::ZERO, tex->getContentSize()));
    }
    if (!frame) uiWarn("Slider: picture \"%s\" not found", name.c_str());
    return frame;
}
} // namespace

Slider* Slider::create() {
    auto* s = new Slider();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Slider* Slider::create(const std::string& bar, const std::string& ball, TextureResType type) {
    Slider* s = create();
    if (!s) return nullptr;
    // A picture that can't be found does not make creation fail. The progress picture is not part
    // of this call and stays hidden until loadProgressBarTexture succeeds.
    s->loadBarTexture(bar, type);
    s->loadSlidBallTextures(ball, "", "", type);
    return s;
}

Slider::~Slider() {
    // These are the references taken in loadSlidBallTextures.
    for (SpriteFrame*& f : _ballFrames)
        ENGINE_SAFE_RELEASE_NULL(f);
}

bool Slider::init() {
    if (!Widget::init()) return false;
    _bar = Sprite::create();
    _progress = Sprite::create();
    _ball = Sprite::create();
    if (!_bar || !_progress || !_ball) return false;
    // The z-orders put the progress above the bar and the ball above both, with all three behind
    // children added at 0 or higher.
    addChild(_bar, -3);
    addChild(_progress, -2);
    addChild(_ball, -1);
    // Anchoring at the left edge lets the progress picture grow to the right as layout widens it.
    _progress->setAnchorPoint(Vec2(0.0f, 0.5f));
    _progress->setVisible(false);
    _ball->setVisible(false);
    _ignoreSize = true;
    setTouchEnabled(true);
    updateContentSizeFromRenderer();
    return true;
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    if (SpriteFrame* frame = sliderFrame(name, type)) {
        _bar->setSpriteFrame(frame);
        // The picture's own size is kept because layout divides by it to stretch the bar, and
        // getVirtualRendererSize reports it.
        _barSize = frame->getOriginalSize();
        _bar->setVisible(true);
    } else {
        _barSize = Size::ZERO;
        _bar->setVisible(false);
    }
    updateContentSizeFromRenderer();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    if (SpriteFrame* frame = sliderFrame(name, type)) {
        _progress->setSpriteFrame(frame);
        // The full rectangle has to be saved before layout runs, since layout narrows the sprite's
        // rectangle and the full width could not be read back from it.
        _progressFullRect = _progress->getTextureRect();
        _progress->setVisible(true);
    } else {
        _progressFullRect = Rect();
        _progress->setVisible(false);
    }
    layout();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
    const std::string* names[3] = {&normal, &pressed, &disabled};
    for (int i = 0; i < 3; ++i) {
        SpriteFrame* frame = sliderFrame(*names[i], type);
        // The new frame is retained before the old one is released. The same picture may be loaded
        // again, and releasing first could destroy the frame about to be stored.
        if (frame) frame->retain();
        ENGINE_SAFE_RELEASE_NULL(_ballFrames[i]);
        _ballFrames[i] = frame;
    }
    // The normal picture decides whether the ball shows. Missing pressed or disabled pictures fall
    // back to it.
    _ball->setVisible(_ballFrames[0] != nullptr);
    updateLook();
    layout();
}

void Slider::setMaxPercent(int maximum) {
    // The minimum of 1 keeps the division in layout valid.
    _maxPercent = std::max(1, maximum);
    // Setting the value again clamps it to the new maximum and moves the ball: 80 becomes 50 when
    // the maximum drops to 50, and 50 goes from the middle to a quarter when it rises from 100 to
    // 200.
    setPercent(_percent);
}

void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, _maxPercent);
    layout();
}

void Slider::onSizeChanged() {
    layout();
}

void Slider::layout() {
    // The size can change before init has created the sprites. Once _bar is set, init has made the
    // other two as well, or has failed.
    if (!_bar) return;
    const float w = _contentSize.width, h = _contentSize.height;
    _bar->setPosition(Vec2(w / 2, h / 2));
    if (_barSize.width > 0 && _barSize.height > 0) _bar->setScale(w / _barSize.width, h / _barSize.height);
    const float fraction = static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    _progress->setPosition(Vec2(0, h / 2));
    if (_progressFullRect.size.width > 0) {
        Rect shown = _progressFullRect;
        // The texture is cropped, not squeezed. At 25 of 100 on a bar 200 wide, a picture 100 wide
        // shows its first 25 units at scale 2, so it ends at 50, where the ball is placed.
        shown.size.width = _progressFullRect.size.width * fraction;
        _progress->setTextureRect(shown, _progress->isTextureRectRotated(), shown.size);
        // The full picture spans the bar; the shown part keeps that scale.
        _progress->setScale(w / _progressFullRect.size.width,
                            _progressFullRect.size.height > 0 ? h / _progressFullRect.size.height : 1.0f);
    }
    _ball->setPosition(Vec2(w * fraction, h / 2));
}

void Slider::onPressStateChangedToNormal() {
    if (_ball && _ballFrames[0]) _ball->setSpriteFrame(_ballFrames[0]);
}

void Slider::onPressStateChangedToPressed() {
    if (!_ball) return;
    // The normal frame stands in when there is no pressed one. With neither, the ball keeps its
    // present picture.
    SpriteFrame* f = _ballFrames[1] ? _ballFrames[1] : _ballFrames[0];
    if (f) _ball->setSpriteFrame(f);
}

void Slider::onPressStateChangedToDisabled() {
    if (!_ball) return;
    SpriteFrame* f = _ballFrames[2] ? _ballFrames[2] : _ballFrames[0];
    if (f) _ball->setSpriteFrame(f);
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    // The ball may stick out of the bar: touching it counts.
    if (!_ball || !_ball->isVisible()) return false;
    // The ball is a child of the slider, so its bounding box is compared with the point in the
    // slider's own space.
    const Vec2 local = getWorldToNodeTransform().apply(worldPoint);
    return _ball->getBoundingBox().containsPoint(local);
}

int Slider::percentAt(const Vec2& worldPoint) const {
    const float w = _contentSize.width;
    if (w <= 0) return 0;
    const Vec2 local = getWorldToNodeTransform().apply(worldPoint);
    // Points beyond either end count as that end, so a drag may leave the bar and still hold 0 or
    // the maximum.
    const float fraction = std::clamp(local.x / w, 0.0f, 1.0f);
    // The value is rounded to the nearest step: x = 50 on a bar 200 wide with a maximum of 10
    // gives 2.5, which becomes 3.
    return static_cast<int>(std::lround(fraction * static_cast<float>(_maxPercent)));
}

void Slider::slideTo(const Vec2& worldPoint) {
    const int before = _percent;
    setPercent(percentAt(worldPoint));
    // Moves that stay within one step do not call back. setPercent itself is silent, so a callback
    // may set the value without calling itself again.
    if (_percent != before && _sliderCallback) {
        // The callback may drop the slider or replace the listener, so both the slider and the
        // function are held until it returns.
        RefPtr<Slider> keep(this);
        ccSliderCallback cb = _sliderCallback;
        cb(this, EventType::ON_PERCENTAGE_CHANGED);
    }
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    // The ball jumps to the touch at once, without waiting for a move.
    slideTo(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    // Without an active tracked touch the move is dropped before the base class or the value sees
    // it.
    if (!_touchTracking) return;
    Widget::onTouchMoved(touch, event);
    slideTo(touch->getLocation());
}

} // namespace ui
} // namespace engine
