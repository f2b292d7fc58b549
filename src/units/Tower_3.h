// Tower_3: the earth artillery. Its shell flies at 1000 px/s to the target's centre (scattered by
// up to 10 px) and explodes there, hurting the ground enemies within 100; it never chooses a
// flying enemy. In the tutorial's step 22 its shells from the second on tell the tutorial they
// landed.
#pragma once

#include "units/Tower.h"

class Tower_3 : public Tower {
  public:
    static constexpr float kHurtRange = 100.0f;

    bool init(int type, int lv) override;
    void updateDisplay() override;
    void attackAnimationDown() override;
    void wuxingPropertyBeEnabled(Tower* source) override;
    std::string getWxFlagSpriteFrameName() override { return "hud_tower_tu.png"; }
    float getHurtRange() const { return kHurtRange; }
    int getShellCount() const { return shellCount; }

  private:
    int shellCount = 0;
};
