// Touch history and the conversion of raw input reports into dispatched events.
#include "input/InputInjector.h"

#include "base/Log.h"
#include "input/DefaultDispatch.h"
#include "input/EventDispatcher.h"

namespace engine {

namespace {
// Turns id-and-point reports into touch events and key codes into keyboard events, then dispatches
// them synchronously. The public touch methods all funnel into report, which updates the map of
// active touches first and builds the event afterwards. That map is the shared state: a began adds
// an entry, a move updates it, and an end or cancel removes it. Keys have no such state, so
// repeated presses each produce an event.
InputInjector* s_instance = nullptr;
}

InputInjector::InputInjector(EventDispatcher* dispatcher) : _dispatcher(dispatcher) {}
InputInjector::~InputInjector() = default;

InputInjector* InputInjector::getInstance() {
    if (!s_instance) s_instance = new InputInjector();
    return s_instance;
}

void InputInjector::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// Looked up again for each event, not cached, so an injector without its own dispatcher follows
// the default one if that changes.
EventDispatcher* InputInjector::target() const {
    return _dispatcher ? _dispatcher : defaultEventDispatcher();
}

// The pointer is borrowed from the active set. A caller that needs the touch after it ends must
// retain it.
Touch* InputInjector::getActiveTouch(int id) const {
    auto it = _active.find(id);
    return it == _active.end() ? nullptr : it->second.get();
}

void InputInjector::report(Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& points) {
    if (ids.size() != points.size())
        log(LogLevel::Warning, "input",
            "touch report with unequal id and point counts; extra entries ignored");
    // Pairs are read up to the shorter list: three ids with two points process only the first two.
    const std::size_t n = std::min(ids.size(), points.size());

    // The event's touches stay alive here even after they leave the active set.
    std::vector<RefPtr<Touch>> touches;
    for (std::size_t i = 0; i < n; ++i) {
        const int id = ids[i];
        auto it = _active.find(id);
        if (phase == Phase::Began) {
            // This also covers an id repeated within one began report, because the first
            // occurrence is already in the map.
            if (it != _active.end()) continue;
            RefPtr<Touch> touch;
            touch.reset(new Touch());
            touch->release(); // RefPtr holds the only reference
            touch->setTouchInfo(id, points[i].x, points[i].y);
            _active.emplace(id, touch);
            touches.push_back(touch);
        } else {
            if (it == _active.end()) continue;
            // This reference is taken before the erase below, which drops the map's own reference
            // and could otherwise destroy the touch.
            RefPtr<Touch> touch = it->second;
            touch->setTouchInfo(id, points[i].x, points[i].y);
            if (phase != Phase::Moved) _active.erase(it);
            touches.push_back(touch);
        }
    }
    // When every id was ignored, no event is sent, so listeners do not get an empty touch list
    // from here.
    if (touches.empty()) return;

    EventTouch::EventCode code = EventTouch::EventCode::BEGAN;
    switch (phase) {
    case Phase::Began:
        code = EventTouch::EventCode::BEGAN;
        break;
    case Phase::Moved:
        code = EventTouch::EventCode::MOVED;
        break;
    case Phase::Ended:
        code = EventTouch::EventCode::ENDED;
        break;
    case Phase::Cancelled:
        code = EventTouch::EventCode::CANCELLED;
        break;
    }
    // The active set is already up to date at this point, so it stays correct even when there is
    // no dispatcher. It also means that a listener handling an ended touch no longer finds it
    // through getActiveTouch.
    EventDispatcher* dispatcher = target();
    if (!dispatcher) return;
    EventTouch event(code);
    std::vector<Touch*> raw;
    for (auto& t : touches)
        raw.push_back(t.get());
    event.setTouches(raw);
    // The event is a local object, so listeners must not keep its pointer after this call.
    dispatcher->dispatchEvent(&event);
}

void InputInjector::touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    report(Phase::Began, ids, points);
}
void InputInjector::touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    report(Phase::Moved, ids, points);
}
void InputInjector::touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    report(Phase::Ended, ids, points);
}
void InputInjector::touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    report(Phase::Cancelled, ids, points);
}

// Ids and locations are copied out first because report erases from the map while it works.
void InputInjector::cancelAllTouches() {
    std::vector<int> ids;
    std::vector<Vec2> points;
    for (const auto& [id, touch] : _active) {
        ids.push_back(id);
        points.push_back(touch->getLocation());
    }
    if (!ids.empty()) report(Phase::Cancelled, ids, points);
}

void InputInjector::keyPressed(EventKeyboard::KeyCode code) {
    if (EventDispatcher* dispatcher = target()) {
        EventKeyboard event(code, true);
        dispatcher->dispatchEvent(&event);
    }
}

void InputInjector::keyReleased(EventKeyboard::KeyCode code) {
    if (EventDispatcher* dispatcher = target()) {
        EventKeyboard event(code, false);
        dispatcher->dispatchEvent(&event);
    }
}

} // namespace engine
