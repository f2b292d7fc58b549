// ClainBomb: a chain projectile that hops from enemy to enemy through its Tracking (at most four
// hops within 250 points of the last enemy), stunning each it reaches by chance. It has no picture
// of its own: its position is its node's, which the tracking moves. No tower or hero fires it.
#pragma once

#include "base/Geometry.h"
#include "scene/Node.h"

namespace engine {
class Array;
}

class Enemy;
class Tracking;

class ClainBomb : public engine::Node {
  public:
    static ClainBomb* create();
    ~ClainBomb() override;
    bool init() override;

    virtual Enemy* getCurTarget() { return curTarget; }
    // Retains the new target and releases the old one.
    virtual void setCurTarget(Enemy* enemy);
    virtual float getStun() { return stun; }
    virtual void setStun(float chance) { stun = chance; }
    virtual float getDamage() { return damage; }
    virtual void setDamage(float value) { damage = value; }

    // Starts at the current target, or the next enemy; with none the bomb removes itself.
    void beginClain();
    // The nearest enemy within the hop range, neither the current target nor hit before; else the
    // nearest hit one (not the current target) within it; null when none.
    Enemy* nextEnemy();
    int getHopCount() const { return hops; }
    engine::Array* getHitList() const { return hitList; }
    Tracking* getTracking() const { return tracking; }

    float hopRange = 250.0f;
    int maxHops = 4;

  private:
    void arrived();
    void trackTo(Enemy* enemy);
    Enemy* curTarget = nullptr;     // retained
    engine::Array* hitList = nullptr; // owned
    float stun = 0.0f;
    float damage = 0.0f;
    int hops = 0;
    Tracking* tracking = nullptr; // a child
};
