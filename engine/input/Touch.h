// One finger (or the mouse button) on the screen, tracked from began to ended/cancelled.
// All locations are in window coordinates with the origin at the lower left, y up.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Touch : public Ref {
  public:
    Touch() = default;

    int getID() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prevPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    // Movement since the previous location.
    Vec2 getDelta() const { return _point - _prevPoint; }

    // Records a new position: the current one becomes the previous one. The first call also
    // sets the start location (and the previous one, so the first delta is zero).
    void setTouchInfo(int id, float x, float y);

  private:
    int _id = 0;
    bool _started = false;
    Vec2 _startPoint, _point, _prevPoint;
};

} // namespace engine
