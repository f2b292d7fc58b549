// DuBullet: the poison tower's shot. At the end of its flight it hurts and poisons every enemy
// within its range (flying ones only when it may hurt them) and hurts the barriers there, then
// plays its splash.
#pragma once

#include "units/BaseBullet.h"
#include "units/EnemyStatus.h"

class DuBullet : public BaseBullet {
  public:
    // Null when the frame "t6-k-0.png" is missing.
    static DuBullet* create();
    bool init() override;

    virtual float getRemainTime() { return remainTime; }
    virtual void setRemainTime(float value) { remainTime = value; }
    virtual int getEffectType() { return effectType; }
    virtual void setEffectType(int bit) { effectType = bit; }
    virtual float getDuHurt() { return duHurt; }
    virtual void setDuHurt(float value) { duHurt = value; }

    void collision();
    void takeEffect();

  private:
    float remainTime = 0.0f;
    int effectType = kEnemyStatusPoison;
    float duHurt = 0.0f;
};
