// SkillAnimateHero: the base of the hero types whose skill plays animations of its own in the
// three drawn directions (types 1, 8, 12, 14, 16, 17, 20, 21, 23 and 25): it keeps the up, down
// and right skill animations, built from the type's frame stem, and gives the one of the hero's
// direction (right, mirrored by the sprite's flip, for left).
#pragma once

#include "units/heroes/Hero.h"

class SkillAnimateHero : public Hero {
  public:
    ~SkillAnimateHero() override;

    virtual engine::Animate* getUpSAnimate() { return upS; }
    virtual void setUpSAnimate(engine::Animate* a) { keep(upS, a); }
    virtual engine::Animate* getDownSAnimate() { return downS; }
    virtual void setDownSAnimate(engine::Animate* a) { keep(downS, a); }
    virtual engine::Animate* getRightSAnimate() { return rightS; }
    virtual void setRightSAnimate(engine::Animate* a) { keep(rightS, a); }
    // The skill animation of the direction.
    engine::Animate* getSkillAnimate() { return directionAnimate(upS, downS, rightS); }

  protected:
    // The three from a format with one %s ("gs-%s-") filled with "us", "ds" and "rs".
    void makeSkillAnimate(const char* format, int count, float delay) {
        makeSkillAnimations(format, count, delay, &upS, &downS, &rightS);
    }

    engine::Animate *upS = nullptr, *downS = nullptr, *rightS = nullptr;
};
