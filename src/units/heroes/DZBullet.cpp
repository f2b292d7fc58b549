// DZBullet: hero type 25's unused projectile.
#include "units/heroes/DZBullet.h"

// Builds a bullet on a fixed frame with source 25, deleting it if init fails and autoreleasing it
// otherwise.
DZBullet* DZBullet::create() {
    auto* bullet = new DZBullet();
    if (!bullet->init()) {
        delete bullet;
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}

bool DZBullet::init() {
    if (insideSpriteInit()) return BaseBullet::init();
    if (!initFrameInsideInit("dz-s-0.png")) return false;
    hurtFrom = 25;
    return true;
}
