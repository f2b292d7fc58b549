// Gradient layers: corner colours from the projection of each corner on the direction.
#include "render/LayerGradient.h"

#include <algorithm>
#include <cmath>

#include "scene/Renderer.h"

namespace engine {

// Draws a rectangle whose four corners are coloured by how far each lies along a direction vector,
// leaving the blend between them to the triangles. The create overloads funnel into initWithColor,
// which stores the two colours, their alphas and the vector. Each draw recomputes the corners
// through colorAt, so changes to size, tint or opacity need no cache refresh.
LayerGradient::LayerGradient() = default;

LayerGradient* LayerGradient::create() { return create(Color4B::BLACK, Color4B::BLACK, Vec2(0, -1)); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0, -1));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    auto* l = new LayerGradient();
    if (!l->initWithColor(start, end, vector)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    _startColor = Color3B(start.r, start.g, start.b);
    _endColor = Color3B(end.r, end.g, end.b);
    _startOpacity = start.a;
    _endOpacity = end.a;
    _vector = vector;
    // The tint stays white: the gradient colours are its own.
    return LayerColor::initWithColor(Color4B(255, 255, 255, 255));
}

Color4B LayerGradient::colorAt(const Vec2& unit) const {
    Vec2 u = _vector.getNormalized();
    // Dividing by |x| + |y| makes the corner the vector points to give exactly 1 and the opposite
    // one -1. For (1, 1), corner (0, 0) gets t = 0, (1, 1) gets t = 1 and the other two 0.5. A
    // zero norm skips the division and yields the halfway mix everywhere.
    float norm = std::fabs(u.x) + std::fabs(u.y);
    float s = norm > 0 ? ((unit.x * 2 - 1) * u.x + (unit.y * 2 - 1) * u.y) / norm : 0;
    // The start colour sits at the vector's tail: with (0, -1) along the top edge.
    float t = std::clamp((s + 1) / 2, 0.0f, 1.0f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    float op = _displayedOpacity / 255.0f;
    auto ch = [&](uint8_t a, uint8_t b, uint8_t tint) {
        return uint8_t(std::lround(std::clamp(mix(a, b) * tint / 255.0f, 0.0f, 255.0f)));
    };
    return Color4B(ch(_startColor.r, _endColor.r, _displayedColor.r), ch(_startColor.g, _endColor.g, _displayedColor.g),
                   ch(_startColor.b, _endColor.b, _displayedColor.b),
                   uint8_t(std::lround(std::clamp(mix(_startOpacity, _endOpacity) * op, 0.0f, 255.0f))));
}

void LayerGradient::draw(Renderer* renderer, const AffineTransform& world) {
    if (!renderer || !renderer->drawsPixels()) return;
    float w = _contentSize.width, h = _contentSize.height;
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {world.apply(Vec2(corners[i].x * w, corners[i].y * h)), colorAt(corners[i]), Vec2()};
    // Both triangles share the diagonal between corners 1 and 2, so the corner order above must
    // stay in step with these indices.
    static const int idx[6] = {0, 1, 2, 2, 1, 3};
    renderer->drawTriangles(nullptr, v, 4, idx, 6, _blendFunc);
}

}  // namespace engine
