// Tiled map node: builds layers and object groups from a parsed TMX document.
#include "render/tmx/TMXTiledMap.h"

#include "base/Log.h"
#include "files/FileUtils.h"

namespace engine {

// Turns a parsed TMX document into a node tree. The factories parse first and build only on
// success; initWithInfo then walks the parsed order once, adding tile layers as children and
// keeping object groups beside them. The map holds its own reference to each layer and group, so
// the raw pointers in its lists stay valid until the destructor releases them. The tile sets sit
// in one shared immutable vector handed to each layer; it starts empty rather than null, so the
// getters can always dereference it.
TMXTiledMap::TMXTiledMap() : _tilesets(std::make_shared<const std::vector<TMXTilesetInfo>>()) {}

TMXTiledMap::~TMXTiledMap() {
    for (TMXLayer* l : _layers)
        l->release();
    for (TMXObjectGroup* g : _objectGroups)
        g->release();
}

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    return create(tmxFile, nullptr);
}

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile, std::string* error) {
    TMXMapInfo info;
    std::string cause;
    if (!info.parseFile(tmxFile, &cause)) {
        log(LogLevel::Error, "tmx", "cannot load map '" + tmxFile + "': " + cause);
        if (error) *error = cause;
        return nullptr;
    }
    auto* map = new TMXTiledMap();
    map->_filePath = FileUtils::getInstance()->fullPathForFilename(tmxFile);
    if (!map->initWithInfo(info)) {
        // The map is not in the autorelease pool yet, so it is deleted directly; the destructor
        // releases the layers and groups built before the failure.
        delete map;
        if (error) *error = "a tile layer does not match its size";
        return nullptr;
    }
    map->autorelease();
    return map;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    TMXMapInfo info;
    std::string error;
    std::string base = resourcePath;
    // parse takes a document path, so a folder such as "maps" is passed as "maps/", with nothing
    // after the slash.
    if (!base.empty() && base.back() != '/') base += '/';
    if (!info.parse(tmxString, base, &error)) {
        log(LogLevel::Error, "tmx", "cannot read map text: " + error);
        return nullptr;
    }
    auto* map = new TMXTiledMap();
    if (!map->initWithInfo(info)) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool TMXTiledMap::initWithInfo(const TMXMapInfo& info) {
    if (!Node::init()) return false;
    _mapSize = info.mapSize;
    _tileSize = info.tileSize;
    _properties = info.properties;
    _tilesets = std::make_shared<const std::vector<TMXTilesetInfo>>(info.tilesets);
    setAnchorPoint(Vec2::ZERO);
    setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));
    int index = 0;
    for (const auto& entry : info.order) {
        if (entry.first) {
            TMXLayer* layer = TMXLayer::create(info.layers[entry.second], _tilesets, _tileSize);
            if (!layer) return false;
            layer->retain();
            _layers.push_back(layer);
            // The index counts tile layers only: in the order layer, group, layer the two layers
            // get z 0 and 1.
            addChild(layer, index, index);
            ++index;
        } else {
            TMXObjectGroup* group = TMXObjectGroup::create(info.objectGroups[entry.second]);
            group->retain();
            _objectGroups.push_back(group);
        }
    }
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (TMXLayer* l : _layers)
        if (l->getLayerName() == layerName) return l;
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    for (TMXObjectGroup* g : _objectGroups)
        if (g->getGroupName() == groupName) return g;
    return nullptr;
}

std::vector<std::string> TMXTiledMap::getTilesetImageNames() const {
    std::vector<std::string> names;
    for (const auto& ts : *_tilesets) {
        // Falls back to the source as written in the file when no path was resolved.
        const std::string& n = ts.imagePath.empty() ? ts.sourceImage : ts.imagePath;
        if (n.empty()) continue;
        bool seen = false;
        for (const auto& m : names)
            seen = seen || m == n;
        if (!seen) names.push_back(n);
    }
    return names;
}

} // namespace engine
