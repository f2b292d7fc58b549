// WayPoint: route and hero-graph point with its list of containing segments.
#include "battle/WayPoint.h"

#include "base/Array.h"
#include "battle/WaySegment.h"

// Builds a point with a retained list of its segments, which addSeg and removeSeg change and
// releaseSegs empties.
WayPoint* WayPoint::create() {
    return engine::createAndInit<WayPoint>();
}

WayPoint::~WayPoint() {
    ENGINE_SAFE_RELEASE_NULL(_segs);
}

bool WayPoint::init() {
    if (!engine::Node::init()) return false;
    _segs = engine::Array::createWithCapacity(2);
    _segs->retain();
    return true;
}

void WayPoint::addSeg(WaySegment* segment) {
    // Null segments are ignored, and the list itself is null if the node's init failed.
    if (_segs && segment) _segs->addObject(segment);
}

void WayPoint::removeSeg(WaySegment* segment) {
    if (_segs && segment) _segs->removeObject(segment);
}

void WayPoint::releaseSegs() {
    if (_segs) _segs->removeAllObjects();
}
