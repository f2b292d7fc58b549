// Tower_1: the lightning (metal) tower. Its bolt strikes the target at once; its critical chance
// grows with its level and, while it is linked, its critical multiplier is doubled for each
// strike. It plays an idle loop while it waits and may hurt flying enemies.
#pragma once

#include "units/Tower.h"

class Tower_1 : public Tower {
  public:
    static constexpr int kIdleActionTag = 1;

    bool init(int type, int lv) override;
    void updateDisplay() override;
    void towerLogic(float dt) override;
    void attackAnimationDown() override;
    void wuxingPropertyBeEnabled(Tower* source) override;
    std::string getWxFlagSpriteFrameName() override { return "hud_tower_jin.png"; }
    bool canHurtTarget(Enemy*) override { return true; }
    float getCrip() const { return 0.3f + 0.1f * static_cast<float>(attackLv); }
    bool hasFired() const { return fired; }

  private:
    void runIdleLoop();
    bool fired = false;
};
