// AStar: graph linking, the A* search with its open and closed lists, and graph edits.
#include "battle/AStar.h"

#include "base/Array.h"
#include "battle/AStarNode.h"
#include "battle/WayPoint.h"
#include "battle/WaySegment.h"

namespace {

// Links a point and a segment when the segment's rectangle holds the point.
void linkIfInside(WayPoint* point, WaySegment* segment) {
    // The link goes both ways, because adjacentPoint walks from a point to its segments and from
    // each segment to its nodes; with one side left out, neighbours would go unseen.
    if (segment->containsPoint(point->getPosition())) {
        point->addSeg(segment);
        segment->addNode(point);
    }
}

void linkPoint(WayPoint* point, engine::Array* segments) {
    if (!segments) return;
    for (engine::Ref* r : *segments)
        linkIfInside(point, static_cast<WaySegment*>(r));
}

// Gives a temporary point the segments that hold it, without the segments listing it.
void attachSegments(WayPoint* point, engine::Array* segments) {
    // The temporary point can look up its neighbours, but no segment lists it, so it never turns
    // up as a neighbour and leaves nothing in the graph after the search.
    if (!segments) return;
    for (engine::Ref* r : *segments) {
        auto* seg = static_cast<WaySegment*>(r);
        if (seg->containsPoint(point->getPosition())) point->addSeg(seg);
    }
}

bool segmentsHold(WayPoint* point, const engine::Vec2& p) {
    for (engine::Ref* r : *point->getSegs())
        if (static_cast<WaySegment*>(r)->containsPoint(p)) return true;
    return false;
}

} // namespace

AStar::AStar() {
    _closedList = engine::Array::create();
    _closedList->retain();
    _openList = engine::Array::create();
    _openList->retain();
}

// Only stores the lists; initWayRelation has to run before findWay can reach hero points through
// segments.
AStar::AStar(engine::Array* wayPoints, engine::Array* segments) : AStar() {
    setWayPoints(wayPoints);
    setSegments(segments);
}

AStar::~AStar() {
    ENGINE_SAFE_RELEASE_NULL(_targetNode);
    ENGINE_SAFE_RELEASE_NULL(_closedList);
    ENGINE_SAFE_RELEASE_NULL(_openList);
    // Must come before the two lists are released: unlinking walks them to reach each point and
    // segment.
    wayRelationRelieve();
    ENGINE_SAFE_RELEASE_NULL(_wayPoints);
    ENGINE_SAFE_RELEASE_NULL(_segments);
}

void AStar::setWayPoints(engine::Array* points) {
    if (points == _wayPoints) return;
    if (points) points->retain();
    ENGINE_SAFE_RELEASE_NULL(_wayPoints);
    _wayPoints = points;
}

void AStar::setSegments(engine::Array* segments) {
    if (segments == _segments) return;
    if (segments) segments->retain();
    ENGINE_SAFE_RELEASE_NULL(_segments);
    _segments = segments;
}

void AStar::initWayRelation() {
    if (!_wayPoints) return;
    for (engine::Ref* r : *_wayPoints)
        linkPoint(static_cast<WayPoint*>(r), _segments);
}

void AStar::wayRelationRelieve() {
    if (_wayPoints)
        for (engine::Ref* r : *_wayPoints)
            static_cast<WayPoint*>(r)->releaseSegs();
    if (_segments)
        for (engine::Ref* r : *_segments)
            static_cast<WaySegment*>(r)->releaseNodes();
}

engine::Array* AStar::findWay(const engine::Vec2& start, const engine::Vec2& destination) {
    engine::Array* path = engine::Array::create();
    WayPoint* startPoint = WayPoint::create();
    WayPoint* targetPoint = WayPoint::create();
    if (!startPoint || !targetPoint) return path;
    startPoint->setPosition(start);
    attachSegments(startPoint, _segments);
    addAStarNodeInOpenLish(AStarNode::create(startPoint, nullptr, 0.0f, start.distance(destination)));

    targetPoint->setPosition(destination);
    ENGINE_SAFE_RELEASE_NULL(_targetNode);
    _targetNode = AStarNode::create(targetPoint, nullptr, 0.0f, 0.0f);
    _targetNode->retain();
    attachSegments(targetPoint, _segments);
    // A destination next to a door takes the door's kind and link: the hero's walk reads the
    // kinds of the path's points.
    for (engine::Ref* s : *targetPoint->getSegs()) {
        // The walk does not stop at a match, so of several doors within reach the last one visited
        // decides. A door exactly 60 away does not count.
        for (engine::Ref* r : *static_cast<WaySegment*>(s)->getNodes()) {
            auto* p = static_cast<WayPoint*>(r);
            if (p->getType() == WPTypeDoor && p->getPosition().distance(destination) < kDoorReach) {
                targetPoint->setTeleport(p->getTeleport());
                targetPoint->setType(p->getType());
            }
        }
    }

    while (_openList->count() > 0) {
        auto* current = static_cast<AStarNode*>(_openList->getObjectAtIndex(0));
        _closedList->addObject(current);
        _openList->removeObjectAtIndex(0);
        // The target is in no segment's node list, so the search ends at the first node taken
        // whose segments hold the destination. That node's h is the straight line to the target,
        // so its f already covers this last leg. With both ends in one segment this holds on the
        // first pass, and the path is just those two points.
        if (segmentsHold(current->getWayPoint(), destination)) {
            _targetNode->setParentNode(current);
            break;
        }
        for (engine::Ref* r : *adjacentPoint(current)) {
            auto* next = static_cast<AStarNode*>(r);
            // A closed point is final: a cheaper way found to it later is ignored.
            if (listContainAStarNode(_closedList, next) >= 0) continue;
            int open = listContainAStarNode(_openList, next);
            if (open >= 0) {
                // Both nodes stand for the same point and so have the same h, which makes this a
                // comparison of g. On a tie the older node stays.
                if (static_cast<AStarNode*>(_openList->getObjectAtIndex(open))->getF() > next->getF())
                    _openList->replaceObjectAtIndex(open, next);
            } else {
                addAStarNodeInOpenLish(next);
            }
        }
    }

    // The parent is set only when the loop above reached the destination; otherwise the open list
    // ran out and the path stays empty. The chain runs from target to start, so it is reversed on
    // its way into the path.
    if (_targetNode->getParentNode()) {
        std::vector<WayPoint*> reversed;
        for (AStarNode* n = _targetNode; n; n = n->getParentNode())
            reversed.push_back(n->getWayPoint());
        for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
            path->addObject(*it);
    }

    // The temporary points leave in the returned path, the target with any door kind and link it
    // took, but neither keeps its segment list.
    startPoint->releaseSegs();
    targetPoint->releaseSegs();
    _openList->removeAllObjects();
    _closedList->removeAllObjects();
    ENGINE_SAFE_RELEASE_NULL(_targetNode);
    return path;
}

engine::Array* AStar::adjacentPoint(AStarNode* node) {
    engine::Array* result = engine::Array::create();
    if (!node || !node->getWayPoint()) return result;
    WayPoint* point = node->getWayPoint();
    WayPoint* target = _targetNode ? _targetNode->getWayPoint() : nullptr;
    auto estimate = [target](WayPoint* p) {
        return target ? p->getPosition().distance(target->getPosition()) : 0.0f;
    };

    for (engine::Ref* s : *point->getSegs()) {
        for (engine::Ref* r : *static_cast<WaySegment*>(s)->getNodes()) {
            auto* p = static_cast<WayPoint*>(r);
            if (p == point) continue;
            float g = node->getG() + point->getPosition().distance(p->getPosition());
            result->addObject(AStarNode::create(p, node, g, estimate(p)));
        }
    }

    const int type = point->getType();
    const int teleport = point->getTeleport();
    if (type != WPTypeDoor && type != WPTypeNormal && type != WPTypeTeleport) return result;
    // The index is a position in the hero point list: with 10 points, 0 to 9 are followed, while
    // -1 or 10 is skipped.
    if (!_wayPoints || teleport < 0 || teleport >= static_cast<int>(_wayPoints->count())) return result;
    auto* linked = static_cast<WayPoint*>(_wayPoints->getObjectAtIndex(teleport));
    // The distance to the linked point is not added. From a g of 100 a door gives 100099, which
    // sorts it behind ordinary walks, while the other two kinds keep 100.
    float g = node->getG() + (type == WPTypeDoor ? kDoorCost : 0.0f);
    result->addObject(AStarNode::create(linked, node, g, estimate(linked)));
    return result;
}

void AStar::addAStarNodeInOpenLish(AStarNode* node) {
    if (!node) return;
    const float f = node->getF();
    ssize_t count = _openList->count();
    for (ssize_t i = 0; i < count; ++i) {
        // With f values 10, 20, 20 and 30 in the list, a new 20 goes in at index 3, before the 30.
        if (static_cast<AStarNode*>(_openList->getObjectAtIndex(i))->getF() > f) {
            _openList->insertObject(node, i);
            return;
        }
    }
    _openList->addObject(node);
}

int AStar::listContainAStarNode(engine::Array* list, AStarNode* node) const {
    if (!list || !node) return -1;
    ssize_t count = list->count();
    // Compares way points, not nodes: every expansion makes new nodes, so the same point comes
    // back under different ones.
    for (ssize_t i = 0; i < count; ++i)
        if (static_cast<AStarNode*>(list->getObjectAtIndex(i))->getWayPoint() == node->getWayPoint())
            return static_cast<int>(i);
    return -1;
}

void AStar::addWayPoint(WayPoint* point) {
    if (!point) return;
    linkPoint(point, _segments);
    if (!_wayPoints) setWayPoints(engine::Array::create());
    // Appended at the end, so the indexes that teleport links use for the existing points stay
    // valid.
    _wayPoints->addObject(point);
}

void AStar::removeWayPoint(WayPoint* point) {
    if (!point) return;
    // Keeps the point alive while the segments and the hero point list give up their references.
    point->retain();
    for (engine::Ref* r : *point->getSegs())
        static_cast<WaySegment*>(r)->removeNode(point);
    point->releaseSegs();
    if (_wayPoints) _wayPoints->removeObject(point);
    point->release();
}

void AStar::addWaySegRelation(WaySegment* segment) {
    if (!segment || !_wayPoints) return;
    for (engine::Ref* r : *_wayPoints)
        linkIfInside(static_cast<WayPoint*>(r), segment);
}

void AStar::addWaySeg(WaySegment* segment) {
    if (!segment) return;
    addWaySegRelation(segment);
    if (!_segments) setSegments(engine::Array::create());
    _segments->addObject(segment);
}

// Unlinks the segment but leaves it in the segment list; removeWaySeg takes it out as well.
void AStar::removeWaySegRelation(WaySegment* segment) {
    if (!segment) return;
    segment->retain();
    for (engine::Ref* r : *segment->getNodes())
        static_cast<WayPoint*>(r)->removeSeg(segment);
    segment->releaseNodes();
    segment->release();
}

void AStar::removeWaySeg(WaySegment* segment) {
    if (!segment) return;
    segment->retain();
    removeWaySegRelation(segment);
    if (_segments) _segments->removeObject(segment);
    segment->release();
}
