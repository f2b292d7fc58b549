// Enemy_7: the stealthy enemy. It starts half transparent and hidden (status 0x20: towers and
// heroes do not pick it) and, tested once a second while it is not fading, shows itself in 0.2 s
// when a tower that reveals hidden enemies has it in range, and hides again in 0.2 s when none
// has (dropping the player's selection of it).
#pragma once

#include <cstdint>

#include "units/Enemy.h"

class Enemy_7 : public Enemy {
  public:
    // Shown, fading, hidden.
    enum HideState : int16_t { kShown = 0, kFading = 1, kHidden = 2 };
    static constexpr uint8_t kHiddenOpacity = 50;

    bool init() override;
    void logic(float dt) override;
    int getHideState() const { return hideState; }

  private:
    // Whether one of the battle's towers that reveal hidden enemies has this one in range.
    bool isRevealed();
    int16_t hideState = kHidden;
    float checkTime = 0.0f;
};
