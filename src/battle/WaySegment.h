// WaySegment: a walkable rectangle of the hero route graph. Its position is the rectangle's
// lower-left corner and its content size the rectangle's size, with anchor (0, 0), so the
// node's bounding box is the rectangle in map coordinates. It lists the hero points inside it.
#pragma once

#include "base/Geometry.h"
#include "scene/Node.h"

namespace engine {
class Array;
}

class WayPoint;

class WaySegment : public engine::Node {
  public:
    static WaySegment* create();
    ~WaySegment() override;
    bool init() override;

    // The points inside the rectangle; the list retains them.
    void addNode(WayPoint* point);
    void removeNode(WayPoint* point);
    engine::Array* getNodes() const { return _nodes; }
    // Empties the point list (breaks the point/segment reference cycle).
    void releaseNodes();

    // The rectangle in map coordinates; a point on its edge lies inside.
    engine::Rect getRect() const;
    bool containsPoint(const engine::Vec2& p) const { return getRect().containsPoint(p); }

  private:
    engine::Array* _nodes = nullptr; // retained
};
