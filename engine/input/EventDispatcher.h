// The event dispatcher: registers listeners and delivers touch, keyboard and custom events.
//
// Order for every event: fixed priorities < 0 ascending, then listeners bound to nodes from the
// top-most drawn node down (the reverse of the draw walk of the running scene), then fixed
// priorities > 0 ascending. Listeners that are disabled, paused, or whose node is not running
// are skipped; visibility is not tested. A dispatch calls only the listeners registered when it
// began; a listener removed meanwhile is not called again; listeners and their nodes are kept
// alive until the dispatch ends.
//
// The global enable flag and the input block (set by the director while a transition runs)
// stop touch and key events only; custom events always flow.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "input/Event.h"
#include "input/EventCustom.h"
#include "input/EventKeyboard.h"
#include "input/EventListener.h"
#include "input/EventListenerCustom.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerTouch.h"
#include "input/EventTouch.h"
#include "input/Touch.h"

namespace engine {

class Node;

class EventDispatcher : public Ref {
  public:
    EventDispatcher();
    ~EventDispatcher() override;

    // ---- Registration ----------------------------------------------------------------------
    // Binds the listener to `node`: ordered by drawing, paused while the node is paused or not
    // running. Null arguments and listeners already registered are rejected with a log.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Not bound to a node; `fixedPriority` must be non-zero (< 0 before the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Creates and registers a custom-event listener at fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    // Pausing affects the node's scene-graph listeners (the node's own enter/exit use this).
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // ---- Dispatch --------------------------------------------------------------------------
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

    // Global switch for touch and key input.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Set while a scene transition runs: touch and key input is dropped.
    void setInputBlocked(bool blocked) { _inputBlocked = blocked; }
    bool isInputBlocked() const { return _inputBlocked; }

    // The root whose draw walk orders scene-graph listeners. By default the director's running
    // scene; tests may supply their own root. An empty function restores the default.
    void setSceneRootProvider(std::function<Node*()> provider) { _rootProvider = std::move(provider); }

    // ---- Inspection ------------------------------------------------------------------------
    // Registered listeners bound to `target`, in registration order.
    std::vector<EventListener*> getListenersForTarget(Node* target) const;
    // Registered listeners with this id (a listener kind's LISTENER_ID or a custom event name).
    std::vector<EventListener*> getListeners(const EventListener::ListenerID& id) const;
    bool hasEventListener(const EventListener::ListenerID& id) const;
    std::size_t getListenerCount() const;
    bool isDispatching() const { return _dispatchDepth > 0; }

  private:
    using ListenerList = std::vector<RefPtr<EventListener>>;

    bool registerListener(EventListener* listener, Node* node, int fixedPriority);
    void unregister(EventListener* listener);
    template <class Pred> void removeIf(Pred pred);
    template <class Fn> void forTargets(Node* target, bool recursive, Fn fn);
    Node* sceneRoot() const;
    // The listeners with `id` that were registered when this dispatch began, in call order.
    ListenerList orderedSnapshot(const EventListener::ListenerID& id) const;
    bool canCall(EventListener* listener, unsigned long long dispatchSerial) const;

    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void dispatchCustom(EventCustom* event);

    std::unordered_map<EventListener::ListenerID, ListenerList> _listeners;
    unsigned long long _serialCounter = 0;
    int _dispatchDepth = 0;
    bool _enabled = true;
    bool _inputBlocked = false;
    std::function<Node*()> _rootProvider;
};

} // namespace engine
