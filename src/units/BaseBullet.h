// BaseBullet: what every projectile shares: a hurt value, a source id, a HurtProperty copied from
// its shooter, and the two hit tests against an enemy's hit area (a circle of `range` around the
// bullet, or a box; a path test of two points). The shooter decides whom to aim at and the flight;
// the bullet kinds decide what they hit.
#pragma once

#include <string>
#include <vector>

#include "render/Sprite.h"
#include "units/HurtProperty.h"

class BattleContext;
class Enemy;

class BaseBullet : public engine::Sprite {
  public:
    enum CollisionType { kCollisionBox = 0, kCollisionCircle = 1 };

    virtual bool getCanHurtFly() { return canHurtFly; }
    virtual void setCanHurtFly(bool value) { canHurtFly = value; }
    virtual float getHurtValue() { return hurtValue; }
    virtual void setHurtValue(float value) { hurtValue = value; }
    virtual int getHurtFrom() { return hurtFrom; }
    virtual void setHurtFrom(int source) { hurtFrom = source; }
    virtual int getCollisionType() { return collisionType; }
    virtual void setCollisionType(int type) { collisionType = type; }
    virtual float getRange() { return range; }
    virtual void setRange(float value) { range = value; }
    virtual const engine::Rect& getRect() { return rect; }
    virtual void setRect(const engine::Rect& value) { rect = value; }
    virtual const HurtProperty& getHurtProperty() { return hurtProperty; }
    virtual void setHurtProperty(const HurtProperty& property) { hurtProperty = property; }
    // Circle (type 1) or box (type 0) against the enemy's hit area; any other type hits; none
    // never.
    virtual bool isCollision(Enemy* enemy);
    // The enemy's hit area contains a or b.
    virtual bool isPathCollision(const engine::Vec2& a, const engine::Vec2& b, Enemy* enemy);
    bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated = false) override;
    using engine::Sprite::initWithTexture;

    // The rectangle a scan of the enemy list must cover to find every enemy this bullet collides
    // with; false for a collision type that hits everything.
    bool collisionArea(engine::Rect& area);
    // The battle's enemies this bullet may collide with, in list order (through the enemy index).
    void collisionCandidates(std::vector<Enemy*>& out);
    // The battle's enemies (barriers) whose centre lies closer than `radius` to the bullet, in
    // list order; no other test.
    void enemiesWithin(float radius, std::vector<Enemy*>& out);
    void barriersWithin(float radius, std::vector<Enemy*>& out);
    static BattleContext* activeGameLayer();

  protected:
    BaseBullet() = default;
    // Sets the frame from inside an init override (whose sprite set-up calls init again).
    bool initFrameInsideInit(const std::string& frame);
    bool insideSpriteInit() const { return _insideSpriteInit; }

    bool canHurtFly = false;
    float hurtValue = 0.0f;
    int hurtFrom = -1;
    int collisionType = kCollisionCircle;
    float range = 0.0f;
    engine::Rect rect;
    HurtProperty hurtProperty;

  private:
    bool _insideSpriteInit = false;
};
