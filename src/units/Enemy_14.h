// Enemy_14: the flying enemy. Only attackers that may hurt flying enemies choose it; it draws
// above the ground units (z 10000, set every frame after the battle's reorder) while its shadow
// follows it on the tiled map below them. The shadow stays on the map, hidden, after it has gone.
#pragma once

#include "base/Ref.h"
#include "render/Sprite.h"
#include "units/Enemy.h"

class Enemy_14 : public Enemy {
  public:
    static constexpr int kShadowZOrder = 8;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    engine::Sprite* getShadow() const { return shadow.get(); }

  private:
    void updateShadow(float dt);
    // A child of the tiled map; held here as well so a map that goes first leaves it valid.
    engine::RefPtr<engine::Sprite> shadow;
};
