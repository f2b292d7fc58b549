// Tiled maps: the document is parsed into its node tree, with tile-set images and external
// tile sets resolved in the scratch folder's copy of the generated assets, and every layer drawn once.
#include "FuzzSupport.h"
#include "render/TextureCache.h"
#include "render/tmx/TMXTiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::setUp();
    engine::AutoreleasePool pool;
    if (engine::TMXTiledMap* map =
            engine::TMXTiledMap::createWithXML(fuzzsupport::asText(data, size), fuzzsupport::scratchDir())) {
        for (engine::TMXLayer* layer : map->getLayers())
            layer->getTileGIDAt(engine::Vec2(0, 0));
        for (engine::TMXObjectGroup* group : map->getObjectGroups())
            group->getObject("");
        fuzzsupport::drawOnce(map);
    }
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return 0;
}
