// A tiled map node built from a TMX file: map and tile size, properties, tile sets, one
// TMXLayer child per tile layer (in file order, initial z = its index among the layers) and
// the object groups. Anchor (0, 0); content size = map size x tile size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Value.h"
#include "render/tmx/TMXLayer.h"
#include "render/tmx/TMXMapInfo.h"
#include "render/tmx/TMXObjectGroup.h"
#include "scene/Node.h"

namespace engine {

class TMXTiledMap : public Node {
  public:
    // Loads a map by name through the search paths. Null (with a log line) when the file is
    // missing or broken.
    static TMXTiledMap* create(const std::string& tmxFile);
    // The same, also giving the cause of a failure in `error` (when not null).
    static TMXTiledMap* create(const std::string& tmxFile, std::string* error);
    // From TMX text; `resourcePath` is the folder that tile-set images are relative to
    // ("" = do not resolve them).
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);
    ~TMXTiledMap() override;

    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    // Always orthogonal (0): other orientations fail to load.
    int getMapOrientation() const { return 0; }

    const ValueMap& getProperties() const { return _properties; }
    // A none value when missing.
    Value getProperty(const std::string& name) const { return _properties.at(name); }

    // The first tile layer of that name, or null.
    TMXLayer* getLayer(const std::string& layerName) const;
    // The tile layers in file order (also children of the map).
    const std::vector<TMXLayer*>& getLayers() const { return _layers; }

    // The first object group of that name, or null.
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    const std::vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }

    const std::vector<TMXTilesetInfo>& getTilesets() const { return *_tilesets; }
    // The resolved paths of the tile-set images (the keys the texture cache loads them
    // under), in tile-set order, each once.
    std::vector<std::string> getTilesetImageNames() const;
    // The full path the map was loaded from ("" when built from text).
    const std::string& getFilePath() const { return _filePath; }

  protected:
    TMXTiledMap();
    bool initWithInfo(const TMXMapInfo& info);

  private:
    Size _mapSize;
    Size _tileSize;
    ValueMap _properties;
    std::string _filePath;
    std::shared_ptr<const std::vector<TMXTilesetInfo>> _tilesets;
    std::vector<TMXLayer*> _layers;             // retained (they are also children)
    std::vector<TMXObjectGroup*> _objectGroups; // retained
};

} // namespace engine
