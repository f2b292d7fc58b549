// ui::ImageView, ui::LoadingBar and ui::CheckBox.
#include "ui/UIImageView.h"

#include <algorithm>

#include "input/Touch.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "ui/UiLog.h"

namespace engine {
namespace ui {

namespace {

// The frame for a picture name of either kind, or null.
SpriteFrame* frameFor(const std::string& name, TextureResType type) {
    // An empty name returns null without a lookup. Callers warn only when null comes back for a
    // non-empty name, so clearing a picture on purpose stays silent.
    if (name.empty()) return nullptr;
    if (type == TextureResType::PLIST) return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // A plain file has no frame of its own, so one is built to cover the whole texture, from the
    // origin to its content size.
    Texture2D* tex = TextureCache::getInstance()->addImage(name);
    return tex ? SpriteFrame::createWithTexture(tex, Rect(Vec2::ZERO, tex->getContentSize())) : nullptr;
}
} // namespace

// ---- ImageView -------------------------------------------------------------------------------------

ImageView* ImageView::create() {
    return finishCreateWith(new ImageView(), [](ImageView* v) { return v->init(); });
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    return finishCreateWith(new ImageView(), [&](ImageView* v) {
        // Only a failed init() returns false here. The result of loadTexture() is ignored, so a
        // missing picture still gives a usable, empty view.
        if (!v->init()) return false;
        v->loadTexture(name, type);
        return true;
    });
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    _renderer = Scale9Sprite::create();
    if (!_renderer) return false;
    addChild(_renderer, -1);
    _ignoreSize = true;
    updateContentSizeFromRenderer();
    return true;
}

bool ImageView::loadTexture(const std::string& name, TextureResType type) {
    SpriteFrame* frame = frameFor(name, type);
    _loaded = frame != nullptr;
    if (!frame && !name.empty()) uiWarn("ImageView: picture \"%s\" not found", name.c_str());
    if (frame) {
        _renderer->setSpriteFrame(frame, _capInsets);
    } else if (_renderer->getSpriteFrame()) {
        // No picture: an empty renderer replaces the one showing the old picture.
        removeChild(_renderer, true);
        // Removal may free the old renderer, so the member is replaced at once. A pointer taken
        // earlier from getRenderer() no longer refers to this view's picture.
        _renderer = Scale9Sprite::create();
        addChild(_renderer, -1);
    }
    // Stored before the size update, because getVirtualRendererSize() answers from this field.
    _textureSize = _loaded ? _renderer->getOriginalSize() : Size::ZERO;
    updateContentSizeFromRenderer();
    return _loaded;
}

void ImageView::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    // Nine-slice needs a size to stretch to, so the current size is kept as the custom one.
    // Turning the mode off later does not restore _ignoreSize.
    if (enabled && _ignoreSize) {
        _customSize = _contentSize;
        _ignoreSize = false;
    }
    updateContentSizeFromRenderer();
}

void ImageView::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    // Without a picture the insets are only remembered; loadTexture() passes them on with the next
    // frame.
    if (_loaded) _renderer->setCapInsets(capInsets);
    onSizeChanged();
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    // In nine-slice mode a request to follow the picture's size is dropped, since it would undo
    // the stretching. Passing false still goes through.
    if (_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
}

void ImageView::onSizeChanged() {
    if (!_renderer) return;
    _renderer->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    if (!_loaded) return;
    if (_scale9Enabled) {
        _renderer->setPreferredSize(_contentSize);
        _renderer->setScale(1.0f);
    } else {
        // Undoes any stretched size left by nine-slice mode before scaling, or the two would
        // multiply. A 100x50 picture in a 200x50 view gets scales 2 and 1; with the preferred
        // width still 200 it would come out 400 wide. A zero picture side falls back to scale 1
        // instead of dividing by zero.
        _renderer->setPreferredSize(_textureSize);
        const float sx = _textureSize.width > 0 ? _contentSize.width / _textureSize.width : 1.0f;
        const float sy = _textureSize.height > 0 ? _contentSize.height / _textureSize.height : 1.0f;
        _renderer->setScale(sx, sy);
    }
}

// ---- LoadingBar ------------------------------------------------------------------------------------

LoadingBar* LoadingBar::create() {
    return finishCreateWith(new LoadingBar(), [](LoadingBar* b) { return b->init(); });
}

LoadingBar* LoadingBar::create(const std::string& name, float percentage, TextureResType type) {
    return finishCreateWith(new LoadingBar(), [&](LoadingBar* b) {
        if (!b->init()) return false;
        b->loadTexture(name, type);
        b->setPercent(percentage);
        return true;
    });
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    _renderer = Sprite::create();
    if (!_renderer) return false;
    addChild(_renderer, -1);
    _ignoreSize = true;
    // Must follow the renderer's creation, because setDirection() uses it unchecked. The field is
    // already LEFT, but the sprite's anchor still has to be set to match.
    setDirection(Direction::LEFT);
    return true;
}

bool LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    SpriteFrame* frame = frameFor(name, type);
    if (!frame) {
        if (!name.empty()) uiWarn("LoadingBar: picture \"%s\" not found", name.c_str());
        _renderer->setTexture(nullptr);
        // A zero rect makes updateBar() return early and onSizeChanged() leave the scale alone.
        _fullRect = Rect();
    } else {
        _renderer->setSpriteFrame(frame);
        // Read while the sprite still shows the whole frame. updateBar() crops the sprite from
        // here on, so this is the reference for each later percentage.
        _fullRect = _renderer->getTextureRect();
    }
    updateContentSizeFromRenderer();
    updateBar();
    return frame != nullptr;
}

void LoadingBar::setPercent(float percent) {
    _percent = std::clamp(percent, 0.0f, 100.0f);
    updateBar();
}

void LoadingBar::setDirection(Direction direction) {
    _direction = direction;
    // The anchor sits on the edge that stays put, so cropping moves only the opposite end.
    _renderer->setAnchorPoint(direction == Direction::LEFT ? Vec2(0.0f, 0.5f) : Vec2(1.0f, 0.5f));
    onSizeChanged();
    updateBar();
}

void LoadingBar::onSizeChanged() {
    if (!_renderer) return;
    _renderer->setPosition(
        Vec2(_direction == Direction::LEFT ? 0.0f : _contentSize.width, _contentSize.height / 2));
    // The scale comes from the full rect, not the cropped one, so the percentage is not applied
    // twice. A 200 wide picture in a 100 wide bar has scale 0.5; at 30 percent the crop is 60 and
    // shows as 30.
    const Size full = _fullRect.size;
    if (full.width > 0 && full.height > 0)
        _renderer->setScale(_contentSize.width / full.width, _contentSize.height / full.height);
}

void LoadingBar::updateBar() {
    if (!_renderer || _fullRect.size.width <= 0) return;
    Rect r = _fullRect;
    r.size.width = _fullRect.size.width * _percent / 100.0f;
    // Keeps the right end of the picture fixed: with x 10 and width 200, 25 percent gives width 50
    // and x 160, still ending at 210.
    if (_direction == Direction::RIGHT) r.origin.x = _fullRect.origin.x + _fullRect.size.width - r.size.width;
    _renderer->setTextureRect(r, _renderer->isTextureRectRotated(), r.size);
}

// ---- CheckBox --------------------------------------------------------------------------------------

CheckBox* CheckBox::create() {
    return finishCreateWith(new CheckBox(), [](CheckBox* c) { return c->init(); });
}

CheckBox* CheckBox::create(const std::string& box, const std::string& cross, TextureResType type) {
    return finishCreateWith(new CheckBox(), [&](CheckBox* c) {
        if (!c->init()) return false;
        c->loadTextures(box, cross, type);
        return true;
    });
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    _box = Sprite::create();
    _cross = Sprite::create();
    if (!_box || !_cross) return false;
    addChild(_box, -2);
    addChild(_cross, -1);
    _cross->setVisible(false);
    _ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& box, const std::string& cross, TextureResType type) {
    // A picture that is empty or not found leaves the previous one in place, unlike
    // ImageView::loadTexture(), which clears it.
    if (SpriteFrame* f = frameFor(box, type))
        _box->setSpriteFrame(f);
    else if (!box.empty())
        uiWarn("CheckBox: picture \"%s\" not found", box.c_str());
    if (SpriteFrame* f = frameFor(cross, type))
        _cross->setSpriteFrame(f);
    else if (!cross.empty())
        uiWarn("CheckBox: picture \"%s\" not found", cross.c_str());
    updateContentSizeFromRenderer();
}

void CheckBox::setSelected(bool selected) {
    _selected = selected;
    if (_cross) _cross->setVisible(selected);
}

void CheckBox::onTouchEnded(Touch* touch, Event* event) {
    // Tracking and position are sampled before the base handler runs, since it may change the
    // touch state or run code that moves the widget.
    const bool wasTracking = _touchTracking;
    const Vec2 p = touch->getLocation();
    const bool inside = hitTest(p) && isClippingParentContainsPoint(p);
    // Holds a reference so that a listener releasing this check box cannot destroy it before the
    // function returns.
    RefPtr<CheckBox> keep(this);
    Widget::onTouchEnded(touch, event);
    if (!wasTracking || !inside || !_enabled) return;
    setSelected(!_selected);
    if (_checkCallback) {
        // Calls a copy, so a listener may replace itself through addEventListener() while running.
        // The state is already switched, so isSelected() agrees with the event.
        ccCheckBoxCallback cb = _checkCallback;
        cb(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

void CheckBox::onSizeChanged() {
    // Both sprites are centred but never scaled here, so a larger custom size only adds room
    // around them.
    const Vec2 centre(_contentSize.width / 2, _contentSize.height / 2);
    if (_box) _box->setPosition(centre);
    if (_cross) _cross->setPosition(centre);
}

} // namespace ui
} // namespace engine
