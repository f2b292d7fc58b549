// Tower_7: the crossbow. Before each shot it aims at the target's centre (scattered by up to
// 30 px), turns its picture to one of eight directions (three pictures, flipped and rotated), and
// fires a bolt that pierces every enemy it meets on its 2000 px flight.
#pragma once

#include <string>

#include "units/Tower.h"

class Tower_7 : public Tower {
  public:
    bool init(int type, int lv) override;
    void updateDisplay() override;
    // Aims, turns the picture and returns the attack animation of that picture.
    engine::Animate* getAnimation() override;
    void attackAnimationDown() override;
    const std::string& getDirection() const { return directionName; }
    float getAimAngle() const { return aimAngle; }

    virtual engine::Animate* getUpAnimation() { return upAnimation.get(); }
    virtual void setUpAnimation(engine::Animate* a) { upAnimation = a; }
    virtual engine::Animate* getLuAnimation() { return luAnimation.get(); }
    virtual void setLuAnimation(engine::Animate* a) { luAnimation = a; }
    virtual engine::Animate* getLdAnimation() { return ldAnimation.get(); }
    virtual void setLdAnimation(engine::Animate* a) { ldAnimation = a; }

  private:
    std::string directionName = "u";
    float aimAngle = 0.0f;
    engine::RefPtr<engine::Animate> upAnimation, luAnimation, ldAnimation; // retained
};
