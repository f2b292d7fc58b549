// Hero_1: a ground slam in front that damages and slows the ground enemies around it.
#pragma once

#include "units/heroes/SkillAnimateHero.h"

class Hero_1 : public SkillAnimateHero {
  public:
    bool init() override;
    void skillBegin() override;
    // damage x (2.0 + 0.1 L).
    virtual float skillDamage();
    // The slam's damage and slow, 0.2 s after it lands.
    using Hero::skillEnd;
    virtual void skillEnd(engine::Ref* sender);
    // The cast frame: the slam lands.
    void dl();
    const engine::Vec2& getSlamPoint() const { return slamPoint; }

  private:
    engine::Vec2 slamPoint;
};
