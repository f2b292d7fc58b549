// BaseRole: the common base of the units that stand and walk on the battle map (enemies,
// barriers and heroes). It holds the stats both kinds share and the role sprite that draws the
// unit, and answers size, anchor, opacity and bounding-box questions from that sprite, so the
// unit's own node stays an invisible container at its foot point.
#pragma once

#include "scene/Node.h"

namespace engine {
class Sprite;
}

class BaseRole : public engine::Node {
  public:
    // The stored stats; subclasses may override the setters.
    virtual float getAttack() const { return attack; }
    virtual void setAttack(float value) { attack = value; }
    virtual float getSpeed() const { return speed; }
    virtual void setSpeed(float value) { speed = value; }
    virtual float getCurHp() const { return curHp; }
    virtual void setCurHp(float value) { curHp = value; }
    virtual float getMoveSpeed() const { return moveSpeed; }
    virtual void setMoveSpeed(float value) { moveSpeed = value; }
    virtual float getDefence() const { return defence; }
    virtual void setDefence(float value) { defence = value; }

    // The role sprite's size, anchor in points and opacity (the node's own without a sprite).
    const engine::Size& getContentSize() const override;
    const engine::Vec2& getAnchorPointInPoints() const override;
    uint8_t getOpacity() const override;
    // Sets the role sprite's opacity (the node's own stays); nothing without a sprite.
    void setOpacity(uint8_t opacity) override;
    // The role sprite's outline in the coordinates of the role's parent (the node's own bounding
    // box without a sprite).
    virtual engine::Rect boundingBox();
    virtual engine::Sprite* getRoleSprite() { return roleSprite; }

    // Called by the role sprite when its outline changes.
    virtual void roleSpriteChanged() {}

    // The facing of a heading (radians, y up): 0 up, 1 down, 2 left, 3 right. Writes the
    // direction and the sprite's flip (left uses the right-facing frames, flipped) only when the
    // sector differs from the current one; true when it did.
    bool faceHeading(float radians);
    int getDirection() const { return direction; }
    float getMaxHp() const { return maxHp; }

  protected:
    BaseRole() = default;

    float attack = 0.0f;
    float speed = 1.0f;
    float curHp = 0.0f;
    float moveSpeed = 100.0f;
    float defence = 0.0f;
    int direction = 1;
    float maxHp = 10.0f;
    // A child of the node, owned by the scene graph.
    engine::Sprite* roleSprite = nullptr;
};
