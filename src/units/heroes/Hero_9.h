// Hero_9: for 20 + L s an aura that hits every enemy on the field within 50 points every 0.3 s;
// an enemy it kills drops its gold once more.
#pragma once

#include "units/heroes/Hero.h"

class Hero_9 : public Hero {
  public:
    bool init() override;
    void skillBegin() override;
    void skillEnd(engine::Node* sender) override;
    void onExit() override;
    // damage x (0.5 + 0.05 L).
    virtual float skillDamage();
    // The mode starts: aura, looped sound, pulses.
    void xfz();
    // One pulse.
    void skillDamageUpdate(float dt);
    // Does nothing.
    void skillUpdate(float) {}
    float getRadius() const { return radius; }

  private:
    float radius = 50.0f;
    int loopSound = -1;
};
