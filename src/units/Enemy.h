// Enemy: the walking enemy of a battle. It loads its type's numbers from the enemy table and
// its look from the enemy animation file, walks its route way point by way point (doors shrink
// it away, teleports fade it out, both show it again at the next point), and either reaches a
// castle, which costs the battle a castle point, or dies, which pays gold, may drop a pickup
// and plays its death effect and sound. It takes damage and carries timed statuses (freeze,
// dizziness, slows, poison, burning, hiding) through HitRules and EnemyStatusTable.
//
// The battle is reached only through BattleContext (Enemy::activeGameLayer); with no battle
// running, the enemy's timers and hooks do nothing. The seventeen types are Enemy_0 ... Enemy_16.
//
// Sources: Enemy.cpp (creation, walking, castle, death, effects), EnemyDamage.cpp (hits and
// statuses).
#pragma once

#include <string>

#include "base/Array.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "render/Animation.h"
#include "battle/BattleEnemy.h"
#include "units/BaseRole.h"
#include "units/EnemyStatusTable.h"
#include "units/HurtProperty.h"

namespace engine {
class Animate;
class Array;
class ParticleSystemQuad;
} // namespace engine

class BattleContext;
class HealthBar;

class Enemy : public BaseRole, public BattleEnemy {
  public:
    // On the field, reached a castle, dead.
    enum State { kOnField = -1, kAtCastle = 1, kDead = 2 };
    // Children of the role sprite: the frost particle and the dizzy stars.
    static constexpr int kFrostTag = 10;
    static constexpr int kDizzyTag = 11;
    // Actions: the route step on the enemy, the walk loop on the role sprite.
    static constexpr int kStepActionTag = 0;
    static constexpr int kWalkActionTag = 1;

    // A new enemy of type 0-16 (autoreleased); null for another type or when its table entry,
    // animation entry or frames are missing.
    static Enemy* creatWithType(int type);
    // The running battle, or null.
    static BattleContext* activeGameLayer();

    ~Enemy() override;
    bool init() override;
    // Loads the type's numbers and look; false when an entry or frame is missing.
    bool loadDataWithType(int type);

    // ---- BattleEnemy -------------------------------------------------------------------------
    engine::Node* asNode() override { return this; }
    int getType() override { return type; }
    virtual engine::Array* getWay() { return way.get(); }
    void setWay(engine::Array* route) override;
    void setPositionAtFirstWP() override;
    void showEnterEffect() override;
    void run() override;
    void setDiffcultDegree(float factor) override;
    void setGoldScale(float scale) override { goldScale = scale; }
    virtual float getGoldScale() { return goldScale; }
    void setAsBoss(bool boss) override;
    bool isBoss() override { return boss; }
    int deathGold() override;
    void resetHp(float hp) override;
    void setDefence(float value) override { BaseRole::setDefence(value); }
    bool isFullHp() override;
    bool canBeFind() override;
    engine::Rect boundingBox() override { return BaseRole::boundingBox(); }
    engine::Sprite* getRoleSprite() override { return roleSprite; }
    void reduceHp(float damage, int source) override;
    void hurtEffect() override;

    // ---- walking, castle and death ------------------------------------------------------------
    virtual engine::Animate* getLeftWalk() { return leftWalk.get(); }
    virtual void setLeftWalk(engine::Animate* a);
    virtual engine::Animate* getRightWalk() { return rightWalk.get(); }
    virtual void setRightWalk(engine::Animate* a);
    virtual engine::Animate* getUpWalk() { return upWalk.get(); }
    virtual void setUpWalk(engine::Animate* a);
    virtual engine::Animate* getDownWalk() { return downWalk.get(); }
    virtual void setDownWalk(engine::Animate* a);
    virtual int getWuXing() { return wuXing; }
    virtual void setWuXing(int element) { wuXing = element; }
    // The walk animation of the current direction (none for another value).
    engine::Animate* getWalkAnimate();
    // The facing rule of a heading in radians; true when the direction changed.
    virtual bool setDirection(float radians);
    virtual void walkCallBack();
    virtual void end();
    virtual void death();
    virtual void playDeathEffect();
    virtual void playDeathSound();
    // Stops the running route step; the walk loop keeps playing.
    void stopMove();
    // The move speed as loaded (the speed factor acts on the running actions).
    virtual float getMoveSpeed() { return moveSpeed; }

    // The hit area in the coordinates of the enemy's parent (the tiled map), its centre, and the
    // centre of the untransformed hit area in the role sprite's coordinates.
    virtual engine::Rect collisionRect();
    virtual engine::Vec2 getCenter();
    virtual engine::Vec2 getCenterOfEnemy();
    const engine::Rect& getLocalCollisionRect() const { return localCollision; }

    void setCurHp(float value) override;
    void setDeathGold(int gold) { deathGoldValue = gold; }
    void dropGold();
    void showMoveExitEffect();
    void showHeroAttackedEffect(int kind);
    // Shows a damage number over the enemy while it has a parent.
    void hardHurtEffect(int damage);
    void fireHurtEffect(int damage) { hardHurtEffect(damage); }
    void wdHurtEffect(int damage) { hardHurtEffect(damage); }
    // Whether the enemy stands in a band of `width` along the horizontal or vertical segment
    // from a to b.
    bool testBaffleForMove(const engine::Vec2& a, const engine::Vec2& b, float width);

    int getState() const { return state; }
    void setState(int value) { state = value; }
    bool isOnField() const { return state == kOnField; }
    int getFlying() const { return flying; }
    bool isFlying() const { return flying == 1; }
    int getWayIndex() const { return wayIndex; }
    HealthBar* getHealthBar() const { return healthBar; }

    // ---- damage and statuses (EnemyDamage.cpp) ------------------------------------------------
    // The defence as the statuses leave it.
    virtual float getDefence();
    // An ordinary hit; returns the damage dealt.
    virtual float beAttacked(float value, int source, const HurtProperty& property);
    virtual float getHurtValueAfterDefense(float value, float defence);
    // Damage of a status tick.
    virtual void beAttributeAttacked(float value, int source, int bit);
    // Rolls the hit's element effects; the hurt value, or 0 when it has no element.
    virtual float wuXingHurt(float value, const WuXingProperty& elements, int source);
    virtual void vertigoShow(float time, float value, int bit, int source);
    void freezeShow(float time, float value, int bit, int source);
    virtual void fireDamageShow(float time, float value, int bit, int source);
    virtual void wdDamageShow(float time, float value, int bit, int source);
    virtual void gssCHSlow(float time, float value, int bit, int source);
    virtual void gssCHSlowEnd();
    virtual void wuxingTuEffectBegin(float time, float value);
    virtual void wuxingTuEffectEnd() {}
    virtual void wuxingJinEffectBegin(float time, float value);
    virtual void wuxingJinEffectEnd() {}
    // The speed factor the statuses give.
    virtual float getSpeed();
    // Stores a new factor and applies it to the running route step and walk loop.
    void setSpeed(float value) override;
    // Per frame: ages the statuses and runs the ends of those that ran out.
    virtual void logic(float dt);
    const EnemyStatusTable& getStatus() const { return status; }

    // ---- the enemy index ----------------------------------------------------------------------
    void roleSpriteChanged() override { transformChanged(); }
    using engine::Node::setPosition;
    void setPosition(const engine::Vec2& position) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setRotation(float degrees) override;
    void setAnchorPoint(const engine::Vec2& anchor) override;
    // Bookkeeping of EnemySpatialIndex.
    int indexSlot = -1;
    bool indexDirty = false;

  protected:
    Enemy() = default;
    // Each type's init: the enemy's own, its type number, then its data.
    bool initAsType(int kind);
    // The enemy's own hook when an outline changed: its hit area is recomputed on next use and
    // the enemy index learns it moved.
    void transformChanged();
    void vertigoEnd();
    void freezeEnd();
    void fireDamageEnd();
    void wdDamageEnd();
    // The burning (poison) tick: every entry under the mask's bits deals its value.
    void statusTick(int mask);
    void tickEnd(int mask, engine::ParticleSystemQuad* shown, const char* key);
    // A status particle on the role sprite: made once, restarted whenever it is not running.
    void showStatusParticle(engine::ParticleSystemQuad*& slot, const char* name, const engine::BlendFunc& blend);
    void dropPickup();
    // A particle of the battle cache (relative position type), or null.
    static engine::ParticleSystemQuad* particle(const std::string& name);

    engine::Rect localCollision;
    int type = -1;
    // The route and the four walks, retained (a setter retains the new one, releases the old).
    engine::RefPtr<engine::Array> way;
    engine::RefPtr<engine::Animate> leftWalk, rightWalk, upWalk, downWalk;
    int wuXing = 0;
    float goldScale = 0.0f;
    HealthBar* healthBar = nullptr; // a child of the role sprite
    int state = kOnField;
    int flying = 0;
    int deathGoldValue = 0;
    int wayIndex = 0;
    engine::ParticleSystemQuad* hitParticle = nullptr; // children of the role sprite
    engine::ParticleSystemQuad* heroHitParticles[3] = {nullptr, nullptr, nullptr};
    engine::ParticleSystemQuad* fireParticle = nullptr;
    engine::ParticleSystemQuad* poisonParticle = nullptr;
    EnemyStatusTable status;
    bool boss = false;

  private:
    engine::Rect _cachedCollision;
    bool _collisionValid = false;
};

// The cross product (c - a) x (c - b).
float XMult(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c);
