// DynamicPro: an empty sprite.
#include "screens/heroes/DynamicPro.h"

DynamicPro* DynamicPro::createWithType(int type) {
    auto* sprite = new DynamicPro();
    if (sprite->initWithType(type)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool DynamicPro::initWithType(int) {
    return Sprite::init();
}
