// DZBullet: a projectile of hero type 25 (frame "dz-s-0.png", source 25) that no code creates.
#pragma once

#include "units/BaseBullet.h"

class DZBullet : public BaseBullet {
  public:
    static DZBullet* create();
    bool init() override;
};
