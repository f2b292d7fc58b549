// YqBullet: a hero's homing splash bullet. It homes on its tracked enemy and explodes once, on
// reaching it or on coming within 30 points of any enemy's centre, hurting every enemy on the
// field within its hurt range.
#pragma once

#include "units/Bullet.h"

class YqBullet : public Bullet {
  public:
    // Null when the frame "yq-s-bullet.png" is missing.
    static YqBullet* create();
    bool init() override;

    virtual float getHurtRange() { return hurtRange; }
    virtual void setHurtRange(float value) { hurtRange = value; }
    void bulletLogic(float dt) override;
    void boom();
    bool hasBoomed() const { return boomed; }

  private:
    float hurtRange = 0.0f;
    bool boomed = false;
};
