// Tower_0: the arrow tower. It fires 1 + level homing arrows at once, each at a different enemy
// (the target first, then the nearest others in range). On the tutorial's step 9 it shows the
// tutorial the enemy it found instead of shooting.
#pragma once

#include <vector>

#include "units/Tower.h"

class Tower_0 : public Tower {
  public:
    bool init(int type, int lv) override;
    void updateDisplay() override;
    void towerLogic(float dt) override;
    void attackAnimationDown() override;
    // The nearest enemy in range (measured to its centre) that is on the field, can be found and
    // is not in `taken`; null when none.
    Enemy* getClosedEnemyWithoutSelected(const std::vector<Enemy*>& taken);
};
