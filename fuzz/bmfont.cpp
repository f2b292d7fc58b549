// Bitmap fonts: the .fnt file is read (its page images beside it in the scratch folder) and a
// label set in it, wrapped and drawn.
#include "FuzzSupport.h"
#include "render/Label.h"
#include "render/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    engine::AutoreleasePool pool;
    const std::string path = fuzzsupport::writeScratch("font.fnt", fuzzsupport::asText(data, size));
    if (engine::Label* label = engine::Label::createWithBMFont(path, "AB ab\nXY 09 \xe4\xb8\xad")) {
        label->setDimensions(40, 0);
        fuzzsupport::drawOnce(label);
    }
    engine::TextureCache::getInstance()->removeAllTextures();
    return 0;
}
