// Keyboard listener: pressed and released callbacks with the key code.
#pragma once

#include <functional>

#include "input/EventKeyboard.h"
#include "input/EventListener.h"

namespace engine {

// Holds two independent public callbacks under one id common to keyboard listeners, so a single
// registration can serve both presses and releases. A new listener has neither callback set and
// reports itself unavailable until one is assigned.
class EventListenerKeyboard : public EventListener {
  public:
    static const ListenerID LISTENER_ID;

    static EventListenerKeyboard* create();
    bool init() { return true; }

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    EventListenerKeyboard* clone() override;

    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
};

} // namespace engine
