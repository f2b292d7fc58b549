// Hero_2: for 15 + L s every normal hit is critical.
#pragma once

#include "units/heroes/Hero.h"

class Hero_2 : public Hero {
  public:
    bool init() override { return initAsType(2); }
    void skillBegin() override;
    void skillEnd(engine::Node* sender) override;
    void privateAttack() override;
    void onExit() override;
    // The mode starts: aura, looped sound, sure criticals.
    void bn();
    bool isSkillOn() const { return skillOn; }

  private:
    bool skillOn = false;
    int loopSound = -1;
};
