// jw::clipSprite_p: a sprite showing one image file, built by the second editor's wave rows.
#pragma once

#include <string>

#include "render/Sprite.h"

namespace jw {

class clipSprite_p : public engine::Sprite {
  public:
    // The sprite of the image file, or null when the file cannot be loaded.
    static clipSprite_p* create(const std::string& file);
    ~clipSprite_p() override;
};

} // namespace jw
