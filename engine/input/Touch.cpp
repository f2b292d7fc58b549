// Touch position bookkeeping.
#include "input/Touch.h"

namespace engine {

// Builds the touch history: (10, 20) then (15, 20) leaves start and previous at (10, 20), delta
// (5, 0).
void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    _prevPoint = _point;
    _point = Vec2(x, y);
    if (!_started) {
        _started = true;
        _startPoint = _point;
        _prevPoint = _point;
    }
}

} // namespace engine
