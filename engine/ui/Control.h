// extension::Control: the base of push buttons and sliders. A control has states (normal 1,
// highlighted 2, disabled 4, selected 8), owns a swallowing one-by-one touch listener that
// claims touches beginning inside it while it is enabled and visible with its ancestors, and
// reports what a touch does as control-event bits to target-action handlers.
//
// Event sequence of one touch: began -> touch down (highlighted); each move inside while
// highlighted -> drag inside; the first move outside -> drag exit (unhighlighted), further
// moves outside -> drag outside; back inside -> drag enter (highlighted); release inside ->
// touch up inside, outside -> touch up outside; cancel -> touch cancel. Exactly one drag
// event per move event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Layer.h"

namespace engine {
namespace extension {

class Control : public Layer {
  public:
    enum class EventType {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    enum class State { NORMAL = 1 << 0, HIGH_LIGHTED = 1 << 1, DISABLED = 1 << 2, SELECTED = 1 << 3 };
    using Handler = std::function<void(Ref* sender, EventType event)>;
    // A member action cast to the base class, for callers that keep such pointers.
    using Selector = void (Ref::*)(Ref* sender, EventType event);

    static Control* create();
    bool init() override;
    ~Control() override;

    // ---- Target-action ------------------------------------------------------------------------
    // Registers `handler` for every event bit set in `events`. `target` identifies the
    // registration for removal (it is not retained).
    void addTargetWithActionForControlEvents(Ref* target, const Handler& handler, int events);
    void addTargetWithActionForControlEvents(Ref* target, const Handler& handler, EventType events) {
        addTargetWithActionForControlEvents(target, handler, static_cast<int>(events));
    }
    template <class T>
    void addTargetWithActionForControlEvents(T* target, void (T::*action)(Ref*, EventType), int events) {
        addRegistration(
            target, memberKey(action), [target, action](Ref* s, EventType e) { (target->*action)(s, e); },
            events);
    }
    template <class T>
    void addTargetWithActionForControlEvents(T* target, void (T::*action)(Ref*, EventType),
                                             EventType events) {
        addTargetWithActionForControlEvents(target, action, static_cast<int>(events));
    }
    void addTargetWithActionForControlEvents(Ref* target, Selector action, int events) {
        if (!target || !action) return;
        addRegistration(
            target, memberKey(action), [target, action](Ref* s, EventType e) { (target->*action)(s, e); },
            events);
    }
    void addTargetWithActionForControlEvents(Ref* target, Selector action, EventType events) {
        addTargetWithActionForControlEvents(target, action, static_cast<int>(events));
    }
    // Removes the registrations of `target` for the given bits (a null target removes all).
    void removeTargetWithActionForControlEvents(Ref* target, int events);
    void removeTargetWithActionForControlEvents(Ref* target, EventType events) {
        removeTargetWithActionForControlEvents(target, static_cast<int>(events));
    }
    template <class T>
    void removeTargetWithActionForControlEvents(T* target, void (T::*action)(Ref*, EventType), int events) {
        removeRegistrations(target, memberKey(action), events);
    }
    // Calls the handlers of every bit set in `events`, lowest bit first, in registration order.
    virtual void sendActionsForControlEvents(int events);
    void sendActionsForControlEvents(EventType events) {
        sendActionsForControlEvents(static_cast<int>(events));
    }

    // ---- State --------------------------------------------------------------------------------
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    State getState() const;
    bool isPushed() const { return _isPushed; }
    // True when the touch lies inside the control's own rectangle.
    virtual bool isTouchInside(Touch* touch) const;
    // Re-lays out the control after a state change.
    virtual void needsLayout() {}

    // ---- Touch handlers (overridable, callable from a replacement listener) --------------------
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  protected:
    Control();
    struct Registration {
        Ref* target;
        std::string key; // identifies a member action; empty for plain handlers
        Handler handler;
        int events;
    };
    template <class F> static std::string memberKey(F action) {
        static_assert(sizeof(F) <= 32, "member pointer too large");
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&action);
        std::string key = "act:";
        static const char* hex = "0123456789abcdef";
        for (std::size_t i = 0; i < sizeof(F); ++i) {
            key += hex[p[i] >> 4];
            key += hex[p[i] & 15];
        }
        return key;
    }
    // True while pushed although the own listener holds no touch any more: the touch ended
    // while the control was off the running tree and its end never arrived.
    bool lostItsTouch() const;
    void addRegistration(Ref* target, const std::string& key, const Handler& handler, int events);
    void removeRegistrations(Ref* target, const std::string& key, int events);

    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
    bool _isPushed = false;
    std::vector<Registration> _registrations;
};

inline int operator|(Control::EventType a, Control::EventType b) {
    return static_cast<int>(a) | static_cast<int>(b);
}
inline int operator|(int a, Control::EventType b) {
    return a | static_cast<int>(b);
}

} // namespace extension
} // namespace engine
