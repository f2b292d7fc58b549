// DrawNode: a node that keeps a list of solid primitives (dots, circles, rectangles, polygons,
// segments with round caps) in its own coordinates and draws them as coloured triangles.
// Colours are 4-float RGBA; the node's displayed opacity multiplies their alpha.
#pragma once

#include <vector>

#include "scene/Node.h"
#include "scene/Renderer.h"

namespace engine {

class DrawNode : public Node {
public:
    DrawNode();
    static DrawNode* create();
    bool init() override;

    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    void drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A convex (or star-shaped about its first point) polygon, filled, with an optional border.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, unsigned int count, const Color4F& color);
    // A thick line with round ends of the given radius.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void clear();

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Number of triangles queued (inspection) and the local box they cover.
    std::size_t getTriangleCount() const { return _triangles.size(); }
    bool getPrimitiveBounds(Rect& out) const;

    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

private:
    struct Triangle {
        Vec2 p[3];
        Color4F color;
    };
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);
    std::vector<Triangle> _triangles;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<RenderVertex> _vertexScratch;
    std::vector<int> _indexScratch;
};

}  // namespace engine
