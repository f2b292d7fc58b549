// Hero_3: for 15 + L s the hero walks, attacks and animates 1.5 times as fast.
#pragma once

#include "units/heroes/Hero.h"

class Hero_3 : public Hero {
  public:
    bool init() override { return initAsType(3); }
    void skillBegin() override;
    using Hero::skillEnd;
    // The kept speed factor comes back.
    virtual void skillEnd();
    void onExit() override;
    // The cast frame: aura, looped sound, the new speed factor.
    void js();
    // Would keep the role sprite's child tagged 13 at its centre; never scheduled.
    void skillFollowLohic(float dt);

  private:
    float keptSpeed = 1.0f;
    int loopSound = -1;
};
