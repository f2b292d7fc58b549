// PixmanRenderer: the back end of everything drawn on the CPU - the offscreen view (headless
// screenshots, pixel tests), render textures, offscreen layers, and a window that has no
// accelerated SDL renderer (each finished frame is then shown through its SdlWindow).
//
// Pixels are premultiplied a8r8g8b8 inside; textures convert once when first drawn (Texture2D
// keeps the copy) and read-backs hand out straight alpha. drawTriangles recognises quads - two
// triangles, or four about the centre, whose corners are an affine image of a texture
// rectangle: unscaled ones are one pixman composite, axis-aligned scaled ones a pixman
// composite with the inverse transform on the source, rotated or mirrored ones rows of the span
// loop (PixelSpans). Any other triangles are rasterised by pixman into a coverage mask and
// composited through it. Sampling is nearest and axis-aligned quads snap to whole pixels the
// way the SDL back end places them; vertex colours tint (rgb) and fade (alpha) the texture.
// The additive blend pairs add; every other pair blends normally. Clip rectangles become the
// destination's clip region; coverage mode draws white geometry.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/PixelSpans.h"
#include "scene/Renderer.h"

union pixman_image;

namespace engine {

class SdlWindow;

class PixmanRenderer : public Renderer {
public:
    // A w x h view (1..8192 a side); null (logged) otherwise.
    static std::unique_ptr<PixmanRenderer> create(int width, int height);
    ~PixmanRenderer() override;
    PixmanRenderer(const PixmanRenderer&) = delete;
    PixmanRenderer& operator=(const PixmanRenderer&) = delete;

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void drawSolidRect(const AffineTransform& world, const Rect& localRect, const Color4B& color,
                       const BlendFunc& blend) override;
    void drawTriangles(Texture2D* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                       int indexCount, const BlendFunc& blend) override;
    bool drawsPixels() const override { return true; }
    Size getViewSize() const override { return Size(float(_width), float(_height)); }
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    bool pushLayer(const Rect& worldRect) override;
    bool popLayer(Image& out) override;
    bool readPixels(Image& out) override;
    void setCoverageMode(bool on) override { _coverage = on; }

    // Shows every finished frame in `window` (not owned: it must outlive the renderer).
    void presentTo(SdlWindow* window) { _window = window; }
    // The view becomes w x h (window resized). Ignored while a layer is open.
    void resizeView(int width, int height);
    // Number of composites issued since the frame began (benchmarks report it).
    int drawCallsThisFrame() const { return _drawCalls; }

private:
    PixmanRenderer() = default;
    // A vertex mapped to the current target (pixels, y down) and to texel space.
    struct Vertex {
        double x, y, u, v;
        Color4B color;
        bool valid;  // finite and not absurdly far away
    };
    struct Target {
        pixman_image* image;
        Rect world;  // world rectangle the target covers
        int width, height;
    };
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    struct Group;

    Target& target() { return _targets.back(); }
    void applyClip();
    bool matchQuad(const int* tri, int triangles, int corners[4], int& used) const;
    bool drawQuad(pixman_image* texture, const int corners[4], bool additive);
    void drawGroup(pixman_image* texture, const Group& group, bool additive);
    // Rows y0..y1 of the texture under the map texel = (m0 x + m1 y + m2, m3 x + m4 y + m5),
    // within `bounds`; with `exact`, only pixels whose centres map inside the view.
    void drawSpans(const pixelspans::TexelView& view, const double m[6], int y0, int y1, const Box& bounds, bool exact,
                   const Color4B& color, bool additive);
    // src (tinted by `color`) composited over `box` of the target.
    void compositeTinted(int op, pixman_image* src, const Color4B& color, int srcX, int srcY, const Box& box);
    void composite(int op, pixman_image* src, pixman_image* mask, bool tinted, int srcX, int srcY, const Box& box);
    void setSolid(pixman_image* image, uint32_t pixel);

    int _width = 0, _height = 0;
    std::vector<Target> _targets;
    std::vector<Rect> _clips;  // world space, each already intersected with the previous
    Box _clip;                 // current clip in target pixels, within the target
    bool _clipEmpty = false;
    pixman_image* _solid = nullptr;  // 1 x 1 repeating: a source colour
    pixman_image* _mask = nullptr;   // 1 x 1 repeating: a mask colour
    std::vector<Vertex> _vertices;  // of the drawTriangles call in progress
    const int* _indices = nullptr;  // its index list
    std::vector<uint32_t> _scratch;  // coverage masks and colour images
    SdlWindow* _window = nullptr;
    int _drawCalls = 0;
    bool _coverage = false;
};

}  // namespace engine
