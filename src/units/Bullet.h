// Bullet: the general projectile. It flies by its shooter's action or homes on a tracked enemy
// (a Tracking driven by the bullet's logic). A homing bullet hits its target on arrival, if the
// target is still on the field, and goes; a single-hit bullet hits the first enemy of the battle's
// list it meets and goes; a through bullet hits each enemy and barrier it meets once and flies on.
// A bullet without a target goes when its flight action ends.
#pragma once

#include <string>

#include "units/BaseBullet.h"

namespace engine {
class Array;
}

class Tracking;

class Bullet : public BaseBullet {
  public:
    // Key of the per-frame bulletLogic schedule.
    static constexpr const char* kLogicKey = "bullet_logic";

    // Null when the frame or file is missing.
    static Bullet* createWithSpriteFrameName(const std::string& frame);
    static Bullet* createWithFileName(const std::string& file);
    ~Bullet() override;
    bool init() override;

    virtual bool getThrough() { return through; }
    virtual void setThrough(bool value) { through = value; }
    virtual Enemy* getTrackedTarget() { return trackedTarget; }
    // Retains the enemy and aims the tracking at its centre.
    virtual void setTrackedTarget(Enemy* enemy);
    virtual int getMaxHurtCount() { return maxHurtCount; }
    virtual void setMaxHurtCount(int count) { maxHurtCount = count; }
    virtual void bulletLogic(float dt);

    // Made on first use: facing on, a child of the bullet, driven by bulletLogic.
    Tracking* getTracking();
    void setRotationOff(float degrees);
    void setTrackSpeed(float speed);
    bool isEnemyHurt(Enemy* enemy);
    engine::Array* getHurtList() const { return hurtList; }

  protected:
    Bullet() = default;
    // Completes a bullet whose sprite was set up: its hit box takes the sprite's size.
    static Bullet* finish(Bullet* bullet, bool ok);
    // beAttacked, wuXingHurt and the hit effect, in that order.
    void hit(Enemy* enemy);

    bool through = false;
    Enemy* trackedTarget = nullptr; // retained
    int maxHurtCount = 999999;
    engine::Array* hurtList = nullptr; // retained
    Tracking* tracking = nullptr;      // a child
};
