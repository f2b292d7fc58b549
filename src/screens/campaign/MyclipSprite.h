// MyclipSprite: a picture loaded from a file, with no behaviour of its own beyond the engine's
// picture (the credits screen shows its credit pictures with it).
#pragma once

#include <string>

#include "render/Sprite.h"

class MyclipSprite : public engine::Sprite {
  public:
    // Null when the file cannot be loaded.
    static MyclipSprite* create(const std::string& file);
};
