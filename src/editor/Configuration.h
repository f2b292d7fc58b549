// jw::Configuration: the scale set of the second level editor. It turns the view's frame size
// into the factors with which that editor lays out its screens in the 960 x 640 design space
// (positions by xScale / yScale, buttons and labels by minScale), the centring offsets and the
// editor's clip rectangles. The start-up fills them once, so they exist on every start whether
// or not an editor is opened; they have no effect on the game's own screens.
#pragma once

#include "base/Geometry.h"

namespace engine {
class Dictionary;
}

namespace jw {

// Zero until Configuration::initConfig runs.
extern float xScale;
extern float yScale;
extern float minScale;
extern float xOffset;
extern float yOffset;
extern engine::Rect cliprect1;
extern engine::Rect cliprect2;
extern engine::Rect chipRect;
extern engine::Rect chipRect3;
// The second editor's file last loaded; null until then (not owned here).
extern engine::Dictionary* gameLevelDataDicitonary;

class Configuration {
  public:
    // Sets every value above from the frame size (width, height in pixels).
    static void initConfig(const engine::Size& frameSize);

    static float get_xScale() { return xScale; }
    static float get_yScale() { return yScale; }
    static float get_minScale() { return minScale; }
    static float get_xOffset() { return xOffset; }
    static float get_yOffset() { return yOffset; }
};

} // namespace jw
