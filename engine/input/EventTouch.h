// A touch event: one phase (began, moved, ended, cancelled) for one or more touches.
#pragma once

#include <vector>

#include "input/Event.h"
#include "input/Touch.h"

namespace engine {

class EventTouch : public Event {
  public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    explicit EventTouch(EventCode code) : Event(Type::TOUCH), _code(code) {}

    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode code) { _code = code; }
    // The touches are not retained by the event; the sender keeps them alive while it dispatches.
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

  private:
    EventCode _code = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

} // namespace engine
