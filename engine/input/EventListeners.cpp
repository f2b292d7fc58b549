// Listener factories and clones.
#include "base/Log.h"
#include "input/EventListenerCustom.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerTouch.h"

namespace engine {

// Builds the concrete listeners and copies them. Each create goes through createAndInit, and each
// clone calls create and then copies callbacks and the enabled flag, so registration state in the
// base class is not carried over. The touch and keyboard kinds use the fixed ids below, while a
// custom listener replaces its id with the event name in init. Both sorts of id share one string
// space, so a custom event should not be named like a fixed id.
const EventListener::ListenerID EventListenerTouchOneByOne::LISTENER_ID = "__touch_one_by_one";
const EventListener::ListenerID EventListenerTouchAllAtOnce::LISTENER_ID = "__touch_all_at_once";
const EventListener::ListenerID EventListenerKeyboard::LISTENER_ID = "__keyboard";

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAndInit<EventListenerTouchOneByOne>();
}

// Claimed touches are left out on purpose of the copy: they belong to the original's touches in
// progress, and the copy has answered no onTouchBegan.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->_swallowTouches = _swallowTouches;
    copy->setEnabled(isEnabled());
    return copy;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAndInit<EventListenerTouchAllAtOnce>();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    auto* copy = create();
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    copy->setEnabled(isEnabled());
    return copy;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAndInit<EventListenerKeyboard>();
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    copy->setEnabled(isEnabled());
    return copy;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    return createAndInit<EventListenerCustom>(eventName, callback);
}

// An empty name is refused before anything is stored. An empty callback is accepted, but
// checkAvailable() then stays false.
bool EventListenerCustom::init(const std::string& eventName,
                               const std::function<void(EventCustom*)>& callback) {
    if (eventName.empty()) {
        log(LogLevel::Warning, "events", "custom event listener without an event name");
        return false;
    }
    setListenerID(eventName);
    _onCustomEvent = callback;
    return true;
}

EventListenerCustom* EventListenerCustom::clone() {
    auto* copy = create(getEventName(), _onCustomEvent);
    // Unlike the other listeners, whose init returns true, this one can be refused by init, so the
    // copy is tested before use.
    if (copy) copy->setEnabled(isEnabled());
    return copy;
}

} // namespace engine
