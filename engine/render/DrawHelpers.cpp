// Textured quads (with effect substitution) and the missing-picture placeholder.
#include "render/DrawHelpers.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "render/Effects.h"
#include "render/Font.h"
#include "render/Texture2D.h"

namespace engine {

// Converts a texture rect to corner coordinates, with v growing downwards from the top. A rotated
// frame keeps its upright size in rect but lies on its side in the texture, so width and height
// trade places. For (10, 20, 30, 40) in a 100 x 100 texture, rotated, u runs from 0.1 to 0.5 and v
// from 0.2 to 0.5.
QuadUV quadUVForRect(const Rect& rect, const Size& tex, bool rotated, bool flipX, bool flipY) {
    // A texture without a size divides by 1 instead of 0.
    float tw = tex.width > 0 ? tex.width : 1, th = tex.height > 0 ? tex.height : 1;
    QuadUV q;
    if (rotated) {
        float left = rect.origin.x / tw, right = (rect.origin.x + rect.size.height) / tw;
        float top = rect.origin.y / th, bottom = (rect.origin.y + rect.size.width) / th;
        // In a rotated frame the picture's horizontal runs along v, so flipX swaps top and bottom,
        // and flipY left and right.
        if (flipX) std::swap(top, bottom);
        if (flipY) std::swap(left, right);
        q.bl = {left, top};
        q.br = {left, bottom};
        q.tl = {right, top};
        q.tr = {right, bottom};
    } else {
        float left = rect.origin.x / tw, right = (rect.origin.x + rect.size.width) / tw;
        float top = rect.origin.y / th, bottom = (rect.origin.y + rect.size.height) / th;
        if (flipX) std::swap(left, right);
        if (flipY) std::swap(top, bottom);
        q.bl = {left, bottom};
        q.br = {right, bottom};
        q.tl = {left, top};
        q.tr = {right, top};
    }
    return q;
}

void drawTexturedQuad(Renderer* renderer, Texture2D* texture, const GLProgramState* effect,
                      const AffineTransform& world, const Rect& r, const QuadUV& uv, const Color4B& color,
                      const BlendFunc& blend) {
    if (!renderer || !texture || !renderer->drawsPixels()) return;
    // The coordinates are used unchanged on the derived texture, so it must keep the source's
    // layout.
    Texture2D* tex = EffectCache::derive(texture, effect);
    // The order is bottom left, bottom right, top left, top right; both index lists below depend
    // on it.
    RenderVertex v[4] = {
        {world.apply({r.getMinX(), r.getMinY()}), color, uv.bl},
        {world.apply({r.getMaxX(), r.getMinY()}), color, uv.br},
        {world.apply({r.getMinX(), r.getMaxY()}), color, uv.tl},
        {world.apply({r.getMaxX(), r.getMaxY()}), color, uv.tr},
    };
    // A quad whose texture axes are swapped against its edges (a rotated frame) goes as four
    // triangles about its centre: SDL's software renderer turns two-triangle rectangles into
    // plain blits and would lose the quarter turn.
    bool transposed = uv.bl.x == uv.br.x && uv.bl.y != uv.br.y;
    if (!transposed) {
        static const int idx[6] = {0, 1, 2, 2, 1, 3};
        renderer->drawTriangles(tex, v, 4, idx, 6, blend);
        return;
    }
    // The centre is vertex 4, and its coordinate is the midpoint of two opposite corners: (0.1,
    // 0.2) and (0.5, 0.5) give (0.3, 0.35).
    RenderVertex fan[5] = {v[0], v[1], v[2], v[3],
                           {world.apply({r.getMidX(), r.getMidY()}), color, (uv.bl + uv.tr) * 0.5f}};
    // Walks the edges in the order bottom, right, top, left, each forming a triangle with the
    // centre.
    static const int idx[12] = {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0};
    renderer->drawTriangles(tex, fan, 5, idx, 12, blend);
}

// Passes no texture, so the colour alone fills the rect and the coordinates only complete the
// vertices.
void drawRectAsTriangles(Renderer& renderer, const AffineTransform& world, const Rect& r, const Color4B& color,
                         const BlendFunc& blend) {
    RenderVertex v[4] = {
        {world.apply({r.getMinX(), r.getMinY()}), color, {0, 1}},
        {world.apply({r.getMaxX(), r.getMinY()}), color, {1, 1}},
        {world.apply({r.getMinX(), r.getMaxY()}), color, {0, 0}},
        {world.apply({r.getMaxX(), r.getMaxY()}), color, {1, 0}},
    };
    static const int idx[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(nullptr, v, 4, idx, 6, blend);
}

namespace {
// Label textures for placeholder names, made once per name.
Texture2D* placeholderLabel(const std::string& name) {
    // The map is never destroyed, so no texture is released by it during static destruction at
    // exit.
    static auto* labels = new std::unordered_map<std::string, RefPtr<Texture2D>>();
    auto it = labels->find(name);
    if (it != labels->end()) return it->second.get();
    Image img = renderTextLine(resolveFontFile(""), 12, name);
    RefPtr<Texture2D> tex;
    if (!img.isEmpty()) {
        auto* t = new Texture2D();
        t->initWithImage(std::move(img));
        tex = t;
        t->release();
    }
    // Clearing comes before the insert, so the label about to be returned stays owned by the map.
    // A caller must not keep the pointer, since a later call may clear it. A null result is stored
    // too, which spares rendering that name again.
    if (labels->size() > 512) labels->clear();
    (*labels)[name] = tex;
    return tex.get();
}
}  // namespace

// Draws a magenta box with a dark border and the name inside. A missing width or height becomes
// 64. Opacity scales each alpha: 160 at opacity 128 gives 160 x 128 / 255 = 80.
void drawPlaceholder(Renderer* renderer, const AffineTransform& world, const Size& size, const std::string& name,
                     uint8_t opacity) {
    if (!renderer || !renderer->drawsPixels()) return;
    float w = size.width > 0 ? size.width : 64, h = size.height > 0 ? size.height : 64;
    auto a = [opacity](int v) { return uint8_t(v * opacity / 255); };
    renderer->drawSolidRect(world, Rect(0, 0, w, h), Color4B(255, 0, 255, a(160)), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The border is a 32nd of the shorter side but at least 1: 2 for a 64 x 64 box, 1 for 16 x 16.
    float b = std::max(1.0f, std::min(w, h) / 32.0f);
    Color4B frame(40, 0, 40, a(255));
    renderer->drawSolidRect(world, Rect(0, 0, w, b), frame, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer->drawSolidRect(world, Rect(0, h - b, w, b), frame, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer->drawSolidRect(world, Rect(0, 0, b, h), frame, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer->drawSolidRect(world, Rect(w - b, 0, b, h), frame, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    Texture2D* label = placeholderLabel(name);
    if (!label) return;
    // The name, centred and shrunk to fit the box.
    float lw = float(label->getPixelsWide()), lh = float(label->getPixelsHigh());
    // The label shrinks to fit inside the border but is never enlarged. In a 64 x 64 box with
    // border 2, a 120 x 15 label gets min(60 / 120, 60 / 15) = 0.5 and is drawn 60 x 7.5.
    float scale = std::min(1.0f, std::min((w - 2 * b) / lw, (h - 2 * b) / lh));
    // A box no wider or taller than its two borders leaves no room for the name: a width of 2 with
    // border 1 gives scale 0.
    if (scale <= 0) return;
    float dw = lw * scale, dh = lh * scale;
    Rect r((w - dw) / 2, (h - dh) / 2, dw, dh);
    QuadUV uv{{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    drawTexturedQuad(renderer, label, nullptr, world, r, uv, Color4B(255, 255, 255, a(255)),
                     BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

}  // namespace engine
