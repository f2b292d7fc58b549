// The base of every event listener. A listener is registered with one dispatcher, either bound
// to a node (scene-graph priority: order follows drawing, paused with the node) or with a fixed
// non-zero priority. Listeners are reference counted; the dispatcher retains registered ones.
#pragma once

#include <string>

#include "base/Ref.h"

namespace engine {

class EventDispatcher;
class Node;

class EventListener : public Ref {
  public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };
    // Events are matched to listeners by this id: one per kind, or the name for custom events.
    using ListenerID = std::string;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    // True while the listener has at least one callback to call.
    virtual bool checkAvailable() const = 0;
    // A fresh, unregistered listener with the same callbacks and settings (autoreleased).
    virtual EventListener* clone() = 0;

    // Registration state, for inspection.
    bool isRegistered() const { return _registered; }
    bool isPaused() const { return _paused; }
    Node* getAssociatedNode() const { return _node; }
    // 0 for scene-graph listeners.
    int getFixedPriority() const { return _fixedPriority; }

  protected:
    EventListener(Type type, ListenerID id) : _type(type), _listenerID(std::move(id)) {}
    void setListenerID(ListenerID id) { _listenerID = std::move(id); }

  private:
    friend class EventDispatcher;
    Type _type;
    ListenerID _listenerID;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    // Registration serial: a dispatch only calls listeners registered before it started.
    unsigned long long _serial = 0;
    EventDispatcher* _dispatcher = nullptr;
};

} // namespace engine
