// Tile layers: GID lookup and drawing of the layer's tiles.
#include "render/tmx/TMXLayer.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "render/DrawHelpers.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "render/tmx/TMXMapInfo.h"

namespace engine {

// Checks the data first, then copies what the layer needs out of `info`, so `info` need not
// outlive the call. The tile sets are shared through the pointer, not copied. No texture is loaded
// here; that waits for the first draw.
TMXLayer* TMXLayer::create(const TMXLayerInfo& info, const TilesetList& tilesets, const Size& mapTileSize) {
    const std::size_t expected =
        static_cast<std::size_t>(info.layerSize.width) * static_cast<std::size_t>(info.layerSize.height);
    // The lookup and `buildQuads` index `_gids` by row * width + column and rely on this equality
    // for their bounds.
    if (info.gids.size() != expected) {
        log(LogLevel::Error, "tmx", "layer '" + info.name + "' data does not match its size");
        return nullptr;
    }
    auto* layer = new TMXLayer();
    if (!layer->Node::init()) {
        // Not yet autoreleased at this point, so a failed init has to delete the node directly.
        delete layer;
        return nullptr;
    }
    layer->_layerName = info.name;
    layer->setName(info.name);
    layer->_properties = info.properties;
    layer->_layerSize = info.layerSize;
    layer->_mapTileSize = mapTileSize;
    layer->_gids = info.gids;
    layer->_tilesets = tilesets;
    layer->setAnchorPoint(Vec2::ZERO);
    layer->setContentSize(
        Size(info.layerSize.width * mapTileSize.width, info.layerSize.height * mapTileSize.height));
    // The file's offsets grow downwards while node positions grow upwards, hence the changed sign.
    layer->setPosition(Vec2(info.offset.x, -info.offset.y));
    layer->setVisible(info.visible);
    layer->setOpacity(info.opacity);
    layer->autorelease();
    return layer;
}

// Gives 0 both for an empty cell and for a coordinate that names no cell; a caller that must tell
// them apart has to check the range itself.
uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, uint32_t* flags) const {
    // Cleared before the range check, so the caller reads no stale flip bits when the coordinate
    // is refused.
    if (flags) *flags = 0;
    const int col = static_cast<int>(tileCoordinate.x), row = static_cast<int>(tileCoordinate.y);
    const int w = static_cast<int>(_layerSize.width), h = static_cast<int>(_layerSize.height);
    // Comparing with the truncated value refuses fractions: 2.5 becomes column 2 and differs. It
    // also catches -0.5, which truncates to 0 and would pass the sign test.
    if (col < 0 || row < 0 || col >= w || row >= h || tileCoordinate.x != static_cast<float>(col) ||
        tileCoordinate.y != static_cast<float>(row))
        return 0;
    const uint32_t raw =
        _gids[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col)];
    if (flags) *flags = raw & tmxgid::FLAGS_MASK;
    return raw & tmxgid::GID_MASK;
}

std::size_t TMXLayer::getNonEmptyTileCount() const {
    std::size_t n = 0;
    // The mask comes first, so a cell holding nothing but flag bits counts as empty, as it does in
    // `buildQuads`.
    for (uint32_t g : _gids)
        n += (g & tmxgid::GID_MASK) != 0;
    return n;
}

// Turns rows counted from the top into heights counted from the bottom. With 10 rows of 32 units,
// row 0 starts at 288 and row 9 at 0. The coordinate is not limited to the layer, so cells outside
// it get a position too.
Vec2 TMXLayer::getPositionAt(const Vec2& tileCoordinate) const {
    return Vec2(tileCoordinate.x * _mapTileSize.width,
                (_layerSize.height - tileCoordinate.y - 1) * _mapTileSize.height);
}

namespace {

// Texture coordinates of a tile's four display corners (bottom-left, bottom-right, top-left,
// top-right) after Tiled's flips: diagonal (axis swap) first, then horizontal, then vertical.
void flippedUVs(uint32_t flags, float u0, float v0, float u1, float v1, Vec2 out[4]) {
    // Display corners in tile space, s to the right and t downwards.
    const float corners[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    // Works backwards from a displayed corner to the corner of the source tile, so the flips are
    // undone in the reverse of their order. With the horizontal and diagonal flags set, the
    // displayed top-left (0, 0) becomes (1, 0) and then (0, 1), the source's bottom-left. Swapping
    // first would end at (1, 0), the wrong corner.
    for (int i = 0; i < 4; ++i) {
        float s = corners[i][0], t = corners[i][1];
        if (flags & tmxgid::FLIPPED_VERTICALLY) t = 1 - t;
        if (flags & tmxgid::FLIPPED_HORIZONTALLY) s = 1 - s;
        if (flags & tmxgid::FLIPPED_DIAGONALLY) std::swap(s, t);
        out[i] = Vec2(u0 + s * (u1 - u0), v0 + t * (v1 - v0));
    }
}

} // namespace

// Sorts the tiles into one batch per tile set, so that `draw` needs a single call per texture.
// `_textures`, `_local`, `_vertices` and `_indices` all share the index of the tile set in the
// list, and `_local` and `_vertices` also match entry by entry.
void TMXLayer::buildQuads() {
    // Set before the loading, so an image that is missing now is not looked for again on later
    // draws.
    _quadsBuilt = true;
    const std::vector<TMXTilesetInfo>& sets = *_tilesets;
    _textures.clear();
    for (const auto& ts : sets) {
        Texture2D* tex = ts.imagePath.empty() ? nullptr : TextureCache::getInstance()->addImage(ts.imagePath);
        if (!tex) log(LogLevel::Warning, "tmx", "tile set image '" + ts.sourceImage + "' not found");
        // A null is stored too; leaving it out would shift the later textures away from their tile
        // sets.
        _textures.emplace_back(tex);
    }
    _local.assign(sets.size(), {});
    _vertices.assign(sets.size(), {});
    _indices.assign(sets.size(), {});
    _missingImage = false;

    const int cols = static_cast<int>(_layerSize.width), rows = static_cast<int>(_layerSize.height);
    // Rows run from the top down, so within a batch a tall tile comes after the tiles of the row
    // above that it reaches into.
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const uint32_t raw = _gids[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                                       static_cast<std::size_t>(col)];
            const uint32_t gid = raw & tmxgid::GID_MASK;
            if (gid == 0) continue;
            // The owning tile set: the largest first GID not above this GID.
            std::size_t owner = sets.size();
            // With first GIDs 1 and 101, GID 150 belongs to the second set and has local id 49.
            // The whole list is searched, so the sets need not be sorted.
            for (std::size_t i = 0; i < sets.size(); ++i)
                if (sets[i].firstGid <= gid &&
                    (owner == sets.size() || sets[i].firstGid > sets[owner].firstGid))
                    owner = i;
            // A GID below every first GID has no owner; it is left out without asking for the
            // placeholder.
            if (owner == sets.size()) continue;
            Texture2D* tex = _textures[owner].get();
            if (!tex) {
                // Only a tile that really needs the image sets this, so an unused tile set without
                // an image brings up no placeholder.
                _missingImage = true;
                continue;
            }
            const TMXTilesetInfo& ts = sets[owner];
            const float tw = static_cast<float>(tex->getPixelsWide()),
                        th = static_cast<float>(tex->getPixelsHigh());
            // The texture coordinates below divide by these sizes.
            if (tw <= 0 || th <= 0) continue;
            Rect src;
            if (ts.imageSize.width > 0) {
                src = ts.rectForLocalId(gid - ts.firstGid);
            } else { // the file gave no image size: lay the tiles out over the real image
                // A local copy, since the tile sets are const and shared. It takes over only the
                // values that `rectForLocalId` reads.
                TMXTilesetInfo geometry;
                geometry.tileSize = ts.tileSize;
                geometry.spacing = ts.spacing;
                geometry.margin = ts.margin;
                geometry.columns = ts.columns;
                geometry.imageSize = tex->getContentSize();
                src = geometry.rectForLocalId(gid - ts.firstGid);
            }
            Vec2 uv[4];
            // Divides by the real size of the texture, even when the rectangle was laid out from
            // the size the file declares.
            flippedUVs(raw & tmxgid::FLAGS_MASK, src.getMinX() / tw, src.getMinY() / th, src.getMaxX() / tw,
                       src.getMaxY() / th, uv);
            // Tiles stand on the lower edge of their cell; a taller tile reaches upwards.
            const float x = static_cast<float>(col) * _mapTileSize.width;
            // The same flip as in `getPositionAt`: the top row gets the largest y.
            const float y = static_cast<float>(rows - row - 1) * _mapTileSize.height;
            const Vec2 local[4] = {{x, y},
                                   {x + ts.tileSize.width, y},
                                   {x, y + ts.tileSize.height},
                                   {x + ts.tileSize.width, y + ts.tileSize.height}};
            // Taken before the four corners are added, so the pattern's 0 to 3 point at this tile;
            // the second tile of a set starts at 4.
            const int base = static_cast<int>(_local[owner].size());
            for (int i = 0; i < 4; ++i) {
                _local[owner].push_back(local[i]);
                _vertices[owner].push_back(RenderVertex{local[i], Color4B::WHITE, uv[i]});
            }
            // Split along the other diagonal when the axes are swapped: the software
            // renderer's rectangle shortcut would otherwise draw such a quad unswapped.
            static const int straight[6] = {0, 1, 2, 2, 1, 3}, swapped[6] = {0, 1, 3, 0, 3, 2};
            // The corners are bottom-left, bottom-right, top-left and top-right. `straight` cuts
            // the quad between corners 1 and 2, `swapped` between 0 and 3; both cover the same
            // area.
            const int* pattern = (raw & tmxgid::FLIPPED_DIAGONALLY) ? swapped : straight;
            for (int k = 0; k < 6; ++k)
                _indices[owner].push_back(base + pattern[k]);
        }
    }
}

void TMXLayer::draw(Renderer* renderer, const AffineTransform& worldTransform) {
    // Runs before `buildQuads`, which dereferences `_tilesets` unchecked. A renderer that draws no
    // pixels therefore never causes the images to be loaded.
    if (!renderer || !renderer->drawsPixels() || !_tilesets || _tilesets->empty()) return;
    if (!_quadsBuilt) buildQuads();
    const Color4B colour(_displayedColor, _displayedOpacity);
    // Batches go out in tile set order, not cell order, so where tiles of different sets overlap,
    // the later set is submitted last.
    for (std::size_t s = 0; s < _vertices.size(); ++s) {
        auto& verts = _vertices[s];
        if (verts.empty()) continue;
        const auto& local = _local[s];
        for (std::size_t i = 0; i < verts.size(); ++i) {
            // Starts from the untouched layer-space corner each time; transforming last frame's
            // position would pile one transform on another.
            verts[i].position = worldTransform.apply(local[i]);
            verts[i].color = colour;
        }
        renderer->drawTriangles(_textures[s].get(), verts.data(), static_cast<int>(verts.size()),
                                _indices[s].data(), static_cast<int>(_indices[s].size()),
                                BlendFunc::ALPHA_PREMULTIPLIED);
    }
    // Comes after the batches, so it lies over the tiles that could be drawn, and once per layer
    // however many tiles lack their image.
    if (_missingImage) drawPlaceholder(renderer, worldTransform, _contentSize, _layerName, _displayedOpacity);
}

} // namespace engine
