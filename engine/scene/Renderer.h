// The drawing interface nodes talk to while the renderer walks the tree. Nodes describe what
// they look like through these calls; the implementations (SDL window, software surface,
// no-render) live in render/. A null Renderer means "no drawing" and nodes must cope.
//
// Positions handed to the renderer are world coordinates (origin lower left, y up, pixels);
// the backend maps them to its target. Every call beyond the first three has a harmless
// inline default so that recording or headless renderers need only the basics.
#pragma once

#include <string>

#include "base/Geometry.h"

namespace engine {

class Texture2D;
class Image;

// One vertex of a drawn triangle: world position, colour (straight alpha), texture coordinate
// (0..1, origin at the texture's top-left corner).
struct RenderVertex {
    Vec2 position;
    Color4B color;
    Vec2 uv;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;

    // Fills `localRect` of a node whose node-to-world transform is `world`.
    virtual void drawSolidRect(const AffineTransform& world, const Rect& localRect, const Color4B& color,
                               const BlendFunc& blend) = 0;

    // Indexed triangles in world coordinates; a null texture draws them untextured.
    virtual void drawTriangles(Texture2D* texture, const RenderVertex* vertices, int vertexCount,
                               const int* indices, int indexCount, const BlendFunc& blend) {
        (void)texture, (void)vertices, (void)vertexCount, (void)indices, (void)indexCount, (void)blend;
    }

    // True when calls produce pixels (window or software surface), false for no-render mode.
    virtual bool drawsPixels() const { return false; }
    // Size of the view (the default target) in pixels.
    virtual Size getViewSize() const { return Size(); }

    // Axis-aligned clip of a world-space rectangle, intersected with the current clip.
    virtual void pushClipRect(const Rect& worldRect) { (void)worldRect; }
    virtual void popClipRect() {}

    // Redirects drawing into a transparent offscreen layer that covers `worldRect` (world
    // coordinates keep their meaning). popLayer restores the previous target and hands back
    // the layer's pixels (straight alpha, rows top-down). Both return false when the renderer
    // draws nothing; a false push must not be followed by a pop.
    virtual bool pushLayer(const Rect& worldRect) { (void)worldRect; return false; }
    virtual bool popLayer(Image& out) { (void)out; return false; }

    // While on, everything drawn counts as opaque white geometry (textures and colours are
    // ignored): stencils with threshold 1 cover their whole shapes this way.
    virtual void setCoverageMode(bool on) { (void)on; }

    // Reads back the whole view as drawn so far. False when nothing is drawn.
    virtual bool readPixels(Image& out) { (void)out; return false; }

    // The renderer currently drawing a frame or an offscreen target, for nodes that draw
    // outside a visit (render textures) and for captures. May be null.
    static Renderer*& current() {
        static Renderer* active = nullptr;
        return active;
    }
};

}  // namespace engine
