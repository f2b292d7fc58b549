// jw::Configuration: the editor's scale set from the frame size.
#include "editor/Configuration.h"

namespace jw {

float xScale = 0.0f;
float yScale = 0.0f;
float minScale = 0.0f;
float xOffset = 0.0f;
float yOffset = 0.0f;
engine::Rect cliprect1;
engine::Rect cliprect2;
engine::Rect chipRect;
engine::Rect chipRect3;
engine::Dictionary* gameLevelDataDicitonary = nullptr;

namespace {
// A design-space rectangle in pixels: x and width by xScale, y and height by yScale.
engine::Rect scaled(float x, float y, float w, float h) {
    return engine::Rect(x * xScale, y * yScale, w * xScale, h * yScale);
}
} // namespace

void Configuration::initConfig(const engine::Size& frameSize) {
    xScale = frameSize.width / 960.0f;
    yScale = frameSize.height / 640.0f;
    minScale = xScale <= yScale ? xScale : yScale;
    xOffset = (frameSize.width - minScale * 960.0f) * 0.5f;
    yOffset = (frameSize.height - minScale * 640.0f) * 0.5f;
    cliprect1 = scaled(100, 140, 640, 415);
    cliprect2 = scaled(0, 140, 820, 415);
    chipRect = scaled(100, 140, 640, 415);
    chipRect3 = scaled(100, 140, 1000, 415);
}

} // namespace jw
