// WaySegment: walkable rectangle and its list of contained hero points.
#include "battle/WaySegment.h"

#include "base/Array.h"
#include "battle/WayPoint.h"

WaySegment* WaySegment::create() {
    return engine::createAndInit<WaySegment>();
}

WaySegment::~WaySegment() {
    ENGINE_SAFE_RELEASE_NULL(_nodes);
}

bool WaySegment::init() {
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2::ZERO);
    _nodes = engine::Array::createWithCapacity(4);
    _nodes->retain();
    return true;
}

void WaySegment::addNode(WayPoint* point) {
    if (_nodes && point) _nodes->addObject(point);
}

void WaySegment::removeNode(WayPoint* point) {
    if (_nodes && point) _nodes->removeObject(point);
}

void WaySegment::releaseNodes() {
    if (_nodes) _nodes->removeAllObjects();
}

engine::Rect WaySegment::getRect() const {
    // The anchor stays (0, 0) and the node is never scaled or rotated, so the bounding box is the
    // position and the content size; the path finder asks for it many times per search.
    return engine::Rect(getPosition(), getContentSize());
}
