// Tower_6: the poison (wood) tower. Its shot flies to the target's centre and splashes poison on
// every enemy within 100 there, flying ones too; the poison grows with the tower's level.
#pragma once

#include "units/Tower.h"

class Tower_6 : public Tower {
  public:
    static constexpr int kStayActionTag = 555;

    bool init(int type, int lv) override;
    void updateDisplay() override;
    void towerLogic(float dt) override;
    void attackAnimationDown() override;
    void wuxingPropertyBeEnabled(Tower* source) override;
    std::string getWxFlagSpriteFrameName() override { return "hud_tower_mu.png"; }
    float getDuHurt() { return getAttack() * (0.3f + 0.05f * static_cast<float>(attackLv)); }

  private:
    void runStayLoop();
};
