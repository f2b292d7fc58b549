// Touch listeners. A one-by-one listener is offered each touch on its own: returning true from
// onTouchBegan claims the touch, and only claimers hear its moved/ended/cancelled; a swallowing
// claim hides the touch from every later listener. An all-at-once listener gets the list of
// touches nobody swallowed.
#pragma once

#include <functional>
#include <vector>

#include "base/Ref.h"
#include "input/EventListener.h"
#include "input/Touch.h"

namespace engine {

class Event;

class EventListenerTouchOneByOne : public EventListener {
  public:
    static const ListenerID LISTENER_ID;

    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() override;

    // Touches this listener claimed and that have not ended yet.
    const std::vector<RefPtr<Touch>>& getClaimedTouches() const { return _claimedTouches; }

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

  private:
    friend class EventDispatcher;
    bool _swallowTouches = false;
    std::vector<RefPtr<Touch>> _claimedTouches;
};

class EventListenerTouchAllAtOnce : public EventListener {
  public:
    static const ListenerID LISTENER_ID;

    static EventListenerTouchAllAtOnce* create();
    bool init() { return true; }

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }
    EventListenerTouchAllAtOnce* clone() override;

    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID) {}
};

} // namespace engine
