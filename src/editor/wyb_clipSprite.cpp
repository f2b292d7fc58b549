// jw::wyb_clipSprite: its factory.
#include "editor/wyb_clipSprite.h"

namespace jw {

// Allocates the sprite, then gives finishCreate the object together with the outcome of loading
// the file.
wyb_clipSprite* wyb_clipSprite::create(const std::string& file) {
    auto* sprite = new wyb_clipSprite();
    return engine::finishCreate(sprite, sprite->initWithFile(file));
}

wyb_clipSprite::~wyb_clipSprite() = default;

} // namespace jw
