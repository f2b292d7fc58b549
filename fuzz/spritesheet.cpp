// Sprite sheets: the sheet file is loaded (its texture named by the sheet, beside it in the
// scratch folder), a sprite of every frame drawn, and the sheet unloaded again.
#include "FuzzSupport.h"
#include "files/Plist.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    engine::AutoreleasePool pool;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const std::string text = fuzzsupport::asText(data, size);
    const std::string path = fuzzsupport::writeScratch("sheet.plist", text);
    cache->addSpriteFramesWithFile(path);
    const engine::Value frames = engine::plist::parseValueMap(text).at("frames");
    if (frames.getType() == engine::Value::Type::MAP) {
        for (const auto& entry : frames.asValueMap())
            if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(entry.first))
                fuzzsupport::drawOnce(engine::Sprite::createWithSpriteFrame(frame));
    }
    cache->removeSpriteFramesFromFile(path);
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    return 0;
}
