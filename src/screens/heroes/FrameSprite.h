// FrameSprite: the hero screens' sprites of sheet frames. A frame that is not loaded gives the
// engine's labelled placeholder of that name instead of no sprite, so a missing picture shows
// where it belongs and never leaves a screen half built.
#pragma once

#include <string>

#include "render/Sprite.h"

class FrameSprite {
  public:
    static engine::Sprite* create(const std::string& frame) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        return sprite ? sprite : engine::Sprite::createPlaceholder(frame);
    }
};
