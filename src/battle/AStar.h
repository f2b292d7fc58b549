// AStar: the hero path finder. An A* search over the hero points of a level, where two points
// are neighbours when one way segment lists both, and a point with a teleport index also links
// to the hero point at that index (free for types 1 and 2, at a cost of 99999.0 for a door).
// Costs are Euclidean distances in map pixels; the estimate is the straight line to the target.
//
// The open list is kept in ascending f (a new node goes before the first strictly larger f, so
// older nodes win ties); a cheaper duplicate replaces an open node in place without re-sorting.
// The graph is small (tens of points): lists are scanned linearly and nodes made per search.
#pragma once

#include "base/Geometry.h"

namespace engine {
class Array;
}

class AStarNode;
class WayPoint;
class WaySegment;

class AStar {
  public:
    // Added cost of a door's teleport link.
    static constexpr float kDoorCost = 99999.0f;
    // A destination closer than this to a door of its segments takes the door's kind and link.
    static constexpr float kDoorReach = 60.0f;

    AStar();
    // The hero points and way segments of the battle (the lists are retained, the graph is
    // linked by initWayRelation).
    AStar(engine::Array* wayPoints, engine::Array* segments);

    virtual engine::Array* getWayPoints() const { return _wayPoints; }
    virtual void setWayPoints(engine::Array* points);
    virtual engine::Array* getSegments() const { return _segments; }
    virtual void setSegments(engine::Array* segments);
    // Releases the search lists, then unlinks every point from its segments (the links are
    // reference cycles).
    virtual ~AStar();

    AStar(const AStar&) = delete;
    AStar& operator=(const AStar&) = delete;

    // Links every hero point with every segment whose rectangle holds it (edges included).
    void initWayRelation();
    // Empties the segment list of every point and the point list of every segment.
    void wayRelationRelieve();

    // The path from `start` to `destination` as a new autoreleased array of WayPoints: a
    // temporary start point, the hero points between, a temporary target point. Empty when
    // no way exists (either end outside every segment, or no link between them).
    engine::Array* findWay(const engine::Vec2& start, const engine::Vec2& destination);

    // The neighbour nodes of a node during a search (autoreleased array of AStarNodes): one per
    // other point of each of its segments (a point sharing two segments comes twice), then its
    // teleport link. A link to an index outside the hero points is skipped.
    engine::Array* adjacentPoint(AStarNode* node);
    // Inserts before the first node of strictly larger f.
    void addAStarNodeInOpenLish(AStarNode* node);
    // Index of the first node of the list that stands for the same way point, or -1.
    int listContainAStarNode(engine::Array* list, AStarNode* node) const;

    // Graph edits.
    void addWayPoint(WayPoint* point);
    void removeWayPoint(WayPoint* point);
    void addWaySegRelation(WaySegment* segment);
    void addWaySeg(WaySegment* segment);
    void removeWaySegRelation(WaySegment* segment);
    void removeWaySeg(WaySegment* segment);

    engine::Array* getOpenList() const { return _openList; }
    engine::Array* getClosedList() const { return _closedList; }

  private:
    engine::Array* _wayPoints = nullptr;  // retained
    engine::Array* _segments = nullptr;   // retained
    engine::Array* _closedList = nullptr; // owned
    engine::Array* _openList = nullptr;   // owned
    AStarNode* _targetNode = nullptr;     // during a search only
};
