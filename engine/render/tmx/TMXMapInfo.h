// The parsed form of a TMX document (the Tiled editor's XML map format): map header, tile
// sets, tile layers with their decoded GIDs, object groups with their objects, and the
// properties of each. Parsing is pure data work (pugixml + zlib) and knows nothing of nodes or
// drawing, so it can be tested and reused on its own; TMXTiledMap builds the node tree from it.
//
// Supported: orthogonal maps; embedded and external (.tsx) tile sets; layer data as CSV,
// base64, base64 + zlib and base64 + gzip, or one <tile gid> element per tile; typed
// properties (int, float, bool, class as a nested map, anything else as text); objects as
// rectangles, ellipses, points, tile objects, and polygons / polylines (their position only:
// the vertex list is not kept). Not supported (a clear error):
// infinite (chunked) maps, other orientations, zstd compression.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Value.h"

namespace engine {

// GID flag bits set by Tiled on flipped or rotated tiles; the rest of the value is the GID.
namespace tmxgid {
constexpr uint32_t FLIPPED_HORIZONTALLY = 0x80000000u;
constexpr uint32_t FLIPPED_VERTICALLY = 0x40000000u;
constexpr uint32_t FLIPPED_DIAGONALLY = 0x20000000u;
constexpr uint32_t ROTATED_HEXAGONAL_120 = 0x10000000u;
constexpr uint32_t FLAGS_MASK = 0xF0000000u;
constexpr uint32_t GID_MASK = 0x0FFFFFFFu;
} // namespace tmxgid

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0; // 0 when the file does not say
    int columns = 0;   // 0 when the file does not say (then derived from the image width)
    // The image source as written in the file, and resolved against the file that declared
    // the tile set ("" when the TMX was parsed from text without a path).
    std::string sourceImage;
    std::string imagePath;
    Size imageSize;
    ValueMap properties;

    // Columns of tiles in the image: the declared count, else what fits in the image width.
    int tilesPerRow() const;
    // Source rectangle of a local tile id (GID minus firstGid) in image pixels, y down.
    Rect rectForLocalId(uint32_t localId) const;
};

struct TMXLayerInfo {
    std::string name;
    Size layerSize; // in tiles
    bool visible = true;
    uint8_t opacity = 255;
    Vec2 offset; // pixels, y down as in the file
    ValueMap properties;
    // Row-major from the top row; each value keeps Tiled's flag bits.
    std::vector<uint32_t> gids;
};

struct TMXObjectGroupInfo {
    std::string name;
    Vec2 offset; // pixels, y down as in the file
    ValueMap properties;
    // One map per object: "name", "type", "x", "y", "width", "height" (whole pixels, y from
    // the map's lower edge to the object's lower edge) and the object's custom properties.
    ValueVector objects;
};

struct TMXMapInfo {
    Size mapSize;  // tiles
    Size tileSize; // pixels
    ValueMap properties;
    std::vector<TMXTilesetInfo> tilesets;
    std::vector<TMXLayerInfo> layers;
    std::vector<TMXObjectGroupInfo> objectGroups;
    // Tile layers and object groups in file order: true = layer (index into `layers`),
    // false = object group (index into `objectGroups`).
    std::vector<std::pair<bool, std::size_t>> order;

    // The tile set that owns a GID (flags ignored): the one with the largest firstGid not
    // above it. Null for GID 0 or when no tile set matches.
    const TMXTilesetInfo* tilesetForGid(uint32_t gid) const;

    // Parses a TMX document. `filePath` is the document's own full path, used to resolve
    // tile-set images and external tile sets ("" = resolve nothing). On failure returns false,
    // puts a message in `error` and leaves the info as it was; never throws.
    bool parse(const std::string& xml, const std::string& filePath, std::string* error);
    // Resolves `name` through FileUtils, reads and parses it. False when missing or broken.
    bool parseFile(const std::string& name, std::string* error);
};

} // namespace engine
