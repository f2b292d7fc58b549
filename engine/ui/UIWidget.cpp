// ui::Widget: touch routing, states and sizing shared by every widget.
#include "ui/UIWidget.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "ui/ExtScrollView.h"
#include "ui/UiLog.h"

namespace engine {
namespace ui {

// Turns the touches of one listener into typed events and clicks, and picks the look and the
// content size from a few flags. A touch passes through onTouchBegan, which claims it and sets
// _touchTracking; the later handlers do nothing unless that flag is set, and ending or cancelling
// clears it. State setters store their flag and go through updateLook(), which calls one virtual
// look handler. Sizing keeps the requested size in _customSize, apart from the node's content
// size, so content adaptation can be switched either way.
Widget::Widget() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _cascadeOpacityEnabled = true;
    _cascadeColorEnabled = true;
}

// The node's destructor unregisters its listeners; only our own reference goes here.
Widget::~Widget() {
    ENGINE_SAFE_RELEASE_NULL(_touchListener);
}

Widget* Widget::create() {
    auto* w = new Widget();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    delete w;
    return nullptr;
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Called from init() and not the constructor, since a virtual look handler would not reach a
    // subclass's override during construction.
    updateLook();
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!enabled) {
        if (_touchListener) dispatcher->removeEventListener(_touchListener);
        ENGINE_SAFE_RELEASE_NULL(_touchListener);
        _touchTracking = false;
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(_swallowTouches);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    // Balances the release made on disabling and in the destructor, so _touchListener stays valid
    // while it is set.
    listener->retain();
    _touchListener = listener;
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

// The point is taken into node space, so the rectangle starts at (0, 0) whatever the anchor: a 100
// by 40 widget contains local (50, 20) but not (-1, 20).
bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = getWorldToNodeTransform().apply(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Starts at the parent, so the widget's own rectangle is not tested here; callers pair this
    // with hitTest().
    for (Node* p = _parent; p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) {
            if (w->isClippingEnabledForHitTest() && !w->hitTest(worldPoint)) return false;
        } else if (auto* sv = dynamic_cast<extension::ScrollView*>(p)) {
            if (sv->isClippingToBounds() && !sv->containsWorldPoint(worldPoint)) return false;
        }
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // Must precede the check below: a stale _touchTracking would make the widget refuse every new
    // touch.
    if (lostItsTouch()) {
        _touchTracking = false;
        setHighlighted(false);
    }
    _touchBeganPosition = touch->getLocation();
    // While one touch is tracked, a second finger is refused here.
    if (_touchTracking || !_enabled || !_touchEnabled || !isVisibleWithAncestors() ||
        !hitTest(_touchBeganPosition) || !isClippingParentContainsPoint(_touchBeganPosition))
        return false;
    _touchTracking = true;
    setHighlighted(true);
    pushTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!_touchTracking) return;
    _touchMovePosition = touch->getLocation();
    // The highlight follows the finger out of the widget and back, but MOVED is pushed in both
    // cases.
    setHighlighted(hitTest(_touchMovePosition) && isClippingParentContainsPoint(_touchMovePosition));
    pushTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!_touchTracking) return;
    _touchTracking = false;
    _touchEndPosition = touch->getLocation();
    // Callbacks may drop the last outside reference to the widget; this one keeps it alive until
    // the method returns.
    RefPtr<Widget> keep(this);
    const bool inside = hitTest(_touchEndPosition) && isClippingParentContainsPoint(_touchEndPosition);
    setHighlighted(false);
    // A widget disabled during the touch gets CANCELED and no click, even with the finger still
    // inside.
    if (inside && _enabled) {
        pushTouchEvent(TouchEventType::ENDED);
        if (_clickEventCallback) {
            // Calls a copy, because the callback may replace _clickEventCallback while it is
            // running.
            ccWidgetClickCallback cb = _clickEventCallback;
            cb(this);
        }
    } else {
        pushTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!_touchTracking) return;
    _touchTracking = false;
    _touchEndPosition = touch->getLocation();
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    pushTouchEvent(TouchEventType::CANCELED);
}

bool Widget::lostItsTouch() const {
    return _touchTracking && _touchListener && _touchListener->isRegistered() &&
           _touchListener->getClaimedTouches().empty();
}

void Widget::pushTouchEvent(TouchEventType type) {
    if (_touchEventCallback) {
        ccWidgetTouchCallback cb = _touchEventCallback;
        cb(this, type);
    }
    if (_ccEventCallback) {
        ccWidgetEventCallback cb = _ccEventCallback;
        cb(this, static_cast<int>(type));
    }
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    // Tracking is left alone, so a touch in progress still gets its closing event.
    if (!enabled) _highlight = false;
    updateLook();
}

void Widget::setBright(bool bright) {
    _bright = bright;
    updateLook();
}

void Widget::setBrightStyle(BrightStyle style) {
    if (style == BrightStyle::NONE) return;
    _highlight = style == BrightStyle::HIGHLIGHT;
    updateLook();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlight) return;
    _highlight = highlighted;
    updateLook();
}

void Widget::updateLook() {
    // Disabled wins over pressed: with _bright false and _highlight true the disabled look is
    // shown.
    if (!_enabled || !_bright)
        onPressStateChangedToDisabled();
    else if (_highlight)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    updateContentSizeFromRenderer();
}

void Widget::setContentSize(const Size& size) {
    // Stored even when adaptation is on. With a renderer of 80 by 20, asking for 200 by 50 leaves
    // the content at 80 by 20, and ignoreContentAdaptWithSize(false) then applies 200 by 50.
    _customSize = size;
    if (_ignoreSize) {
        Node::setContentSize(getVirtualRendererSize());
    } else {
        Node::setContentSize(size);
    }
    onSizeChanged();
}

void Widget::updateContentSizeFromRenderer() {
    // Calls the Node version directly, as the widget's own setContentSize() would overwrite
    // _customSize with the renderer's size.
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
}

} // namespace ui
} // namespace engine
