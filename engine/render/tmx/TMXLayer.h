// One tile layer of a tiled map: a child node of the map holding the layer's GIDs, name,
// properties, visibility and opacity, and drawing its tiles from the map's tile sets.
// Tile coordinates count columns from the left and rows from the top, as in the TMX file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Value.h"
#include "scene/Node.h"
#include "scene/Renderer.h"

namespace engine {

struct TMXLayerInfo;
struct TMXTilesetInfo;
class Texture2D;

class TMXLayer : public Node {
  public:
    using TilesetList = std::shared_ptr<const std::vector<TMXTilesetInfo>>;

    // Autoreleased; null when the layer's data does not match its size.
    static TMXLayer* create(const TMXLayerInfo& info, const TilesetList& tilesets, const Size& mapTileSize);

    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& name) { _layerName = name; }
    const ValueMap& getProperties() const { return _properties; }
    ValueMap& getProperties() { return _properties; }
    // A none value when missing.
    Value getProperty(const std::string& name) const { return _properties.at(name); }

    const Size& getLayerSize() const { return _layerSize; }
    const Size& getMapTileSize() const { return _mapTileSize; }

    // The GID at a tile coordinate without its flag bits (0 = empty or outside the layer);
    // `flags` (optional) receives the flip bits.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, uint32_t* flags = nullptr) const;
    // Row-major from the top row, flag bits kept.
    const std::vector<uint32_t>& getTiles() const { return _gids; }
    // Tiles that are not empty.
    std::size_t getNonEmptyTileCount() const;
    // The position of a tile's lower-left corner in the layer's space.
    Vec2 getPositionAt(const Vec2& tileCoordinate) const;

    // Draws every non-empty tile from its tile set's image, flips honoured, tinted by the
    // layer's displayed colour and opacity. A tile set whose image is missing draws a
    // placeholder over the layer instead.
    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

  protected:
    TMXLayer() = default;

  private:
    std::string _layerName;
    ValueMap _properties;
    Size _layerSize;
    Size _mapTileSize;
    std::vector<uint32_t> _gids;
    TilesetList _tilesets;
    // Loads the tile-set textures and lays out every tile's quad in layer space (done on the
    // first draw: the GIDs never change afterwards).
    void buildQuads();

    // Per tile set: its texture (null when missing), the tiles' corners in layer space, the
    // vertices handed to the renderer (texture coordinates fixed, positions per frame) and
    // the triangle indices.
    std::vector<RefPtr<Texture2D>> _textures;
    std::vector<std::vector<Vec2>> _local;
    std::vector<std::vector<RenderVertex>> _vertices;
    std::vector<std::vector<int>> _indices;
    bool _quadsBuilt = false;
    bool _missingImage = false;
};

} // namespace engine
