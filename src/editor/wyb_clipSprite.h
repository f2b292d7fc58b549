// jw::wyb_clipSprite: a sprite showing one image file, built by the second editor's wave rows.
#pragma once

#include <string>

#include "render/Sprite.h"

namespace jw {

class wyb_clipSprite : public engine::Sprite {
  public:
    // The sprite of the image file, or null when the file cannot be loaded.
    static wyb_clipSprite* create(const std::string& file);
    ~wyb_clipSprite() override;
};

} // namespace jw
