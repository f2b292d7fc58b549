// AStarNode: search record with retained point and parent.
#include "battle/AStarNode.h"

#include "battle/WayPoint.h"

// Builds autoreleased search records that retain their way point and parent, so holding a path's
// last node keeps the whole chain back to the start alive.
AStarNode* AStarNode::create(WayPoint* point, AStarNode* parent, float g, float h) {
    auto* node = new AStarNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->_point = point;
    if (point) point->retain();
    node->setParentNode(parent);
    node->_g = g;
    node->_h = h;
    node->autorelease();
    return node;
}

AStarNode::~AStarNode() {
    ENGINE_SAFE_RELEASE_NULL(_parentNode);
    ENGINE_SAFE_RELEASE_NULL(_point);
}

void AStarNode::setParentNode(AStarNode* parent) {
    if (parent == _parentNode) return;
    // Retained first, since the new parent may be held only through the old one.
    if (parent) parent->retain();
    ENGINE_SAFE_RELEASE_NULL(_parentNode);
    _parentNode = parent;
}
