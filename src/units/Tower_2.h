// Tower_2: the water tower. Its shot freezes and hurts every enemy within 100 of where it lands,
// flying ones too; the freeze is stronger at higher levels and 1.3 times stronger while linked.
#pragma once

#include "units/Tower.h"

class Tower_2 : public Tower {
  public:
    bool init(int type, int lv) override;
    void updateDisplay() override;
    void attackAnimationDown() override;
    void wuxingPropertyBeEnabled(Tower* source) override;
    std::string getWxFlagSpriteFrameName() override { return "hud_tower_shui.png"; }
    engine::Animate* getAnimation() override;
    // (0.42 + 0.08 x level) x 1.3 while linked.
    float getFrozen() const;
    void shootFroze() { attackAnimationDown(); }
};
