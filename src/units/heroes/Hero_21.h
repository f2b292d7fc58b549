// Hero_21: each use of its skill switches between the normal and the heavy form (damage x 2,
// walk and attack speed x 0.5); the form lasts until the next use. Each skill level takes 9 s off
// the cool-down.
#pragma once

#include "units/heroes/SkillAnimateHero.h"

class Hero_21 : public SkillAnimateHero {
  public:
    ~Hero_21() override;
    bool init() override;
    float getSkillCD() override;
    void skillBegin() override;
    float getDamage() override;
    float moveSpeed() override;
    float attackSpeed() override;
    engine::Animate* getWalkAnimate() override;
    engine::Animate* getAttackAnimate() override;
    engine::Animate* getIdleAnimate() override;
    virtual engine::Animate* getUpSKAnimate() { return upSK; }
    virtual void setUpSKAnimate(engine::Animate* a) { keep(upSK, a); }
    virtual engine::Animate* getDownSKAnimate() { return downSK; }
    virtual void setDownSKAnimate(engine::Animate* a) { keep(downSK, a); }
    virtual engine::Animate* getRightSKAnimate() { return rightSK; }
    virtual void setRightSKAnimate(engine::Animate* a) { keep(rightSK, a); }
    virtual engine::Animate* getUpSIdle() { return upSI; }
    virtual void setUpSIdle(engine::Animate* a) { keep(upSI, a); }
    virtual engine::Animate* getDownSIdle() { return downSI; }
    virtual void setDownSIdle(engine::Animate* a) { keep(downSI, a); }
    virtual engine::Animate* getRightSIdle() { return rightSI; }
    virtual void setRightSIdle(engine::Animate* a) { keep(rightSI, a); }
    // The transformation has played: the form switches.
    void nh();
    bool isHeavy() const { return heavy; }

  private:
    // The heavy animation of the direction (right mirrored for left; none for another value).
    engine::Animate* heavyOf(engine::Animate* up, engine::Animate* down, engine::Animate* right);

    engine::Animate *upSK = nullptr, *downSK = nullptr, *rightSK = nullptr;
    engine::Animate *upSI = nullptr, *downSI = nullptr, *rightSI = nullptr;
    bool heavy = false;
};
