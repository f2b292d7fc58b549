// TableControlBtn: re-registers the push button's touch handling without swallowing and turns the
// control events into an armed / disarmed press.
#include "foundation/ui/TableControlBtn.h"

#include "base/Array.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "input/EventListenerTouch.h"
#include "render/Scale9Sprite.h"

// Turns the base button's control events into a tap that fires only when the finger stayed nearly
// still. init connects the events to handlers that share _armed and _dragCount: touchDown starts a
// press, the drag and cancel handlers can end it, and upInside runs the stored action if it is
// still armed. A press ends through disarm, so the flag and the highlight change together.
TableControlBtn* TableControlBtn::create() {
    return engine::createAndInit<TableControlBtn>();
}

bool TableControlBtn::init() {
    if (!initWithBackgroundSprite(engine::Scale9Sprite::create())) return false;
    setZoomOnTouchDown(false);
    setAdjustBackgroundImage(false);

    // Same handlers, but a listener that lets the touch through to the table below.
    engine::Layer::setTouchEnabled(false);
    // Set between switching touch off and on, so the listener registered by the second call starts
    // with this setting.
    setSwallowsTouches(false);
    engine::Layer::setTouchEnabled(true);

    _array = engine::Array::create();
    _array->retain();

    using E = EventType;
    addTargetWithActionForControlEvents(this, &TableControlBtn::touchDown, E::TOUCH_DOWN);
    addTargetWithActionForControlEvents(this, &TableControlBtn::dragInside, E::DRAG_INSIDE);
    addTargetWithActionForControlEvents(this, &TableControlBtn::dragOutside, E::DRAG_OUTSIDE);
    addTargetWithActionForControlEvents(this, &TableControlBtn::upInside, E::TOUCH_UP_INSIDE);
    addTargetWithActionForControlEvents(this, &TableControlBtn::upOutSide, E::TOUCH_UP_OUTSIDE);
    addTargetWithActionForControlEvents(this, &TableControlBtn::touchCancell, E::TOUCH_CANCEL);
    return true;
}

TableControlBtn::~TableControlBtn() {
    ENGINE_SAFE_RELEASE(_array);
}

void TableControlBtn::disarm() {
    _armed = false;
    showActive(false);
}

void TableControlBtn::touchDown(engine::Ref*, EventType) {
    _armed = true;
    _dragCount = 0;
    showActive(true);
}

void TableControlBtn::dragInside(engine::Ref*, EventType) {
    ++_dragCount;
    // The fifth inside move keeps the press and the sixth drops it; moving less afterwards does
    // not re-arm it, only a new touchDown does.
    if (_dragCount > 5) disarm();
}

void TableControlBtn::dragOutside(engine::Ref*, EventType) {
    disarm();
}
void TableControlBtn::upOutSide(engine::Ref*, EventType) {
    disarm();
}
void TableControlBtn::touchCancell(engine::Ref*, EventType) {
    disarm();
}

void TableControlBtn::upInside(engine::Ref*, EventType) {
    // _target is only tested for null here; the call itself goes through _action, which already
    // holds its receiver.
    if (_target && _action && _armed) {
        Config::playBtnSound();
        _action(this);
    }
    disarm();
}

void TableControlBtn::showActive(bool on) {
    if (!_activeNode) return;
    if (on)
        CommonUtiles::setOutliveForJpg(_activeNode, engine::Color4F(1, 1, 1, 1), 0.01f);
    else
        CommonUtiles::convertToNormal(_activeNode);
}
