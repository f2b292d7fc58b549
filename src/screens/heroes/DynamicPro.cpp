// DynamicPro: an empty sprite.
#include "screens/heroes/DynamicPro.h"

// Creates a plain sprite; the type is passed along but has no effect.
DynamicPro* DynamicPro::createWithType(int type) {
    auto* sprite = new DynamicPro();
    return engine::finishCreate(sprite, sprite->initWithType(type));
}

bool DynamicPro::initWithType(int) {
    return Sprite::init();
}
