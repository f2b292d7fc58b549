// The base of everything the dispatcher delivers: touch, keyboard and custom events.
// Events are short-lived values made by whoever dispatches them (often on the stack).
#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

class Event : public Ref {
  public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : _type(type) {}

    Type getType() const { return _type; }
    // Stops delivery to the listeners that would come after the current one.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return _currentTarget; }

  private:
    friend class EventDispatcher;
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace engine
