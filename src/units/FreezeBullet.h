// FreezeBullet: the water tower's shot. When its flight ends it freezes and hurts every enemy on
// the field within its range, flying ones too, hurts the barriers there, then plays its burst.
#pragma once

#include <string>

#include "units/BaseBullet.h"

class Tracking;

class FreezeBullet : public BaseBullet {
  public:
    static constexpr int kSplashTag = 0;

    // Null when the frame is missing.
    static FreezeBullet* createWithSpriteFrameName(const std::string& frame);
    bool init() override { return BaseBullet::init(); }

    virtual float getFreezeValue() { return freezeValue; }
    virtual void setFreezeValue(float value) { freezeValue = value; }
    virtual float getRemainTime() { return remainTime; }
    virtual void setRemainTime(float value) { remainTime = value; }
    // Per frame while scheduled: ends the flight when the tracking reaches its target.
    void update(float dt) override;

    void frozen();
    void collisioned();
    bool isCollided() const { return collided; }

  private:
    float freezeValue = 1.0f;
    float remainTime = 0.0f;
    bool collided = false;
    Tracking* tracking = nullptr; // a child
};
