// jw::clipSprite_p: its factory.
#include "editor/clipSprite_p.h"

namespace jw {

// Allocates the sprite, loads its image, then hands finishCreate both the object and the load
// result.
clipSprite_p* clipSprite_p::create(const std::string& file) {
    auto* sprite = new clipSprite_p();
    return engine::finishCreate(sprite, sprite->initWithFile(file));
}

clipSprite_p::~clipSprite_p() = default;

} // namespace jw
