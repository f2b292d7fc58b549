// Draw-node primitives, tessellated into triangles when added.
#include "render/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "scene/Renderer.h"

namespace engine {

// Turns each requested shape into flat-coloured triangles in the node's own coordinates and
// submits the whole list in one call when the node is drawn. The shape methods reduce to fans,
// quads and round-ended strokes, which all end up appended to one triangle list in call order.
// That list persists between frames until it is cleared, so a caller that redraws a changing shape
// must clear it first. Drawing only reads the list, applying the world transform, displayed colour
// and opacity to scratch copies.
DrawNode::DrawNode() = default;

DrawNode* DrawNode::create() {
    auto* d = new DrawNode();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool DrawNode::init() { return Node::init(); }

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    _triangles.push_back({{a, b, c}, color});
}

// The corners must go round the outline, because the quad is split along the a-c diagonal; a
// crossed order would make the two halves overlap.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    drawSolidCircle(centre, radius, 0, 32, color);
}

void DrawNode::drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(centre, radius, angle, segments, 1.0f, 1.0f, color);
}

// Builds a fan around the centre. The loop runs to i == segments so that the last point returns to
// the start angle and closes the ring: 4 segments visit 5 points and add 4 triangles.
void DrawNode::drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    if (radius <= 0) return;
    segments = std::clamp(segments, 3u, 360u);
    const float step = 2.0f * kPi / float(segments);
    Vec2 prev;
    for (unsigned int i = 0; i <= segments; ++i) {
        float a = angle + step * float(i);
        Vec2 p(centre.x + std::cos(a) * radius * scaleX, centre.y + std::sin(a) * radius * scaleY);
        if (i > 0) addTriangle(centre, prev, p, color);
        prev = p;
    }
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    addQuad(o, Vec2(d.x, o.y), d, Vec2(o.x, d.y), color);
}

void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    drawLine(o, Vec2(d.x, o.y), color);
    drawLine(Vec2(d.x, o.y), d, color);
    drawLine(d, Vec2(o.x, d.y), color);
    drawLine(Vec2(o.x, d.y), o, color);
}

// Fills with a fan from v[0], so 5 vertices give 3 triangles.
void DrawNode::drawPolygon(const Vec2* v, int count, const Color4F& fill, float borderWidth, const Color4F& border) {
    if (!v || count < 3) return;
    if (fill.a > 0)
        for (int i = 1; i + 1 < count; ++i) addTriangle(v[0], v[i], v[i + 1], fill);
    // The modulo joins the last vertex to the first. borderWidth is passed as a segment radius, so
    // the stroke reaches that far on both sides of the edge.
    if (borderWidth > 0 && border.a > 0)
        for (int i = 0; i < count; ++i) drawSegment(v[i], v[(i + 1) % count], borderWidth, border);
}

void DrawNode::drawSolidPoly(const Vec2* v, unsigned int count, const Color4F& color) {
    drawPolygon(v, int(count), color, 0, Color4F());
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    Vec2 dir = (to - from).getNormalized();
    // Coincident ends have no direction to build a normal from, so a dot stands in for the stroke.
    if (dir.isZero()) {
        drawDot(from, radius, color);
        return;
    }
    // Normal scaled to the radius: from (0,0) to (10,0) with radius 2 gives (0,2), a band from y =
    // -2 to y = 2.
    Vec2 n(-dir.y * radius, dir.x * radius);
    addQuad(from + n, to + n, to - n, from - n, color);
    drawSolidCircle(from, radius, 0, 16, color);
    drawSolidCircle(to, radius, 0, 16, color);
}

// The half-unit normal makes a line one local unit thick, without caps, so its thickness scales
// with the node.
void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    Vec2 dir = (to - from).getNormalized();
    Vec2 n(-dir.y * 0.5f, dir.x * 0.5f);
    addQuad(from + n, to + n, to - n, from - n, color);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, color);
}

void DrawNode::clear() { _triangles.clear(); }

// Returns false and leaves `out` untouched when nothing is queued.
bool DrawNode::getPrimitiveBounds(Rect& out) const {
    if (_triangles.empty()) return false;
    float x0 = _triangles[0].p[0].x, x1 = x0, y0 = _triangles[0].p[0].y, y1 = y0;
    for (const auto& t : _triangles)
        for (const auto& p : t.p) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    out = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& world) {
    if (!renderer || !renderer->drawsPixels() || _triangles.empty()) return;
    // Clearing keeps the vectors' capacity, so repeated draws need not allocate again.
    _vertexScratch.clear();
    _indexScratch.clear();
    float opacity = _displayedOpacity / 255.0f;
    // Clamps before scaling, since float components outside 0..1 would not fit a byte.
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const auto& t : _triangles) {
        Color4B c(byte(t.color.r * _displayedColor.r / 255.0f), byte(t.color.g * _displayedColor.g / 255.0f),
                  byte(t.color.b * _displayedColor.b / 255.0f), byte(t.color.a * opacity));
        for (const auto& p : t.p) {
            _indexScratch.push_back(int(_vertexScratch.size()));
            _vertexScratch.push_back({world.apply(p), c, Vec2()});
        }
    }
    renderer->drawTriangles(nullptr, _vertexScratch.data(), int(_vertexScratch.size()), _indexScratch.data(),
                            int(_indexScratch.size()), _blendFunc);
}

}  // namespace engine
