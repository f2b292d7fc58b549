// BaseRole: shared stats and the role sprite's answers for the unit's node.
#include "units/BaseRole.h"

#include "render/Sprite.h"
#include "units/TargetChoice.h"

// Answers questions about a unit's size, anchor, opacity and outline from its role sprite, falling
// back to the node while there is none.
const engine::Size& BaseRole::getContentSize() const {
    return roleSprite ? roleSprite->getContentSize() : engine::Node::getContentSize();
}

const engine::Vec2& BaseRole::getAnchorPointInPoints() const {
    return roleSprite ? roleSprite->getAnchorPointInPoints() : engine::Node::getAnchorPointInPoints();
}

uint8_t BaseRole::getOpacity() const {
    return roleSprite ? roleSprite->getOpacity() : engine::Node::getOpacity();
}

void BaseRole::setOpacity(uint8_t opacity) {
    if (roleSprite) roleSprite->setOpacity(opacity);
}

engine::Rect BaseRole::boundingBox() {
    if (!roleSprite) return getBoundingBox();
    const engine::Rect local(engine::Vec2::ZERO, roleSprite->getContentSize());
    // The inner transform takes the sprite's rectangle into the role's space, the outer one from
    // there into the parent's, so the order cannot be swapped.
    return engine::RectApplyAffineTransform(
        engine::RectApplyAffineTransform(local, roleSprite->getNodeToParentTransform()), getNodeToParentTransform());
}

bool BaseRole::faceHeading(float radians) {
    const int sector = TargetChoice::facing(radians);
    // direction starts at 1, so a first heading that falls in sector 1 returns false and leaves
    // the sprite's flip untouched.
    if (sector == direction) return false;
    direction = sector;
    if (roleSprite) roleSprite->setFlippedX(sector == 2);
    return true;
}
