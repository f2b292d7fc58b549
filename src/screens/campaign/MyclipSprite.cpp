// MyclipSprite: a file picture.
#include "screens/campaign/MyclipSprite.h"

// Loads a picture file into an autoreleased sprite; on failure the new object is released and null
// returned.
MyclipSprite* MyclipSprite::create(const std::string& file) {
    auto* sprite = new MyclipSprite();
    if (!sprite->initWithFile(file)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}
