// DynamicPro: a sprite kind kept for the reward views; nothing creates it and it carries no
// behaviour (setting its reward gold does nothing).
#pragma once

#include "render/Sprite.h"

class DynamicPro : public engine::Sprite {
  public:
    DynamicPro() = default;
    static DynamicPro* createWithType(int type);
    bool initWithType(int type);
    void setRewardGold(int gold) { (void)gold; }
};
