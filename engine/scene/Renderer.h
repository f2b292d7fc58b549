// The drawing interface nodes talk to while the renderer walks the tree. Nodes describe what
// they look like through these calls; the implementations (SDL window, software surface,
// no-render) live in render/. A null Renderer means "no drawing" and nodes must cope.
#pragma once

#include "base/Geometry.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;

    // Fills `localRect` of a node whose node-to-world transform is `world`.
    virtual void drawSolidRect(const AffineTransform& world, const Rect& localRect, const Color4B& color,
                               const BlendFunc& blend) = 0;
};

}  // namespace engine
