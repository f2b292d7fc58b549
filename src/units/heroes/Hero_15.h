// Hero_15: for 15 + L s every tower (and every tower built meanwhile) attacks faster by
// 0.5 + 0.05 L, through the battle's map effect.
#pragma once

#include "units/heroes/Hero.h"

namespace engine {
class Array;
}

class Hero_15 : public Hero {
  public:
    ~Hero_15() override;
    bool init() override;
    void onEnter() override { Hero::onEnter(); }
    // Stops the looped sound and ends the battle-wide bonus.
    void onExit() override;
    void skillBegin() override;
    // The cast frame: aura, looped sound, the bonus.
    void skillStart();
    void end();
    // Towers within 300 points get tower buff 8 (0.3 for 3 s), the others lose it; the skill never
    // starts it.
    void auraStep(float dt);
    engine::Array* getAuraTowers() const { return auraTowers; }

  private:
    engine::Array* auraTowers = nullptr; // retained
    int loopSound = -1;
    bool active = false;
};
