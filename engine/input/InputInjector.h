// The single entry for raw input: the desktop host and tests report touches by id and window
// position (origin lower left) and keys by code; the injector keeps each touch's history
// (start, previous, current location), turns the reports into events and sends them through
// the real dispatcher.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "input/EventKeyboard.h"
#include "input/Touch.h"

namespace engine {

class EventDispatcher;

class InputInjector {
  public:
    // Feeds `dispatcher`, or the director's dispatcher when null.
    explicit InputInjector(EventDispatcher* dispatcher = nullptr);
    ~InputInjector();
    InputInjector(const InputInjector&) = delete;
    InputInjector& operator=(const InputInjector&) = delete;

    // The injector the host and game tests share (feeds the director's dispatcher).
    static InputInjector* getInstance();
    static void destroyInstance();

    // `ids` and `points` pair up by index. A began for an id already down, or a moved/ended/
    // cancelled for an id not down, is ignored for that id.
    void touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void touchBegan(int id, const Vec2& point) { touchesBegan({id}, {point}); }
    void touchMoved(int id, const Vec2& point) { touchesMoved({id}, {point}); }
    void touchEnded(int id, const Vec2& point) { touchesEnded({id}, {point}); }
    void touchCancelled(int id, const Vec2& point) { touchesCancelled({id}, {point}); }
    // Cancels every touch that is down, at its last location (the window lost focus).
    void cancelAllTouches();

    void keyPressed(EventKeyboard::KeyCode code);
    void keyReleased(EventKeyboard::KeyCode code);

    // Touches currently down.
    std::size_t activeTouchCount() const { return _active.size(); }
    Touch* getActiveTouch(int id) const;

  private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void report(Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& points);
    EventDispatcher* target() const;

    EventDispatcher* _dispatcher;
    std::map<int, RefPtr<Touch>> _active;
};

} // namespace engine
