// Geometry and small value types: 2-D vectors, sizes, rectangles, affine transforms,
// colours and blend functions. Angles are in degrees at the API unless a name says radians.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

// Small inline value types for positions, areas, transforms, colours and blending, with the
// arithmetic that joins them. Vec2 and Size make up Rect, and AffineTransform maps points and
// rectangles, chaining through then() and undoing through inverse(). Most operations return a new
// value and leave their operands alone; the compound assignments and normalize() change the object
// in place. Nothing here allocates or keeps mutable shared state. Comparisons are exact, field by
// field, with no tolerance for rounding.
constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float d) { return d * kPi / 180.0f; }
inline float radiansToDegrees(float r) { return r * 180.0f / kPi; }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not caught; float division then gives infinities or NaN.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Two results that differ by one rounding step compare unequal, so computed positions are
    // better compared by distance.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector (y up), negative when clockwise,
    // zero when parallel: (1, 0) cross (0, 1) is 1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are merely compared; compare it with the square of the
    // limit.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    // Angle of the vector in radians (atan2(y, x)).
    float getAngle() const { return std::atan2(y, x); }
    // Signed angle in radians from this vector to o.
    float getAngle(const Vec2& o) const { return std::atan2(cross(o), dot(o)); }
    // A zero vector normalises to zero, never NaN.
    Vec2 getNormalized() const {
        float l = length();
        if (l <= 0.0f) return {0, 0};
        return {x / l, y / l};
    }
    void normalize() { *this = getNormalized(); }
    // Rotates counter-clockwise by `radians` about `pivot`.
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        // Work relative to the pivot, then add it back. Turning (2, 1) about (1, 1) by a quarter
        // turn: d is (1, 0), which becomes (0, 1), giving (1, 2).
        Vec2 d = *this - pivot;
        return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
    }
    // t is not clamped: from (0, 0) to (10, 20), 0.25 gives (2.5, 5) and 1.5 overshoots to (15,
    // 30).
    Vec2 lerp(const Vec2& o, float t) const { return *this + (o - *this) * t; }
    bool isZero() const { return x == 0 && y == 0; }
    // Declared here and defined below the struct, because a type is still incomplete inside its
    // own body and cannot hold a constant of itself by value.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
};
// inline lets every source file that includes this header share one definition without a duplicate
// symbol at link time.
inline const Vec2 Vec2::ZERO{0, 0};
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline Vec2 operator*(float s, const Vec2& v) { return v * s; }
using Point = Vec2;

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }
    static const Size ZERO;
};
inline const Size Size::ZERO{0, 0};

// An origin at the lower-left corner (y up) and an extent. Nothing normalises a negative size: the
// max edge would then lie below the min edge, and the tests below count on min not exceeding max.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }
    // Edges inclusive.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Apart only when one rectangle ends strictly before the other begins, so touching edges
    // count: (0, 0, 10, 10) and (10, 0, 5, 5) intersect, although intersection() gives them a
    // zero-sized overlap.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // An empty rectangle still counts as a point to cover: the union of ZERO and (5, 5, 1, 1) is
    // (0, 0, 6, 6), so do not start from ZERO when gathering bounds.
    Rect unionWithRect(const Rect& r) const {
        float minX = std::fmin(getMinX(), r.getMinX()), minY = std::fmin(getMinY(), r.getMinY());
        float maxX = std::fmax(getMaxX(), r.getMaxX()), maxY = std::fmax(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
    // The overlap; zero-sized (at the overlap's lower-left corner) when there is none.
    Rect intersection(const Rect& r) const {
        float x0 = std::fmax(getMinX(), r.getMinX()), y0 = std::fmax(getMinY(), r.getMinY());
        float x1 = std::fmin(getMaxX(), r.getMaxX()), y1 = std::fmin(getMaxY(), r.getMaxY());
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator==(const Rect& r) const { return equals(r); }
    static const Rect ZERO;
};
inline const Rect Rect::ZERO{0, 0, 0, 0};

// 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, which is why identity() can return an empty initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive degrees rotate clockwise on screen (y up), as nodes do.
    static AffineTransform rotationClockwise(float degrees) {
        float r = degreesToRadians(degrees);
        float cs = std::cos(r), sn = std::sin(r);
        // At 90 degrees cs is about 0 and sn is 1, so (1, 0) maps to (0, -1): from pointing right
        // to pointing down, which is clockwise with y up.
        return {cs, -sn, sn, cs, 0, 0};
    }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this then other: the result maps p to other.apply(this->apply(p)).
    AffineTransform then(const AffineTransform& o) const {
        // Order matters. translation(10, 0).then(scaling(2, 2)) has tx = 10 * 2 = 20, so x = 1
        // maps to 22; scaling first and moving afterwards maps it to 12.
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0 on one axis, has no inverse.
        // The identity stands in for it, which avoids dividing by zero but does not map points
        // back.
        if (det == 0.0f) return identity();
        float id = 1.0f / det;
        // The translation is undone in the inverted axes. For x' = 2x + 10 and y' = 2y, det is 4
        // and tx becomes (0 - 2 * 10) / 4 = -5, so x = x' / 2 - 5.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // Axis-aligned bounding box of a rectangle under this transform.
    Rect applyToRect(const Rect& r) const {
        // All four corners are needed, since a rotation can make any of them the extreme one. (0,
        // 0, 2, 1) turned 90 degrees clockwise spans x from 0 to 1 and y from -2 to 0, giving (0,
        // -2, 1, 2).
        Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                     apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (auto& q : p) {
            minX = std::fmin(minX, q.x); maxX = std::fmax(maxX, q.x);
            minY = std::fmin(minY, q.y); maxY = std::fmax(maxY, q.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};
inline Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t) { return t.applyToRect(r); }
inline Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t) { return t.apply(p); }

struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;
};
inline const Color3B Color3B::WHITE{255, 255, 255};
inline const Color3B Color3B::BLACK{0, 0, 0};
inline const Color3B Color3B::RED{255, 0, 0};
inline const Color3B Color3B::GREEN{0, 255, 0};
inline const Color3B Color3B::BLUE{0, 0, 255};
inline const Color3B Color3B::YELLOW{255, 255, 0};
inline const Color3B Color3B::ORANGE{255, 127, 0};
inline const Color3B Color3B::GRAY{166, 166, 166};
inline const Color3B Color3B::MAGENTA{255, 0, 255};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Not explicit, so a Color3B can be passed where a Color4B is wanted and becomes opaque.
    constexpr Color4B(const Color3B& c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
    static const Color4B WHITE, BLACK, TRANSPARENT_BLACK;
};
inline const Color4B Color4B::WHITE{255, 255, 255, 255};
inline const Color4B Color4B::BLACK{0, 0, 0, 255};
inline const Color4B Color4B::TRANSPARENT_BLACK{0, 0, 0, 0};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 0..255 onto 0..1, so 255 gives exactly 1 and 127 about 0.498. Being explicit, the
    // change of scale has to be spelled out by the caller.
    explicit Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    explicit Color4F(const Color3B& c, float a_ = 1.0f) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(a_) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4F WHITE, BLACK;
};
inline const Color4F Color4F::WHITE{1, 1, 1, 1};
inline const Color4F Color4F::BLACK{0, 0, 0, 1};

// Blend factors, with the GL values the game's data files use.
namespace blend {
// These numbers must keep matching OpenGL's, because they are compared with and read as the values
// in data; renumbering them would change what stored blend settings mean.
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr uint32_t DST_ALPHA = 0x0304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr uint32_t DST_COLOR = 0x0306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace blend

// Factors for the usual blend, result = source * src + destination * dst. The default suits
// colours already multiplied by their alpha.
struct BlendFunc {
    uint32_t src = blend::ONE;
    uint32_t dst = blend::ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static const BlendFunc DISABLE, ALPHA_PREMULTIPLIED, ALPHA_NON_PREMULTIPLIED, ADDITIVE, ONE_ONE;
};
// Source * 1 + destination * 0: the source simply overwrites what was there.
inline const BlendFunc BlendFunc::DISABLE{blend::ONE, blend::ZERO};
// For white at half alpha, stored as 0.5, over black: 0.5 * 1 + 0 * 0.5 = 0.5. Using SRC_ALPHA
// here would apply the alpha twice and give 0.25.
inline const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
// For colours not yet multiplied by alpha: white at half alpha is stored as 1, and 1 * 0.5 gives
// the same 0.5 over black.
inline const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
// The destination is kept in full, so drawing can only brighten; alpha still scales how much is
// added.
inline const BlendFunc BlendFunc::ADDITIVE{blend::SRC_ALPHA, blend::ONE};
// Adds the source unscaled, so its alpha has no effect on the colour added.
inline const BlendFunc BlendFunc::ONE_ONE{blend::ONE, blend::ONE};

}  // namespace engine
