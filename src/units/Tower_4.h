// Tower_4: the fire ring. It fires no projectile: at each attack it burns every ground enemy inside
// its range, and while any enemy stands inside, its two rings (one on the ground, one over the
// tower) keep cycling. Its range grows by 5 percent a level; it never chooses a flying enemy.
#pragma once

#include "base/Ref.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "units/Tower.h"

namespace engine {
class Animate;
class Sprite;
} // namespace engine

class Tower_4 : public Tower {
  public:
    ~Tower_4() override;
    bool init(int type, int lv) override;
    void onEnter() override;
    void updateDisplay() override;
    void towerLogic(float dt) override;
    void attackAnimationDown() override;
    // The first enemy of the list (not the nearest) strictly inside the range that is on the field,
    // can be found and can be hurt.
    Enemy* getClosedEnemy() override;
    float getAtkRange() override;
    void wuxingPropertyBeEnabled(Tower* source) override;
    std::string getWxFlagSpriteFrameName() override { return "hud_tower_huo.png"; }
    void removeFromParentAndCleanup(bool cleanup) override;
    float getHurtPercentage() const { return 0.5f + 0.1f * static_cast<float>(attackLv); }
    float getFireHurt() { return getAttack() * getHurtPercentage(); }
    bool isRingIdle() const { return ringIdle; }
    engine::Sprite* getRingA() const { return ringA.get(); }
    engine::Sprite* getRingB() const { return ringB.get(); }

  private:
    void effectAnimationDown();
    engine::RefPtr<engine::Sprite> ringA, ringB;
    engine::RefPtr<engine::Animate> animationA, animationB;
    bool ringIdle = true;
};
