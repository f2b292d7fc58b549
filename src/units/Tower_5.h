// Tower_5: the flag tower. It attacks nothing: at each pulse it raises the attack and attack speed
// of every tower within its range for 3 s (itself included, though it takes no buffs), and it
// reveals hidden enemies in its range. When it leaves the map the towers it buffed lose the flag
// attack buff at once; the speed buff runs out by its time.
#pragma once

#include "units/Tower.h"

namespace engine {
class Array;
}

class Tower_5 : public Tower {
  public:
    ~Tower_5() override;
    bool init(int type, int lv) override;
    void onExit() override;
    void updateDisplay() override;
    void towerLogic(float dt) override;
    // The pulse: the breathing particle, then the buffs.
    void attackAnimationDown() override;
    void rangeTowerAttackAdd();
    bool breakHidden() override { return true; }
    float getExtenAttack() const { return 0.15f + 0.05f * static_cast<float>(attackLv); }
    float getExtenAttackSpeed() const { return 0.1f; }
    float getExtenValue() const { return 0.2f + 0.1f * static_cast<float>(attackLv); }
    engine::Array* getBuffedTowers() const { return buffedTowers; }

    // The flag tower takes no buffs.
    void externAttackShow(float, float, int) override {}
    void externAttackHide(int) override {}
    void extenAttackSpeedShow(float, float, int) override {}
    void extenAttackSpeedHide(int) override {}
    void extenQizhiEffectShow(float, float, float) override {}
    void extenQizhiEffectHide() override {}

  private:
    engine::Array* buffedTowers = nullptr; // retained
    float elapsed = 0.0f;
};
