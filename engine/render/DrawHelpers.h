// Small drawing helpers shared by the drawn node kinds: textured quads with effect
// substitution, and the placeholder drawn where an image or frame is missing.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "scene/Renderer.h"

namespace engine {

class GLProgramState;
class Texture2D;

// Corner texture coordinates of a quad: bottom-left, bottom-right, top-left, top-right.
struct QuadUV {
    Vec2 bl, br, tl, tr;
};

// UVs of `rect` (pixels, top-left origin) in a texture of `texSize`. A rotated region is
// stored turned a quarter clockwise in the texture (it is rect.height wide there).
QuadUV quadUVForRect(const Rect& rect, const Size& texSize, bool rotated, bool flipX, bool flipY);

// Draws `texture` (after the node's effect, if any) over `localRect` under `world`.
void drawTexturedQuad(Renderer* renderer, Texture2D* texture, const GLProgramState* effect,
                      const AffineTransform& world, const Rect& localRect, const QuadUV& uv, const Color4B& color,
                      const BlendFunc& blend);

// Fills `localRect` under `world` as two untextured triangles (the renderers' drawSolidRect).
void drawRectAsTriangles(Renderer& renderer, const AffineTransform& world, const Rect& localRect,
                         const Color4B& color, const BlendFunc& blend);

// A visible stand-in for a missing picture: a magenta box with a dark frame and the name.
void drawPlaceholder(Renderer* renderer, const AffineTransform& world, const Size& size, const std::string& name,
                     uint8_t opacity = 255);

}  // namespace engine
