// Listener for custom events of one name.
#pragma once

#include <functional>
#include <string>

#include "input/EventCustom.h"
#include "input/EventListener.h"

namespace engine {

// Stores its event name in the base class's listener id instead of a field of its own, which is
// why getEventName() reads that id. The constructor sets neither the real name nor a callback;
// init supplies both, so create is the normal way in.
class EventListenerCustom : public EventListener {
  public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);
    bool init(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    const std::string& getEventName() const { return getListenerID(); }
    bool checkAvailable() const override { return static_cast<bool>(_onCustomEvent); }
    EventListenerCustom* clone() override;

    EventListenerCustom() : EventListener(Type::CUSTOM, "") {}

  private:
    friend class EventDispatcher;
    std::function<void(EventCustom*)> _onCustomEvent;
};

} // namespace engine
