// Progress timers (radial sweep and bar reveal as polygons over the sprite quad) and their
// actions.
#include "render/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "render/DrawHelpers.h"
#include "render/Effects.h"

namespace engine {

// Turns a percentage into a polygon over the unit square of a sprite's quad, then maps that
// polygon to positions and texture coordinates and hands it to the renderer as triangles. The
// setters store clamped values and build no geometry; the polygon is worked out anew on each draw,
// so a change shows at the next one. The two actions at the end reach the timer through
// setPercentage alone.
ProgressTimer::ProgressTimer() = default;

ProgressTimer::~ProgressTimer() { ENGINE_SAFE_RELEASE(_sprite); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    if (!p->initWithSprite(sprite)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    Node::setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    // The new sprite is retained before the old one is released, in case the old one holds the
    // last reference to it.
    ENGINE_SAFE_RETAIN(sprite);
    ENGINE_SAFE_RELEASE(_sprite);
    _sprite = sprite;
    Node::setContentSize(sprite ? sprite->rawContentSize() : Size());
}

// The clamp also covers actions whose interpolated value runs outside 0 to 100.
void ProgressTimer::setPercentage(float p) { _percentage = std::clamp(p, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& m) {
    _midpoint = Vec2(std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    _barChangeRate = Vec2(std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f));
}

std::vector<Vec2> ProgressTimer::shownPolygon() const {
    float alpha = _percentage / 100.0f;
    std::vector<Vec2> poly;
    // An empty polygon means nothing is shown; draw stops on fewer than three points.
    if (alpha <= 0) return poly;
    // With midpoint (0, 0.5), rate (1, 0) and 25 percent, ox is 0.25 and oy is 1, giving the box
    // (0, 0) to (0.25, 1). The corners go round from the minimum, so points 0 and 2 are opposite;
    // draw relies on that to find the centre.
    if (_type == Type::BAR) {
        // Along an axis with rate 1 the box spans alpha of the side, split about the midpoint;
        // with rate 0 it spans the whole side.
        float ox = (1 - _barChangeRate.x) + alpha * _barChangeRate.x;
        float oy = (1 - _barChangeRate.y) + alpha * _barChangeRate.y;
        Vec2 mn(_midpoint.x - _midpoint.x * ox, _midpoint.y - _midpoint.y * oy);
        Vec2 mx(_midpoint.x + (1 - _midpoint.x) * ox, _midpoint.y + (1 - _midpoint.y) * oy);
        poly = {mn, Vec2(mx.x, mn.y), mx, Vec2(mn.x, mx.y)};
        return poly;
    }
    // A full turn returns plain corners in the same order as the bar, because draw takes its box
    // path at 100 percent whatever the type.
    if (alpha >= 1) return {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    // Radial: a fan about the midpoint through the square's boundary, from 12 o'clock.
    const Vec2 c = _midpoint;
    auto boundaryPoint = [&c](float theta) {
        // Direction measured clockwise from up.
        Vec2 d(std::sin(theta), std::cos(theta));
        // Of the edges the ray heads towards, the nearest one gives t. The 1e-6 limits skip edges
        // the ray runs almost parallel to; a unit direction always has one larger component, so
        // 1e9 never survives. From (0.5, 0.5) at a quarter turn, d is about (1, 0), t is 0.5 and
        // the point is (1, 0.5).
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
        return Vec2(c.x + d.x * t, c.y + d.y * t);
    };
    auto cornerAngle = [&c](const Vec2& p) {
        // Passing x before y puts zero at 12 o'clock.
        float a = std::atan2(p.x - c.x, p.y - c.y);  // clockwise from up
        if (a < 0) a += 2 * kPi;
        return a;
    };
    float sweep = alpha * 2 * kPi;
    struct Stop {
        float angle;
        Vec2 p;
    };
    std::vector<Stop> stops;
    stops.push_back({0, boundaryPoint(0)});
    for (Vec2 corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        // A corner that coincides with the midpoint has no direction, so it gets no angle.
        if (corner == c) continue;
        float a = cornerAngle(corner);
        // Reversed, angles are measured counter-clockwise: the top right corner seen from the
        // centre goes from pi/4 to 7pi/4. The test against sweep then works for both directions.
        if (_reverse) a = a > 0 ? 2 * kPi - a : 0;
        // Strict bounds leave out corners at the very start or end, where a boundary point already
        // stands.
        if (a > 0 && a < sweep) stops.push_back({a, corner});
    }
    stops.push_back({sweep, boundaryPoint(_reverse ? -sweep : sweep)});
    // The end stop is added last and the corner order depends on direction and midpoint, so the
    // fan needs sorting. At 25 percent from the centre the stops are (0.5, 1), (1, 1) and (1,
    // 0.5).
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.angle < b.angle; });
    poly.push_back(c);
    for (const auto& s : stops) poly.push_back(s.p);
    return poly;
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& world) {
    if (!renderer || !renderer->drawsPixels() || !_sprite) return;
    Rect quad;
    QuadUV uv;
    if (!_sprite->getDrawQuad(quad, uv)) return;
    std::vector<Vec2> poly = shownPolygon();
    if (poly.size() < 3) return;
    // A program state set on the timer takes precedence over the sprite's own.
    Texture2D* tex = EffectCache::derive(_sprite->getTexture(), getGLProgramState() ? getGLProgramState()
                                                                                      : _sprite->getGLProgramState());
    // Timer and sprite opacities multiply, with 255 as one: 128 and 128 give 64. The colour
    // channels below combine the same way.
    uint8_t opacity = uint8_t(int(_displayedOpacity) * _sprite->rawDisplayedOpacity() / 255);
    Color3B sc = _sprite->rawDisplayedColor();
    Color4B color(uint8_t(_displayedColor.r * sc.r / 255), uint8_t(_displayedColor.g * sc.g / 255),
                  uint8_t(_displayedColor.b * sc.b / 255), opacity);
    // The sprite's quad is laid out in the timer's own space (its position is not used).
    const AffineTransform& spriteWorld = world;
    // Blending all four corner coordinates keeps frames stored with a quarter turn correct without
    // a special case.
    auto bilerp = [](const QuadUV& q, const Vec2& t) {
        Vec2 bottom = q.bl.lerp(q.br, t.x), top = q.tl.lerp(q.tr, t.x);
        return bottom.lerp(top, t.y);
    };
    std::vector<RenderVertex> v;
    std::vector<int> idx;
    // Vertex i matches polygon point i; the index lists below count on it, so extra points are
    // added only after this loop.
    for (const Vec2& p : poly) {
        Vec2 local(quad.origin.x + p.x * quad.size.width, quad.origin.y + p.y * quad.size.height);
        v.push_back({spriteWorld.apply(local), color, bilerp(uv, p)});
    }
    if (_type == Type::BAR || _percentage >= 100) {
        // A box: four triangles about its centre, so SDL's software renderer never turns it
        // into a plain blit (which would drop a rotated frame's quarter turn).
        Vec2 mid = (poly[0] + poly[2]) * 0.5f;
        Vec2 local(quad.origin.x + mid.x * quad.size.width, quad.origin.y + mid.y * quad.size.height);
        v.push_back({spriteWorld.apply(local), color, bilerp(uv, mid)});
        idx = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    } else {
        // A fan about the midpoint; each triangle is halved at its outer edge for the same
        // reason (two fan triangles can form an axis-aligned rectangle).
        int n = int(poly.size());
        // Each outer edge gets a midpoint vertex, whose index is read before the push. A
        // four-point polygon yields two edges, six vertices and four triangles.
        for (int i = 1; i + 1 < n; ++i) {
            Vec2 m = (poly[i] + poly[i + 1]) * 0.5f;
            Vec2 local(quad.origin.x + m.x * quad.size.width, quad.origin.y + m.y * quad.size.height);
            int mi = int(v.size());
            v.push_back({spriteWorld.apply(local), color, bilerp(uv, m)});
            idx.insert(idx.end(), {0, i, mi, 0, mi, i + 1});
        }
    }
    renderer->drawTriangles(tex, v.data(), int(v.size()), idx.data(), int(idx.size()), _sprite->getBlendFunc());
}

// ---- Actions --------------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration, percentage);
    a->autorelease();
    return a;
}

bool ProgressTo::initWithDuration(float duration, float percentage) {
    // Only the end value is stored here; the start value is read from the timer in
    // startWithTarget.
    _to = percentage;
    return ActionInterval::initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Reading the value at start lets the action continue from wherever the timer stands by then.
    // For any other kind of target update does nothing.
    _from = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target)) timer->setPercentage(_from + (_to - _from) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration, fromPercentage, toPercentage);
    a->autorelease();
    return a;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    // Both ends are fixed here, so a repeated run begins from the same value. They are not
    // clamped: from -100 to 100, the timer stays at 0 for the first half.
    _from = fromPercentage;
    _to = toPercentage;
    return ActionInterval::initWithDuration(duration);
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target)) timer->setPercentage(_from + (_to - _from) * t);
}

}  // namespace engine
