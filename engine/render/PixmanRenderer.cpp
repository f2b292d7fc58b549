// CPU back end: targets and clips, quad recognition and the three quad paths, pixman-rasterised
// triangle groups, layers and read-back.
#include "render/PixmanRenderer.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "render/DrawHelpers.h"
#include "render/Image.h"
#include "render/PixelSpans.h"
#include "render/SdlWindow.h"
#include "render/Texture2D.h"

namespace engine {

namespace {

// Draws coloured and textured triangles into premultiplied pixman images kept on a stack of
// targets, the view at the bottom and layers above it. drawTriangles turns vertices into target
// pixels and texels, sends recognised quads to drawQuad and collects other triangles into groups
// that drawGroup paints through a one-bit coverage mask. Quads end in a pixman composite or in the
// span loop. The drawing paths rely on _clip, which applyClip rebuilds when the targets or the
// clip stack change, and share _vertices, _indices and _scratch, which are refilled as they draw.
constexpr int kMaxSide = 8192;
constexpr double kPosEps = 0.01;   // pixels: float corners of one quad agree this well
constexpr double kTexEps = 0.01;   // texels
constexpr double kColorEps = 1.5;  // colour units: rounded corner colours of one gradient
constexpr double kFarAway = 1e7;   // pixels: vertices further out are treated as broken
constexpr double kFixedLimit = 30000;  // pixman's 16.16 transforms hold magnitudes below 32768

bool additiveBlend(const BlendFunc& b) {
    // Textures hold straight alpha, so both "normal" pairs are ordinary alpha blending; the two
    // additive pairs add. Anything else blends normally.
    return b.dst == blend::ONE && (b.src == blend::SRC_ALPHA || b.src == blend::ONE);
}

// With null bits pixman allocates the pixels itself and clears them, so a new layer starts
// transparent. Rows are exactly width words with no padding; beginFrame, drawSpans and the
// read-back index pixels on that basis.
pixman_image_t* newImage(int width, int height) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, width * 4);
}

uint32_t premultipliedOf(const Color4B& c) { return pixelspans::premultiplied(c.r, c.g, c.b, c.a); }

pixelspans::Modulate modulateOf(const Color4B& c) {
    // Rounds to nearest, so a white tint gives exactly the opacity: (255 * 128 + 127) / 255 = 128.
    // No colour factor exceeds the alpha factor, which keeps the sums in the span loop's blend
    // within a byte.
    auto mul = [](unsigned v, unsigned a) { return uint16_t((v * a + 127) / 255); };
    return {mul(c.b, c.a), mul(c.g, c.a), mul(c.r, c.a), c.a};
}

// A value f given at three points (anything with x and y) as an affine function
// k[0] + k[1] x + k[2] y. False when the points are (nearly) on one line.
template <class Point>
bool affineFrom(const Point& p0, const Point& p1, const Point& p2, double f0, double f1, double f2, double k[3]) {
    double ax = p1.x - p0.x, ay = p1.y - p0.y, bx = p2.x - p0.x, by = p2.y - p0.y;
    double det = ax * by - bx * ay;
    // Twice the signed area of the triangle. The negated comparison also rejects NaN, which a
    // plain "det <= 1e-9" test would let through.
    if (!(std::fabs(det) > 1e-9)) return false;
    // Cramer's rule on the two edge vectors. With points (0,0), (10,0), (0,10) and values 0, 5, 0,
    // det is 100, k[1] = 5 * 10 / 100 = 0.5 and k[2] = 0, so the value grows by half a unit per
    // pixel in x.
    k[1] = ((f1 - f0) * by - (f2 - f0) * ay) / det;
    k[2] = (ax * (f2 - f0) - bx * (f1 - f0)) / det;
    k[0] = f0 - k[1] * p0.x - k[2] * p0.y;
    return std::isfinite(k[0]) && std::isfinite(k[1]) && std::isfinite(k[2]);
}

double evaluate(const double k[3], double x, double y) { return k[0] + k[1] * x + k[2] * y; }

// The clamp to 2^30 bounds the result to 2^62, so the conversion cannot overflow 64 bits and some
// headroom is left for stepping along a row.
int64_t toFixed32(double v) { return int64_t(std::clamp(v, -1073741824.0, 1073741824.0) * 4294967296.0); }

pixman_fixed_t toFixed16(double v) { return pixman_double_to_fixed(v); }

// One texel coordinate along a row: k * xc + base with xc the pixel centre. Narrows the
// pixel-centre interval [lo, hi) to where it lies in [0, limit).
struct Slab {
    double k, inverse, limit;
    Slab(double k_, double limit_) : k(k_), inverse(std::fabs(k_) < 1e-12 ? 0 : 1 / k_), limit(limit_) {}
    void narrow(double base, double& lo, double& hi) const {
        if (inverse == 0) {
            // The coordinate is constant along this row, so the row is either kept whole or
            // emptied by making hi equal lo.
            if (base < 0 || base >= limit) hi = lo;
            return;
        }
        // Solves k * xc + base = 0 and = limit. For k = 0.5, base = -1 and limit 4 this gives 2
        // and 10, so centres in [2, 10) remain. A negative k yields the ends in reverse order,
        // hence the swap.
        double s0 = -base * inverse, s1 = (limit - base) * inverse;
        if (s0 > s1) std::swap(s0, s1);
        lo = std::max(lo, s0);
        hi = std::min(hi, s1);
    }
};

// ceil(c - 0.5) for a pixel-centre coordinate c >= 0, without the library call.
int firstPixelAtOrAfter(double c) {
    double t = c - 0.5;
    // Truncation rounds down for positive t and gives 0 for t = -0.5, which is already the
    // ceiling. c = 2.6 gives t = 2.1, n = 2 and result 3; c = 2.5 gives exactly 2.
    int n = int(t);
    return n + (t > double(n) ? 1 : 0);
}

// Sutherland-Hodgman: a convex polygon cut to x0 <= x <= x1, y0 <= y <= y1.
int clipPolygon(double (*poly)[2], int n, double x0, double y0, double x1, double y1) {
    // Cutting a convex polygon by one edge adds at most one corner, so a triangle ends with at
    // most 3 + 4 = 7. The result is copied back into poly, which the caller must therefore size
    // for the output and not just for the input.
    double tmp[16][2];
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        int m = 0;
        auto inside = [&](const double* p) {
            switch (edge) {
                case 0: return p[0] >= x0;
                case 1: return p[0] <= x1;
                case 2: return p[1] >= y0;
                default: return p[1] <= y1;
            }
        };
        // Called only for an edge whose ends lie on different sides of the limit, so the two
        // coordinates differ and the divisor is not zero.
        auto cut = [&](const double* a, const double* b, double* out) {
            double t;
            switch (edge) {
                case 0: t = (x0 - a[0]) / (b[0] - a[0]); break;
                case 1: t = (x1 - a[0]) / (b[0] - a[0]); break;
                case 2: t = (y0 - a[1]) / (b[1] - a[1]); break;
                default: t = (y1 - a[1]) / (b[1] - a[1]); break;
            }
            out[0] = a[0] + (b[0] - a[0]) * t;
            out[1] = a[1] + (b[1] - a[1]) * t;
        };
        for (int i = 0; i < n; ++i) {
            const double* cur = poly[i];
            const double* prev = poly[(i + n - 1) % n];
            bool in = inside(cur), prevIn = inside(prev);
            // The crossing point is emitted before the current corner, which keeps the output in
            // order around the polygon. The fan built from it in drawGroup depends on that order.
            if (in != prevIn && m < 16) cut(prev, cur, tmp[m++]);
            if (in && m < 16) tmp[m][0] = cur[0], tmp[m][1] = cur[1], ++m;
        }
        n = m;
        for (int i = 0; i < n; ++i) poly[i][0] = tmp[i][0], poly[i][1] = tmp[i][1];
    }
    return n;
}

}  // namespace

// Consecutive triangles drawn through one coverage mask: they share one affine colour function
// (a single colour, or one gradient) and, when textured, one affine map to texel space.
struct PixmanRenderer::Group {
    // Both count triangles, not indices: triangle t of the group reads _indices from 3 * t.
    int first = 0, count = 0;
    // When true, color holds the colour of the whole group and channel stays zero. When false,
    // color is merely the first corner's colour and the channel functions decide.
    bool uniform = true;
    Color4B color;
    double channel[4][3] = {};  // straight r, g, b, a
    double texel[2][3] = {};    // u, v
};

// ---- Life cycle, targets and clips ---------------------------------------------------------

std::unique_ptr<PixmanRenderer> PixmanRenderer::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log(LogLevel::Error, "render", "bad offscreen size");
        return nullptr;
    }
    std::unique_ptr<PixmanRenderer> out(new PixmanRenderer());
    pixman_image_t* view = newImage(width, height);
    out->_solid = newImage(1, 1);
    out->_mask = newImage(1, 1);
    if (!view || !out->_solid || !out->_mask) {
        log(LogLevel::Error, "render", "cannot allocate the offscreen view");
        // The view is not in _targets yet, so the destructor, which releases _solid and _mask,
        // would not reach it.
        if (view) pixman_image_unref(view);
        return nullptr;
    }
    // Repeating a single pixel makes these images act as a colour or mask of any size. They are
    // shared scratch: setSolid overwrites the pixel just before a composite that uses it.
    pixman_image_set_repeat(out->_solid, PIXMAN_REPEAT_NORMAL);
    pixman_image_set_repeat(out->_mask, PIXMAN_REPEAT_NORMAL);
    out->_width = width;
    out->_height = height;
    out->_targets.push_back({view, Rect(0, 0, float(width), float(height)), width, height});
    out->applyClip();
    return out;
}

PixmanRenderer::~PixmanRenderer() {
    // Clears the global pointer if it refers to this renderer, so that it does not dangle after
    // destruction.
    if (Renderer::current() == this) Renderer::current() = nullptr;
    for (auto& t : _targets) pixman_image_unref(t.image);
    if (_solid) pixman_image_unref(_solid);
    if (_mask) pixman_image_unref(_mask);
}

// Works only while the view is the sole target; with a layer pushed the call is ignored. The new
// image is allocated before the old one is released, so a failed allocation keeps the old view.
// Old pixels are not carried over.
void PixmanRenderer::resizeView(int width, int height) {
    if (_targets.size() != 1 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
    if (width == _width && height == _height) return;
    pixman_image_t* view = newImage(width, height);
    if (!view) return;
    pixman_image_unref(_targets[0].image);
    _targets[0] = {view, Rect(0, 0, float(width), float(height)), width, height};
    _width = width;
    _height = height;
    applyClip();
}

void PixmanRenderer::setSolid(pixman_image_t* image, uint32_t pixel) { *pixman_image_get_data(image) = pixel; }

void PixmanRenderer::applyClip() {
    Target& t = target();
    Box b{0, 0, t.width, t.height};
    if (!_clips.empty()) {
        const Rect& c = _clips.back();
        auto px = [](double v, int limit) { return v > 0 ? int(std::min(v, double(limit))) : 0; };  // NaN: 0
        // World y points up and rows count down, so the clip's upper edge gives the first row. On
        // a target 100 high at origin 0, a clip from y = 20 to 50 becomes rows 50 to 80. Rounding
        // goes outwards, so partly covered pixels stay inside.
        double worldTop = t.world.getMaxY();
        b.x0 = px(std::floor(double(c.getMinX()) - t.world.origin.x), t.width);
        b.y0 = px(std::floor(worldTop - c.getMaxY()), t.height);
        b.x1 = px(std::ceil(double(c.getMaxX()) - t.world.origin.x), t.width);
        b.y1 = px(std::ceil(worldTop - c.getMinY()), t.height);
        // Outward rounding could turn a rectangle without area into one pixel, so an empty or NaN
        // size is made an empty box explicitly.
        if (!(c.size.width > 0 && c.size.height > 0)) b.x1 = b.x0;
    }
    _clip = b;
    _clipEmpty = b.empty();
    if (b.x0 == 0 && b.y0 == 0 && b.x1 == t.width && b.y1 == t.height) {
        pixman_image_set_clip_region32(t.image, nullptr);  // the image's own bounds: cheaper per composite
        return;
    }
    pixman_region32_t region;
    pixman_region32_init_rect(&region, b.x0, b.y0, unsigned(std::max(0, b.x1 - b.x0)),
                              unsigned(std::max(0, b.y1 - b.y0)));
    pixman_image_set_clip_region32(t.image, &region);
    pixman_region32_fini(&region);
}

// Each stored clip is already cut by those beneath it, so applyClip needs just the last one and
// popping restores the previous state. Clips stay in world units, which lets the same rectangle be
// mapped again when a layer becomes the target.
void PixmanRenderer::pushClipRect(const Rect& worldRect) {
    _clips.push_back(_clips.empty() ? worldRect : _clips.back().intersection(worldRect));
    applyClip();
}

void PixmanRenderer::popClipRect() {
    if (_clips.empty()) return;
    _clips.pop_back();
    applyClip();
}

// Overwrites the current target directly rather than compositing, so neither the clip nor the old
// contents matter. The colour is premultiplied first because the pixels are stored that way.
void PixmanRenderer::beginFrame(const Color4B& c) {
    _drawCalls = 0;
    Target& t = target();
    uint32_t* p = pixman_image_get_data(t.image);
    std::fill(p, p + std::size_t(t.width) * std::size_t(t.height), premultipliedOf(c));
}

// Presents the bottom view only when no layer is left on the stack and a window exists; otherwise
// the call does nothing.
void PixmanRenderer::endFrame() {
    if (_window && _targets.size() == 1)
        _window->present(pixman_image_get_data(_targets[0].image), _width, _height, _width * 4);
}

bool PixmanRenderer::pushLayer(const Rect& worldRect) {
    // Converting NaN or infinity to int below would be undefined, so such rectangles are refused
    // before a target is pushed. On false the stack is unchanged and no matching popLayer is due.
    if (!std::isfinite(worldRect.getMinX()) || !std::isfinite(worldRect.getMinY()) ||
        !std::isfinite(worldRect.getMaxX()) || !std::isfinite(worldRect.getMaxY()))
        return false;
    float x0 = std::floor(worldRect.getMinX()), y0 = std::floor(worldRect.getMinY());
    // The layer grows outwards to whole pixels: x from 10.3 to 20.1 starts at 10 and is 21 - 10 =
    // 11 wide. The clamp gives an empty rectangle one pixel and cuts oversized ones to kMaxSide.
    int w = int(std::clamp(std::ceil(worldRect.getMaxX()) - x0, 1.0f, float(kMaxSide)));
    int h = int(std::clamp(std::ceil(worldRect.getMaxY()) - y0, 1.0f, float(kMaxSide)));
    pixman_image_t* image = newImage(w, h);
    if (!image) {
        log(LogLevel::Warning, "render", "cannot create layer");
        return false;
    }
    _targets.push_back({image, Rect(x0, y0, float(w), float(h)), w, h});
    applyClip();
    return true;
}

bool PixmanRenderer::popLayer(Image& out) {
    if (_targets.size() <= 1) return false;
    // Copied before pop_back destroys the element. The copy carries the image reference, which is
    // released once the pixels have been converted.
    Target top = _targets.back();
    _targets.pop_back();
    Image img(top.width, top.height);
    pixelspans::unpremultiply(pixman_image_get_data(top.image), img.getData(),
                              std::size_t(top.width) * std::size_t(top.height));
    pixman_image_unref(top.image);
    // The clip box is in pixels of the current target, so it must be rebuilt now that the target
    // below is on top again.
    applyClip();
    out = std::move(img);
    return true;
}

// Reads the topmost target, which is a layer if one is pushed, and leaves it in place. Colours at
// low alpha come back coarse: at alpha 1 a channel can only return as 0 or 255.
bool PixmanRenderer::readPixels(Image& out) {
    Target& t = target();
    Image img(t.width, t.height);
    pixelspans::unpremultiply(pixman_image_get_data(t.image), img.getData(),
                              std::size_t(t.width) * std::size_t(t.height));
    out = std::move(img);
    return true;
}

// ---- Drawing -------------------------------------------------------------------------------

void PixmanRenderer::drawSolidRect(const AffineTransform& world, const Rect& r, const Color4B& color,
                                   const BlendFunc& blend) {
    drawRectAsTriangles(*this, world, r, color, blend);
}

void PixmanRenderer::drawTriangles(Texture2D* texture, const RenderVertex* vertices, int vertexCount,
                                   const int* indices, int indexCount, const BlendFunc& blend) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount < 3 || _clipEmpty) return;
    // The indices are checked up front, so one bad index drops the whole call before anything is
    // painted or _vertices is indexed.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    // In coverage mode the texture is dropped and the vertex colours are replaced by opaque white
    // below, so only the shape of the triangles reaches the target.
    if (_coverage) texture = nullptr;
    pixman_image_t* tex = texture ? texture->pixmanImage() : nullptr;
    if (texture && !tex) return;
    double tw = tex ? pixman_image_get_width(tex) : 0, th = tex ? pixman_image_get_height(tex) : 0;
    const Rect& world = target().world;
    const double left = world.origin.x, top = world.getMaxY();
    _vertices.resize(std::size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const RenderVertex& s = vertices[i];
        Vertex& d = _vertices[std::size_t(i)];
        d.x = double(s.position.x) - left;
        d.y = top - double(s.position.y);
        // A broken vertex is only marked here; triangles that use it are skipped later while the
        // rest of the call still draws. The distance limit also keeps later conversions to int in
        // range.
        d.valid = std::isfinite(d.x) && std::isfinite(d.y) && std::fabs(d.x) < kFarAway && std::fabs(d.y) < kFarAway;
        // Clamped: a rect reaching past its texture (bad content) must never read outside it.
        auto unit = [](float t) { return std::isfinite(t) ? std::clamp(double(t), 0.0, 1.0) : 0.0; };
        // Texture coordinates become texels, so 0.5 on a texture 64 wide is 32. Without a texture
        // the size is 0 and the coordinates of all corners collapse to 0, which passes the texel
        // checks in matchQuad.
        d.u = unit(s.uv.x) * tw;
        d.v = unit(s.uv.y) * th;
        d.color = _coverage ? Color4B::WHITE : s.color;
    }
    const bool additive = additiveBlend(blend);
    const int triangles = indexCount / 3;
    // Borrowed from the caller for drawGroup, which looks corners up through it; the pointer must
    // not be relied on after this call.
    _indices = indices;

    // Starts a group at triangle t; false when the triangle is broken or has no area.
    auto start = [&](Group& g, int t) {
        const int* tri = indices + 3 * t;
        const Vertex &a = _vertices[std::size_t(tri[0])], &b = _vertices[std::size_t(tri[1])],
                     &c = _vertices[std::size_t(tri[2])];
        if (!a.valid || !b.valid || !c.valid) return false;
        g = Group();
        g.first = t;
        g.count = 1;
        g.color = a.color;
        g.uniform = a.color == b.color && a.color == c.color;
        double k[3];
        // Fitting zeros is just the area test: k is thrown away, and false means that the corners
        // lie on a line and no colour or texel map can be derived.
        if (!affineFrom(a, b, c, 0, 0, 0, k)) return false;
        if (!g.uniform) {
            auto ch = [](const Color4B& col, int i) { return double(i == 0 ? col.r : i == 1 ? col.g : i == 2 ? col.b : col.a); };
            for (int i = 0; i < 4; ++i) affineFrom(a, b, c, ch(a.color, i), ch(b.color, i), ch(c.color, i), g.channel[i]);
        }
        if (tex) {
            affineFrom(a, b, c, a.u, b.u, c.u, g.texel[0]);
            affineFrom(a, b, c, a.v, b.v, c.v, g.texel[1]);
        }
        return true;
    };
    // True when triangle t continues group g (same colour function and texel map).
    auto fits = [&](const Group& g, int t) {
        const int* tri = indices + 3 * t;
        double k[3];
        const Vertex &a = _vertices[std::size_t(tri[0])], &b = _vertices[std::size_t(tri[1])],
                     &c = _vertices[std::size_t(tri[2])];
        if (!a.valid || !b.valid || !c.valid || !affineFrom(a, b, c, 0, 0, 0, k)) return false;
        // Checking the three corners is enough: affine functions that agree at three points not on
        // one line agree everywhere.
        for (const Vertex* p : {&a, &b, &c}) {
            if (g.uniform) {
                if (p->color != g.color) return false;
            } else {
                const double got[4] = {double(p->color.r), double(p->color.g), double(p->color.b), double(p->color.a)};
                for (int i = 0; i < 4; ++i)
                    if (std::fabs(evaluate(g.channel[i], p->x, p->y) - got[i]) > kColorEps) return false;
            }
            if (tex && (std::fabs(evaluate(g.texel[0], p->x, p->y) - p->u) > kTexEps ||
                        std::fabs(evaluate(g.texel[1], p->x, p->y) - p->v) > kTexEps))
                return false;
        }
        return true;
    };

    Group pending;
    bool open = false;
    // Paints the run collected so far. It must happen before a quad or an unrelated triangle is
    // drawn, or overlapping shapes would blend in the wrong order.
    auto flush = [&]() {
        if (open) drawGroup(tex, pending, additive);
        open = false;
    };
    for (int t = 0; t < triangles;) {
        int corners[4], used = 0;
        if (matchQuad(indices + 3 * t, triangles - t, corners, used)) {
            flush();
            // Quads the direct paths cannot take (untextured and turned, or sampling a skewed
            // or empty texture area) go through a coverage mask like any other triangles.
            if (!drawQuad(tex, corners, additive)) {
                // Regroups just this quad's own triangles, so they do not join the run before or
                // after them. Triangles without area are stepped over.
                for (int k = t; k < t + used;) {
                    Group g;
                    if (!start(g, k)) {
                        ++k;
                        continue;
                    }
                    int next = k + 1;
                    while (next < t + used && fits(g, next)) ++g.count, ++next;
                    drawGroup(tex, g, additive);
                    k = next;
                }
            }
            t += used;
            continue;
        }
        if (open && fits(pending, t)) {
            ++pending.count;
        } else {
            flush();
            // When start refuses the triangle, open becomes false: the triangle is not drawn and
            // the next one must begin a new group.
            open = start(pending, t);
        }
        ++t;
    }
    flush();
}

// Looks for a single-coloured parallelogram at the head of the triangle list, first as two
// triangles sharing an edge, then as four around a centre. On success the corners are in order
// around the shape and used is 2 or 4, the number of triangles the caller must skip.
bool PixmanRenderer::matchQuad(const int* tri, int triangles, int corners[4], int& used) const {
    auto& V = _vertices;
    auto distinct = [](const int* t) { return t[0] != t[1] && t[1] != t[2] && t[0] != t[2]; };
    auto closeTo = [](double a, double b, double eps) { return std::fabs(a - b) <= eps; };
    // Corners in order around, opposite corners 0/2 and 1/3.
    auto parallelogram = [&](const int* c) {
        const Vertex &p0 = V[std::size_t(c[0])], &p1 = V[std::size_t(c[1])], &p2 = V[std::size_t(c[2])],
                     &p3 = V[std::size_t(c[3])];
        if (!p0.valid || !p1.valid || !p2.valid || !p3.valid) return false;
        if (p0.color != p1.color || p0.color != p2.color || p0.color != p3.color) return false;
        // The diagonals of a parallelogram share a midpoint, so opposite corners have equal sums.
        // The same test on u and v ensures that one affine map covers the quad, not a different
        // one per triangle.
        return closeTo(p0.x + p2.x, p1.x + p3.x, kPosEps) && closeTo(p0.y + p2.y, p1.y + p3.y, kPosEps) &&
               closeTo(p0.u + p2.u, p1.u + p3.u, kTexEps) && closeTo(p0.v + p2.v, p1.v + p3.v, kTexEps);
    };
    if (triangles >= 2 && distinct(tri) && distinct(tri + 3)) {
        const int* a = tri;
        const int* b = tri + 3;
        auto inB = [&](int v) { return v == b[0] || v == b[1] || v == b[2]; };
        auto inA = [&](int v) { return v == a[0] || v == a[1] || v == a[2]; };
        int shared[2] = {-1, -1}, ns = 0, ua = -1, ub = -1;
        for (int i = 0; i < 3; ++i) {
            if (inB(a[i])) {
                if (ns < 2) shared[ns] = a[i];
                ++ns;
            } else {
                ua = a[i];
            }
            if (!inA(b[i])) ub = b[i];
        }
        if (ns == 2 && ua >= 0 && ub >= 0) {
            // The unshared corners go opposite each other. Triangles 0,1,2 and 2,1,3 share 1 and
            // 2, so ua = 0, ub = 3 and the order around is 0, 1, 3, 2.
            int c[4] = {ua, shared[0], ub, shared[1]};
            if (parallelogram(c)) {
                std::copy(c, c + 4, corners);
                used = 2;
                return true;
            }
        }
    }
    // Four triangles fanned about the centre of a parallelogram.
    if (triangles >= 4) {
        for (int k = 0; k < 3; ++k) {
            // The centre must be a corner of the first triangle, so its three corners are tried in
            // turn. A candidate has to appear exactly once in each of the four triangles.
            int centre = tri[k];
            int outer[8], n = 0;
            bool all = true;
            for (int t = 0; t < 4 && all; ++t) {
                const int* cur = tri + 3 * t;
                if (!distinct(cur)) all = false;
                int hits = 0;
                for (int i = 0; i < 3; ++i) {
                    if (cur[i] == centre)
                        ++hits;
                    else if (n < 8)
                        outer[n++] = cur[i];
                }
                if (hits != 1) all = false;
            }
            if (!all || n != 8) continue;
            // Each outer corner appears in two triangles; its opposite never shares one with it.
            int o0 = outer[0], neighbours[2], nn = 0, opposite = -1;
            // outer holds two corners per triangle. Around centre 4, the triangles 4,0,1, 4,1,2,
            // 4,2,3 and 4,3,0 give 0,1, 1,2, 2,3, 3,0: the neighbours of 0 are 1 and 3, which
            // leaves 2 as the opposite.
            for (int t = 0; t < 4; ++t) {
                int x = outer[2 * t], y = outer[2 * t + 1];
                if (x == o0 && nn < 2) neighbours[nn++] = y;
                else if (y == o0 && nn < 2) neighbours[nn++] = x;
            }
            for (int i = 0; i < 8; ++i)
                if (outer[i] != o0 && (nn < 2 || (outer[i] != neighbours[0] && outer[i] != neighbours[1])))
                    opposite = outer[i];
            if (nn != 2 || neighbours[0] == neighbours[1] || opposite < 0) continue;
            int count[4] = {0, 0, 0, 0};
            int c[4] = {o0, neighbours[0], opposite, neighbours[1]};
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 4; ++j)
                    if (outer[i] == c[j]) ++count[j];
            // With every corner in exactly two triangles the four edges are o0-n0-opposite-n1.
            if (count[0] != 2 || count[1] != 2 || count[2] != 2 || count[3] != 2) continue;
            if (!parallelogram(c)) return false;
            // Dropping the centre is allowed only if it adds nothing: it must sit at the midpoint,
            // carry the midpoint's texel and have the same colour. The tolerances are doubled
            // because the compared values are.
            const Vertex &m = V[std::size_t(centre)], &p0 = V[std::size_t(c[0])], &p2 = V[std::size_t(c[2])];
            if (!m.valid || m.color != p0.color || !closeTo(2 * m.x, p0.x + p2.x, 2 * kPosEps) ||
                !closeTo(2 * m.y, p0.y + p2.y, 2 * kPosEps) || !closeTo(2 * m.u, p0.u + p2.u, 2 * kTexEps) ||
                !closeTo(2 * m.v, p0.v + p2.v, 2 * kTexEps))
                return false;
            std::copy(c, c + 4, corners);
            used = 4;
            return true;
        }
    }
    return false;
}

// ---- Quads ---------------------------------------------------------------------------------

bool PixmanRenderer::drawQuad(pixman_image_t* tex, const int corners[4], bool additive) {
    // The result tells whether the quad is dealt with, not whether pixels changed: invisible,
    // empty and clipped-away quads return true. False sends the caller to the coverage mask, so it
    // must be returned before anything is painted.
    const Vertex &p0 = _vertices[std::size_t(corners[0])], &p1 = _vertices[std::size_t(corners[1])],
                 &p2 = _vertices[std::size_t(corners[2])], &p3 = _vertices[std::size_t(corners[3])];
    const Color4B color = p0.color;
    if (color.a == 0) return true;  // invisible under both blends
    const double e1x = p1.x - p0.x, e1y = p1.y - p0.y, e2x = p3.x - p0.x, e2y = p3.y - p0.y;
    const double det = e1x * e2y - e2x * e1y;
    if (!(std::fabs(det) > 1e-9)) return true;  // no area
    const double minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const double minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    // Either edge may come first in the corner order, so the first edge can be the horizontal or
    // the vertical one.
    const bool axisAligned = (std::fabs(e1y) <= kPosEps && std::fabs(e2x) <= kPosEps) ||
                             (std::fabs(e1x) <= kPosEps && std::fabs(e2y) <= kPosEps);
    const int op = additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    // Axis-aligned quads cover whole pixels from floor(left) to floor(right), as the SDL back
    // end places its rectangles.
    const Box full{int(std::floor(minX)), int(std::floor(minY)), int(std::floor(maxX)), int(std::floor(maxY))};
    const Box box{std::max(full.x0, _clip.x0), std::max(full.y0, _clip.y0), std::min(full.x1, _clip.x1),
                  std::min(full.y1, _clip.y1)};
    if (!tex) {
        if (!axisAligned) return false;
        if (box.empty()) return true;
        setSolid(_solid, premultipliedOf(color));
        composite(op, _solid, nullptr, false, 0, 0, box);
        return true;
    }
    const double f1u = p1.u - p0.u, f1v = p1.v - p0.v, f2u = p3.u - p0.u, f2v = p3.v - p0.v;
    // Straight means that u runs along the first edge and v along the second; crossed means the
    // reverse, as when a texture area is stored turned. With neither, the texel area is not an
    // upright rectangle and no window can describe it.
    const bool straight = std::fabs(f1v) <= kTexEps && std::fabs(f2u) <= kTexEps;
    const bool crossed = std::fabs(f1u) <= kTexEps && std::fabs(f2v) <= kTexEps;
    if (!straight && !crossed) return false;
    const int tw = pixman_image_get_width(tex), th = pixman_image_get_height(tex);
    const double minU = std::min({p0.u, p1.u, p2.u, p3.u}), maxU = std::max({p0.u, p1.u, p2.u, p3.u});
    const double minV = std::min({p0.v, p1.v, p2.v, p3.v}), maxV = std::max({p0.v, p1.v, p2.v, p3.v});
    // The tolerance stops float noise from pulling in a neighbouring texel: a maxU of 32.004 still
    // ends the window at 32, not 33, and a minU of 15.996 starts it at 16.
    const int vx0 = std::clamp(int(std::floor(minU + kTexEps)), 0, tw), vx1 = std::clamp(int(std::ceil(maxU - kTexEps)), 0, tw);
    const int vy0 = std::clamp(int(std::floor(minV + kTexEps)), 0, th), vy1 = std::clamp(int(std::ceil(maxV - kTexEps)), 0, th);
    if (vx1 - vx0 < 1 || vy1 - vy0 < 1) return false;
    const int vw = vx1 - vx0, vh = vy1 - vy0;
    uint32_t* texels = pixman_image_get_data(tex);
    const int stride = pixman_image_get_stride(tex) / 4;
    const pixelspans::TexelView view{texels + std::size_t(vy0) * std::size_t(stride) + std::size_t(vx0), stride, vw, vh};
    // The map from target pixels to texels.
    const double ia = e2y / det, ib = -e2x / det, ic = -e1y / det, id = e1x / det;
    const double a = f1u * ia + f2u * ic, b = f1u * ib + f2u * id, c = f1v * ia + f2v * ic, d = f1v * ib + f2v * id;
    const double tx = p0.u - a * p0.x - b * p0.y, ty = p0.v - c * p0.x - d * p0.y;
    if (!axisAligned) {
        // The view starts at the window's first texel, so its offset is subtracted. The quad's
        // outline is found per row from where this map stays inside the window, which is why
        // drawSpans is called with exact set.
        const double m[6] = {a, b, tx - vx0, c, d, ty - vy0};
        int y0 = int(std::clamp(std::floor(minY), double(_clip.y0), double(_clip.y1)));
        int y1 = int(std::clamp(std::ceil(maxY), double(_clip.y0), double(_clip.y1)));
        drawSpans(view, m, y0, y1, _clip, true, color, additive);
        return true;
    }
    // Flooring can leave nothing: a quad from x = 10.2 to 10.8 has equal left and right columns.
    // Returning here also keeps the divisions by bw and bh below from dividing by zero.
    if (full.empty() || box.empty()) return true;
    const int bw = full.x1 - full.x0, bh = full.y1 - full.y0;
    // True when u mostly follows x and v follows y; false for a quarter turn, where u follows y
    // instead.
    const bool diagonal = std::fabs(b) + std::fabs(c) < std::fabs(a) + std::fabs(d);
    // Pixman samples a transformed source in 16.16 fixed point: boxes reaching too far past
    // the clip go to the span loop instead.
    const bool withinFixed = std::max(box.x1 - full.x0, box.y1 - full.y0) < kFixedLimit;
    if (diagonal && a > 0 && d > 0 && (withinFixed || (bw == vw && bh == vh))) {
        if (bw == vw && bh == vh) {
            // One texel per pixel needs no transform. Pixels cut off by the clip are skipped in
            // the source too: losing 5 columns on the left starts 5 texels further in.
            compositeTinted(op, tex, color, vx0 + box.x0 - full.x0, vy0 + box.y0 - full.y0, box);
            return true;
        }
        // Stretched: the texture area over the snapped box, pixman's nearest scaling.
        pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, vw, vh, const_cast<uint32_t*>(view.texels),
                                                       stride * 4);
        // src borrows the texture's pixels for the window alone, so the transform, filter and
        // repeat set below do not stick to the texture itself.
        if (!src) return true;
        pixman_transform_t t;
        // Pixman's transform leads from target to source, so the factor is texels per pixel: 10
        // texels over 20 pixels give 0.5. It is based on the full box, not the clipped one, so
        // clipping does not change the scale.
        pixman_transform_init_scale(&t, toFixed16(double(vw) / bw), toFixed16(double(vh) / bh));
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        compositeTinted(op, src, color, box.x0 - full.x0, box.y0 - full.y0, box);
        pixman_image_unref(src);
        return true;
    }
    // Mirrored, a quarter turn (or stretched very far): the texture area over the snapped box
    // with the map's orientation, drawn by the span loop.
    double m[6] = {0, 0, 0, 0, 0, 0};
    if (diagonal) {
        m[0] = (a > 0 ? 1 : -1) * double(vw) / bw;
        // A mirrored axis starts at the far end of the window. With 10 texels over 20 pixels from
        // x = 100, m[0] = -0.5 and m[2] = 60: centre 100.5 maps to 9.75, the last texel, and
        // centre 119.5 to 0.25, the first.
        m[2] = (a > 0 ? 0 : vw) - m[0] * full.x0;
        m[4] = (d > 0 ? 1 : -1) * double(vh) / bh;
        m[5] = (d > 0 ? 0 : vh) - m[4] * full.y0;
    } else {
        // Here u advances down the rows and v along them, so the texel width is divided by the box
        // height and the texel height by its width.
        m[1] = (b > 0 ? 1 : -1) * double(vw) / bh;
        m[2] = (b > 0 ? 0 : vw) - m[1] * full.y0;
        m[3] = (c > 0 ? 1 : -1) * double(vh) / bw;
        m[5] = (c > 0 ? 0 : vh) - m[3] * full.x0;
    }
    // The snapped box is to be filled completely, so rows are not narrowed to the texel window;
    // blendRow clamps samples that rounding pushes over its edge.
    drawSpans(view, m, box.y0, box.y1, box, false, color, additive);
    return true;
}

// Maps pixel centres through m, with u = m[0] x + m[1] y + m[2] and v likewise from m[3], and
// hands each row to blendRow. The start of a row is computed afresh in floating point, so
// fixed-point rounding builds up along one row but not from row to row.
void PixmanRenderer::drawSpans(const pixelspans::TexelView& view, const double m[6], int y0, int y1,
                               const Box& bounds, bool exact, const Color4B& color, bool additive) {
    Target& t = target();
    uint32_t* pixels = pixman_image_get_data(t.image);
    const pixelspans::Modulate mod = modulateOf(color);
    const int64_t du = toFixed32(m[0]), dv = toFixed32(m[3]);
    const Slab alongU(m[0], view.width), alongV(m[3], view.height);
    for (int y = std::max(y0, bounds.y0); y < std::min(y1, bounds.y1); ++y) {
        const double yc = y + 0.5, baseU = m[1] * yc + m[2], baseV = m[4] * yc + m[5];
        // Pixel centres x + 0.5 in [lo, hi).
        double lo = bounds.x0, hi = bounds.x1;
        // For a turned quad the row is cut to where both u and v fall inside the window, which is
        // the quad's own outline. No mask is needed.
        if (exact) {
            alongU.narrow(baseU, lo, hi);
            alongV.narrow(baseV, lo, hi);
        }
        if (!(hi > lo)) continue;
        // First and last pixel: the smallest x with x + 0.5 >= lo, the smallest with x + 0.5 >= hi.
        int x0 = std::max(firstPixelAtOrAfter(std::min(lo, double(bounds.x1))), bounds.x0);
        // The end is exclusive: lo = 2.2 and hi = 5.5 give pixels 2 to 4, since the centre of
        // pixel 5 is exactly at hi. Two quads meeting at that edge therefore do not both paint it.
        int x1 = std::min(firstPixelAtOrAfter(std::max(hi, double(bounds.x0))), bounds.x1);
        if (x1 <= x0) continue;
        const double xc = x0 + 0.5;
        pixelspans::blendRow(pixels + std::size_t(y) * std::size_t(t.width) + std::size_t(x0), x1 - x0, view,
                             toFixed32(m[0] * xc + baseU), toFixed32(m[3] * xc + baseV), du, dv, mod, additive);
    }
    ++_drawCalls;
}

// Picks the cheapest form for the colour: no mask for opaque white, an alpha-only mask for plain
// opacity, and the per-channel route for a real tint, which costs a second pass when blending
// over.
void PixmanRenderer::compositeTinted(int op, pixman_image_t* src, const Color4B& color, int srcX, int srcY,
                                     const Box& box) {
    if (color == Color4B::WHITE) {
        composite(op, src, nullptr, false, srcX, srcY, box);
    } else if (color.r == 255 && color.g == 255 && color.b == 255) {
        setSolid(_mask, uint32_t(color.a) << 24);
        composite(op, src, _mask, false, srcX, srcY, box);
    } else {
        setSolid(_mask, premultipliedOf(color));
        composite(op, src, _mask, true, srcX, srcY, box);
    }
}

void PixmanRenderer::composite(int op, pixman_image_t* src, pixman_image_t* mask, bool tinted, int srcX, int srcY,
                               const Box& box) {
    pixman_image_t* dst = target().image;
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    ++_drawCalls;
    if (!tinted) {
        pixman_image_composite32(pixman_op_t(op), src, mask, dst, srcX, srcY, 0, 0, box.x0, box.y0, w, h);
        return;
    }
    // A tinted source over the destination: the destination first loses what the source's
    // alpha covers (mask alpha), then the source times the per-channel mask is added.
    if (op == PIXMAN_OP_OVER)
        pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src, mask, dst, srcX, srcY, 0, 0, box.x0, box.y0, w, h);
    // With component alpha the mask scales each channel by itself: white texels under a mask of
    // red 128, green 0, blue 0 add 128, 0, 0. The flag is cleared again afterwards because _mask
    // is reused by draws that read just its alpha.
    pixman_image_set_component_alpha(mask, true);
    pixman_image_composite32(PIXMAN_OP_ADD, src, mask, dst, srcX, srcY, 0, 0, box.x0, box.y0, w, h);
    pixman_image_set_component_alpha(mask, false);
}

// ---- Triangle groups -----------------------------------------------------------------------

namespace {
// Premultiplied colours of an affine straight-colour function at the pixel centres of a
// w x h image whose top-left pixel is (x0, y0) of the target.
void fillColorField(uint32_t* out, int w, int h, int x0, int y0, const double ch[4][3]) {
    for (int y = 0; y < h; ++y) {
        const double yc = y0 + y + 0.5;
        for (int x = 0; x < w; ++x) {
            const double xc = x0 + x + 0.5;
            uint8_t v[4];
            // The image covers the group's whole box, so pixels outside the triangles extrapolate
            // past 0..255 and must be clamped before the cast. Interpolating straight colours and
            // premultiplying per pixel keeps the channel functions affine.
            for (int i = 0; i < 4; ++i)
                v[i] = uint8_t(std::lround(std::clamp(evaluate(ch[i], xc, yc), 0.0, 255.0)));
            out[std::size_t(y) * std::size_t(w) + std::size_t(x)] = pixelspans::premultiplied(v[0], v[1], v[2], v[3]);
        }
    }
}
}  // namespace

// Paints a group in one composite over its clipped bounding box: coverage is rasterised first, a
// colour image is added for gradients or tinted textures, and both are combined with the source.
// Gathering the triangles in one mask keeps a translucent group from blending twice where they
// meet.
void PixmanRenderer::drawGroup(pixman_image_t* tex, const Group& g, bool additive) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    double minU = 1e300, minV = 1e300, maxU = -1e300, maxV = -1e300;
    for (int t = g.first; t < g.first + g.count; ++t)
        for (int k = 0; k < 3; ++k) {
            const Vertex& p = _vertices[std::size_t(_indices[3 * t + k])];
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            minU = std::min(minU, p.u), maxU = std::max(maxU, p.u);
            minV = std::min(minV, p.v), maxV = std::max(maxV, p.v);
        }
    Box box{int(std::clamp(std::floor(minX), double(_clip.x0), double(_clip.x1))),
            int(std::clamp(std::floor(minY), double(_clip.y0), double(_clip.y1))),
            int(std::clamp(std::ceil(maxX), double(_clip.x0), double(_clip.x1))),
            int(std::clamp(std::ceil(maxY), double(_clip.y0), double(_clip.y1)))};
    if (box.empty()) return;
    const bool white = g.color.r == 255 && g.color.g == 255 && g.color.b == 255;
    // A tint needs per-channel masking only when it scales a texture's colours differently.
    // Opacity on a white texture group works through the mask's alpha alone.
    const bool tinted = !g.uniform || (tex && !white);
    // A colour image: the gradient, or a textured group's tint and opacity times coverage.
    const bool needColors = !g.uniform || (tex && g.color != Color4B::WHITE);
    const int bw = box.x1 - box.x0, bh = box.y1 - box.y0;
    // Rows of the mask are padded to whole 32-bit words: a box 33 pixels wide takes 64 bits, so
    // the stride is 8 bytes.
    const int coverageStride = (bw + 31) / 32 * 4;  // one bit a pixel
    const std::size_t coverageWords = std::size_t(coverageStride / 4) * std::size_t(bh);
    const std::size_t colorWords = needColors ? std::size_t(bw) * std::size_t(bh) : 0;
    // One buffer holds the coverage bits and then the colours. It must reach its full size before
    // the images are created, because they point into it and a later resize could move the memory.
    _scratch.resize(coverageWords + colorWords);
    // Only the coverage part is cleared, since triangles are added to it; the colour part is
    // overwritten in full before it is read.
    std::fill(_scratch.begin(), _scratch.begin() + std::ptrdiff_t(coverageWords), 0u);
    pixman_image_t* coverage = pixman_image_create_bits(PIXMAN_a1, bw, bh, _scratch.data(), coverageStride);
    pixman_image_t* colors =
        colorWords ? pixman_image_create_bits(PIXMAN_a8r8g8b8, bw, bh, _scratch.data() + coverageWords, bw * 4)
                   : nullptr;
    auto release = [&]() {
        if (coverage) pixman_image_unref(coverage);
        if (colors) pixman_image_unref(colors);
    };
    if (!coverage || (colorWords && !colors)) return release();

    // Coverage, one sample at each pixel centre as for quads (so neighbouring triangles share
    // their edge pixels exactly): each triangle cut to the box, so fixed-point coordinates
    // stay small, and fanned.
    std::vector<pixman_triangle_t> tris;
    for (int t = g.first; t < g.first + g.count; ++t) {
        double poly[16][2];
        for (int k = 0; k < 3; ++k) {
            const Vertex& p = _vertices[std::size_t(_indices[3 * t + k])];
            poly[k][0] = p.x - box.x0;
            poly[k][1] = p.y - box.y0;
        }
        // Vertices may lie up to 1e7 pixels away, far beyond 16.16 range. The margin of one pixel
        // puts the edges created by cutting outside the mask, so they do not decide the coverage
        // of its pixels.
        int n = clipPolygon(poly, 3, -1, -1, bw + 1, bh + 1);
        auto pt = [&](int i) { return pixman_point_fixed_t{toFixed16(poly[i][0]), toFixed16(poly[i][1])}; };
        // A polygon of 5 corners gives 3 triangles sharing corner 0; one cut down to fewer than 3
        // corners gives none.
        for (int i = 1; i + 1 < n; ++i) tris.push_back({pt(0), pt(i), pt(i + 1)});
    }
    if (tris.empty()) return release();
    pixman_add_triangles(coverage, 0, 0, int(tris.size()), tris.data());
    if (!g.uniform) fillColorField(_scratch.data() + coverageWords, bw, bh, box.x0, box.y0, g.channel);

    const int op = additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    if (!tex) {
        if (g.uniform) {
            setSolid(_solid, premultipliedOf(g.color));
            composite(op, _solid, coverage, false, 0, 0, box);
        } else {
            composite(op, colors, coverage, false, 0, 0, box);
        }
        return release();
    }
    // The texture area the group samples, clamped at its edges.
    const int tw = pixman_image_get_width(tex), th = pixman_image_get_height(tex);
    // Holding the start at the last texel and the end at least one past the start leaves a window
    // of one texel or more, even when the group samples a single point or the texture's far edge.
    const int vx0 = std::clamp(int(std::floor(minU)), 0, tw - 1), vy0 = std::clamp(int(std::floor(minV)), 0, th - 1);
    const int vx1 = std::clamp(int(std::ceil(maxU)), vx0 + 1, tw), vy1 = std::clamp(int(std::ceil(maxV)), vy0 + 1, th);
    // Rebased twice: the box's top-left pixel becomes (0, 0), and the window's first texel becomes
    // 0. With slope 0.5, box.x0 = 20 and vx0 = 10, the horizontal terms of m[2] cancel to 10 - 10
    // = 0.
    const double m[6] = {g.texel[0][1], g.texel[0][2], g.texel[0][0] + g.texel[0][1] * box.x0 + g.texel[0][2] * box.y0 - vx0,
                         g.texel[1][1], g.texel[1][2], g.texel[1][0] + g.texel[1][1] * box.x0 + g.texel[1][2] * box.y0 - vy0};
    // The coefficients and the texel reached at the box's far corner must both fit. If one does
    // not, the group is left undrawn rather than sampled with wrapped coordinates.
    for (double v : {m[0], m[1], m[2], m[3], m[4], m[5], m[0] * bw + m[1] * bh + m[2], m[3] * bw + m[4] * bh + m[5]})
        if (!(std::fabs(v) < kFixedLimit)) return release();  // beyond pixman's fixed point
    const int stride = pixman_image_get_stride(tex) / 4;
    pixman_image_t* src = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, vx1 - vx0, vy1 - vy0,
        pixman_image_get_data(tex) + std::size_t(vy0) * std::size_t(stride) + std::size_t(vx0), stride * 4);
    if (!src) return release();
    pixman_transform_t t = {{{toFixed16(m[0]), toFixed16(m[1]), toFixed16(m[2])},
                             {toFixed16(m[3]), toFixed16(m[4]), toFixed16(m[5])},
                             {0, 0, pixman_fixed_1}}};
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    if (!needColors) {
        composite(op, src, coverage, false, 0, 0, box);
    } else {
        if (g.uniform) {
            setSolid(_mask, premultipliedOf(g.color));
            // Fills the colour image with the tint where the mask is set and with zero elsewhere,
            // so it carries tint, opacity and coverage together.
            pixman_image_composite32(PIXMAN_OP_SRC, _mask, coverage, colors, 0, 0, 0, 0, 0, 0, bw, bh);
        } else {
            // The gradient is already in the colour image; this multiplies it by the coverage,
            // clearing the pixels outside the triangles.
            pixman_image_composite32(PIXMAN_OP_IN_REVERSE, coverage, nullptr, colors, 0, 0, 0, 0, 0, 0, bw, bh);
        }
        // The colour image now serves as the mask for the texture, in place of the coverage
        // already folded into it.
        composite(op, src, colors, tinted, 0, 0, box);
    }
    pixman_image_unref(src);
    release();
}

}  // namespace engine
