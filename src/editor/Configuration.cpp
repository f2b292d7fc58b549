// jw::Configuration: the editor's scale set from the frame size, and its hit tests.
#include "editor/Configuration.h"

#include "editor/EditorNodes.h"
#include "scene/Node.h"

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
    // Uses the current scales, so initConfig must set them before it builds the rectangles.
    return engine::Rect(x * xScale, y * yScale, w * xScale, h * yScale);
}
} // namespace

// A 1920 x 1080 frame gives xScale 2, yScale 1.6875 and minScale 1.6875. The 960 units then cover
// 1620 pixels, leaving an xOffset of 150 on either side and a yOffset of 0.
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

// Only the content size and minScale count; the node's own scale and anchor are not consulted.
bool Configuration::isPoint_Hit_Rect(const engine::Vec2& point, const engine::Node* sprite) {
    if (!sprite) return false;
    const engine::Size size = sprite->getContentSize();
    return EditorNodes::inCentred(point, sprite->getPosition(), size.width * minScale,
                                  size.height * minScale);
}

bool Configuration::isPoint_Hit_Rect(const engine::Vec2& point, float x, float y, float width, float height) {
    return EditorNodes::inCentred(point, engine::Vec2(x, y), width * minScale, height * minScale);
}

bool Configuration::isPoint_Hit_Rect(const engine::Vec2& point, float x, float y, float width, float height,
                                     float anchorX, float anchorY) {
    // With x = 300, width 100 and minScale 1.5 the area runs from 225 to 375, and upwards from y.
    if (anchorX == 0.5f && anchorY == 0.0f)
        return EditorNodes::inRect(point, x - width * minScale / 2, y, width * minScale, height * minScale);
    // Stretches by the separate axis scales, unlike the overload without an anchor: on a 1920 x
    // 1080 frame a width of 100 covers 200 pixels here but 168.75 there.
    if (anchorX == 0.5f && anchorY == 0.5f)
        return EditorNodes::inCentred(point, engine::Vec2(x, y), width * xScale, height * yScale);
    return false;
}

} // namespace jw
