// Images (PNG and JPEG) through the engine's decoder, then as a texture drawn by a sprite.
#include "FuzzSupport.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    engine::AutoreleasePool pool;
    int width = 0, height = 0;
    engine::Image::readHeaderSize(data, size, &width, &height);
    engine::Image image;
    if (!image.initWithImageData(data, size)) return 0;
    auto* texture = new engine::Texture2D();
    texture->autorelease();
    if (texture->initWithImage(image)) fuzzsupport::drawOnce(engine::Sprite::createWithTexture(texture));
    return 0;
}
