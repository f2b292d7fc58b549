// extension::Control: states, the touch-to-event sequence and target-action dispatch.
#include "ui/Control.h"

#include "input/EventListenerTouch.h"
#include "input/Touch.h"

namespace engine {
namespace extension {

Control::Control() {
    _ignoreAnchorPointForPosition = false;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _cascadeOpacityEnabled = true;
    _cascadeColorEnabled = true;
}

Control::~Control() = default;

// Two-step construction: `init` runs on the finished object, and a control whose `init` fails is
// deleted here, so the caller gets either nullptr or an autoreleased control it must retain to
// keep.
Control* Control::create() {
    auto* c = new Control();
    if (c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

bool Control::init() {
    if (!Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Size::ZERO);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _enabled = true;
    _selected = false;
    _highlighted = false;
    setSwallowsTouches(true);
    Layer::setTouchEnabled(true);
    return true;
}

// An empty handler is dropped because calling an empty std::function throws, and a zero mask
// because it could never fire. Equal registrations are not merged: adding the same handler twice
// makes it run twice per event.
void Control::addRegistration(Ref* target, const std::string& key, const Handler& handler, int events) {
    if (!handler || events == 0) return;
    _registrations.push_back(Registration{target, key, handler, events});
}

void Control::addTargetWithActionForControlEvents(Ref* target, const Handler& handler, int events) {
    addRegistration(target, "", handler, events);
}

// A null target and an empty key each act as a wildcard. Only the given bits are cleared, and an
// entry goes once no bit is left: with events 33 (touch down 1, touch up inside 32), removing 32
// leaves 1, and removing 1 then erases it.
void Control::removeRegistrations(Ref* target, const std::string& key, int events) {
    for (auto it = _registrations.begin(); it != _registrations.end();) {
        const bool match = (!target || it->target == target) && (key.empty() || it->key == key);
        if (match) it->events &= ~events;
        if (it->events == 0)
            it = _registrations.erase(it);
        else
            ++it;
    }
}

void Control::removeTargetWithActionForControlEvents(Ref* target, int events) {
    removeRegistrations(target, "", events);
}

void Control::sendActionsForControlEvents(int events) {
    // A handler may drop the last outside reference to this control, while the loop still reads
    // `_registrations` afterwards.
    RefPtr<Control> keep(this);
    for (int bit = 1; bit <= static_cast<int>(EventType::VALUE_CHANGED); bit <<= 1) {
        if (!(events & bit)) continue;
        // Handlers may add or remove registrations: walk a snapshot.
        const std::vector<Registration> snapshot = _registrations;
        // The snapshot is taken anew for each bit, so a registration added by a handler is first
        // considered at the next bit. For events 33 the handlers of bit 1 all run before those of
        // bit 32.
        for (const Registration& r : snapshot)
            if (r.events & bit) r.handler(this, static_cast<EventType>(bit));
    }
}

void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    _selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    needsLayout();
}

// The flags are independent and may be set together; the order of the tests decides which one
// shows. A control that is disabled, selected and highlighted reports DISABLED.
Control::State Control::getState() const {
    if (!_enabled) return State::DISABLED;
    if (_selected) return State::SELECTED;
    if (_highlighted) return State::HIGH_LIGHTED;
    return State::NORMAL;
}

bool Control::isTouchInside(Touch* touch) const {
    // The test runs in the control's own space, where its rectangle starts at (0, 0) whatever the
    // anchor point.
    const Vec2 local = getWorldToNodeTransform().apply(touch->getLocation());
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Control::onTouchBegan(Touch* touch, Event*) {
    // A leftover push would make the check below refuse every new touch. It is cleared without
    // sending any event.
    if (lostItsTouch()) {
        _isPushed = false;
        setHighlighted(false);
    }
    // `_isPushed` also limits the control to one touch at a time: a second finger is refused until
    // the first ends or is cancelled.
    if (_isPushed || !_enabled || !_running || !isVisibleWithAncestors() || !isTouchInside(touch))
        return false;
    _isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

void Control::onTouchMoved(Touch* touch, Event*) {
    if (!_isPushed) return;
    // Disabling or selecting the control in mid-touch silences the drag events, but `_isPushed`
    // stays set, so the release or cancel is still reported.
    if (!_enabled || _selected) {
        if (_highlighted) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    // `_highlighted` doubles as the memory of where the previous move was. After touch down, moves
    // in, out, out, in send DRAG_INSIDE, DRAG_EXIT, DRAG_OUTSIDE, DRAG_ENTER.
    if (inside && !_highlighted) {
        setHighlighted(true);
        sendActionsForControlEvents(EventType::DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(EventType::DRAG_INSIDE);
    } else if (_highlighted) {
        setHighlighted(false);
        sendActionsForControlEvents(EventType::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(EventType::DRAG_OUTSIDE);
    }
}

void Control::onTouchEnded(Touch* touch, Event*) {
    if (!_isPushed) return;
    RefPtr<Control> keep(this);
    // Cleared before the handlers run, so they see `isPushed()` as false and may already start a
    // new press.
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE
                                                     : EventType::TOUCH_UP_OUTSIDE);
}

void Control::onTouchCancelled(Touch*, Event*) {
    if (!_isPushed) return;
    RefPtr<Control> keep(this);
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

bool Control::lostItsTouch() const {
    // The push counts as lost only while the own listener is registered. When another listener
    // drives the touch handlers and the own one is unregistered, its empty touch list proves
    // nothing.
    return _isPushed && _touchListener && _touchListener->isRegistered() &&
           _touchListener->getClaimedTouches().empty();
}

} // namespace extension
} // namespace engine
