// AStarNode: one search record of the hero path finder: the way point it stands for, the
// node it was reached from, the cost from the start (g) and the estimate to the target (h).
// A scene-graph node used only as a record; each lives for one search.
#pragma once

#include "scene/Node.h"

class WayPoint;

class AStarNode : public engine::Node {
  public:
    static AStarNode* create(WayPoint* point, AStarNode* parent, float g, float h);
    ~AStarNode() override;

    WayPoint* getWayPoint() const { return _point; }
    // Null for the start node.
    AStarNode* getParentNode() const { return _parentNode; }
    void setParentNode(AStarNode* parent);
    float getG() const { return _g; }
    void setG(float g) { _g = g; }
    float getH() const { return _h; }
    void setH(float h) { _h = h; }
    float getF() const { return _g + _h; }

  private:
    WayPoint* _point = nullptr;       // retained
    AStarNode* _parentNode = nullptr; // retained: the chain back to the start stays alive
    float _g = 0.0f;
    float _h = 0.0f;
};
