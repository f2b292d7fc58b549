// TMX parsing: the map header, tile sets, layer data decoding and object groups.
#include "render/tmx/TMXMapInfo.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <pugixml.hpp>

#include "base/Numeric.h"
#include "files/FileUtils.h"
#include "render/tmx/Codec.h"

namespace engine {

namespace {

// Upper bound on the tiles of a map, all layers together (4 bytes each): keeps a small hostile
// file of many huge layers from asking for gigabytes.
constexpr uint64_t kMaxTilesPerMap = 1u << 24;
// Upper bound on a map or tile side, a spacing or a margin in pixels, for the same reason.
constexpr int kMaxPixelSide = 1 << 20;
// Class properties nest; deeper than this only comes from broken or hostile files (and would
// exhaust the stack).
constexpr int kMaxPropertyDepth = 64;

// The fallback stands in for an absent attribute. Text that is no number reads as 0 in pugixml, so
// callers that need a positive value must still test for it, as the size checks do.
int intAttr(const pugi::xml_node& n, const char* name, int fallback) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return fallback;
    return a.as_int(fallback);
}

// The result may be infinite or not a number, so callers have to check it before they convert it;
// the opacity code tests for NaN for that reason.
double doubleAttr(const pugi::xml_node& n, const char* name, double fallback) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return fallback;
    return a.as_double(fallback);
}

// The constant false lets a caller store the message and leave in one return statement. `error`
// may be null when nobody wants the text.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// A property value with its declared type: int, float and bool become numbers, a class
// property its nested map, everything else (string, color, file, object id as text) text.
bool propertyValue(const pugi::xml_node& prop, int depth, Value& out, std::string* error);

// The <properties> of `owner`; false (with the error) when class properties nest too deeply.
bool readProperties(const pugi::xml_node& owner, ValueMap& out, std::string* error, int depth = 0) {
    // The owner's own properties are depth 0 and each class property adds one. The check stands
    // ahead of the loop, so it ends the recursion through `propertyValue`.
    if (depth > kMaxPropertyDepth) return fail(error, "class properties nested too deeply");
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        std::string name = p.attribute("name").as_string();
        // A property without a name could not be looked up, so it is skipped rather than treated
        // as an error.
        if (name.empty()) continue;
        Value v;
        if (!propertyValue(p, depth, v, error)) return false;
        // Assignment means that the last of several properties with the same name wins.
        out[name] = std::move(v);
    }
    return true;
}

// Calls back into `readProperties` for class members, and that is the one way it can fail. A
// number that cannot be read is no error and stays text.
bool propertyValue(const pugi::xml_node& prop, int depth, Value& out, std::string* error) {
    std::string type = prop.attribute("type").as_string();
    pugi::xml_attribute valueAttr = prop.attribute("value");
    // Multi-line strings are stored as the element's text instead of the attribute.
    std::string text = valueAttr ? valueAttr.as_string() : prop.text().as_string();
    // Set first as the default for every type; the branches below replace it only when their
    // conversion succeeds.
    out = Value(text);
    if (type == "int" || type == "object") {
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(text.c_str(), &end, 10);
        // `long` has 32 or 64 bits depending on the platform: errno catches overflow in the first
        // case, the range test in the second. So "3000000000" stays text on both. Trailing
        // characters are ignored, and "12abc" becomes 12.
        if (end != text.c_str() && errno == 0 && v >= INT32_MIN && v <= INT32_MAX) out = Value(static_cast<int>(v));
    } else if (type == "float") {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // "inf", "nan" and an overflowing "1e999" fail the finite test and stay text.
        if (end != text.c_str() && std::isfinite(v)) out = Value(v);
    } else if (type == "bool") {
        // Any other text, an empty one included, becomes false rather than staying text.
        out = Value(text == "true" || text == "1");
    } else if (type == "class") {
        ValueMap members;
        // The depth goes up here and nowhere else, which is what makes the limit in
        // `readProperties` count nested classes.
        if (!readProperties(prop, members, error, depth + 1)) return false;
        out = Value(std::move(members));
    }
    return true;
}

// A pixel measure (position, size, offset): absent gives `fallback`; false when it is not a
// finite number that an int holds.
bool pixelAttr(const pugi::xml_node& n, const char* name, double fallback, double* out) {
    pugi::xml_attribute a = n.attribute(name);
    *out = a ? a.as_double(fallback) : fallback;
    // `out` is written even when the check fails, so the result has to be tested before the value
    // is converted to an int.
    return fitsIn<int>(*out);
}

// The name is resolved against the file that contains it: an image named in an external tile set
// is found relative to that .tsx, not to the map. With either argument empty there is nothing to
// resolve and the path is "".
std::string resolveRelative(const std::string& name, const std::string& relativeTo) {
    if (name.empty() || relativeTo.empty()) return "";
    return FileUtils::getInstance()->fullPathFromRelativeFile(name, relativeTo);
}

// Fills a tile set from a <tileset> element (embedded, or the root of a .tsx file whose path
// is `definingFile`); firstGid comes from the map's element.
bool readTileset(const pugi::xml_node& ts, const std::string& definingFile, TMXTilesetInfo* info,
                 std::string* error) {
    info->name = ts.attribute("name").as_string();
    int tw = intAttr(ts, "tilewidth", 0), th = intAttr(ts, "tileheight", 0);
    // Later code divides by steps built from these sizes, so zero and negative values are refused
    // here, not replaced.
    if (tw <= 0 || th <= 0 || tw > kMaxPixelSide || th > kMaxPixelSide)
        return fail(error, "tile set '" + info->name + "' has no valid tile size");
    info->tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
    // A negative spacing or margin is read as 0, while one that is too large fails the tile set
    // just below.
    info->spacing = std::max(0, intAttr(ts, "spacing", 0));
    info->margin = std::max(0, intAttr(ts, "margin", 0));
    if (info->spacing > kMaxPixelSide || info->margin > kMaxPixelSide)
        return fail(error, "tile set '" + info->name + "' has a spacing or margin out of range");
    info->tileCount = std::max(0, intAttr(ts, "tilecount", 0));
    info->columns = std::max(0, intAttr(ts, "columns", 0));
    if (!readProperties(ts, info->properties, error)) return false;
    // A tile set without this element is still accepted. Its `imagePath` stays empty, which leads
    // `TMXLayer::buildQuads` to store a null texture for it.
    pugi::xml_node image = ts.child("image");
    if (image) {
        info->sourceImage = image.attribute("source").as_string();
        info->imagePath = resolveRelative(info->sourceImage, definingFile);
        int iw = std::max(0, intAttr(image, "width", 0)), ih = std::max(0, intAttr(image, "height", 0));
        // An oversized image dimension is cut to the limit instead of refused. An absent width
        // gives 0, which tells `TMXLayer::buildQuads` to measure the loaded texture instead.
        info->imageSize = Size(static_cast<float>(std::min(iw, kMaxPixelSide)),
                               static_cast<float>(std::min(ih, kMaxPixelSide)));
    }
    return true;
}

// Reads unsigned numbers until the text ends and succeeds only with exactly `expected` of them. On
// failure `out` keeps what was read so far.
bool decodeCsv(const std::string& text, std::vector<uint32_t>* out, uint64_t expected) {
    out->clear();
    // `expected` decides this allocation, so the caller has to limit it first; `parse` does so
    // before it decodes a layer.
    out->reserve(static_cast<std::size_t>(expected));
    const char* p = text.c_str();
    while (*p) {
        // A run of separators counts as one, so "1,,2" holds two numbers and a comma at the end
        // does no harm.
        while (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')
            ++p;
        if (!*p) break;
        // `strtoull` would accept a sign and turn "-1" into a huge value, so each number has to
        // begin with a digit.
        if (*p < '0' || *p > '9') return false;
        char* end = nullptr;
        errno = 0;
        unsigned long long v = std::strtoull(p, &end, 10);
        if (errno != 0 || v > 0xFFFFFFFFull) return false;
        // Stops at the first surplus number: "1,2,3" with two expected fails on the 3, before it
        // is stored.
        if (out->size() >= expected) return false;
        out->push_back(static_cast<uint32_t>(v));
        p = end;
    }
    return out->size() == expected;
}

// Chooses the decoder from the two attributes: no encoding means <tile> elements, otherwise CSV or
// base64, the latter optionally compressed. Each path that succeeds leaves exactly `expected` GIDs
// with their flag bits kept. After a failure the content of `gids` is not to be used.
bool decodeLayerData(const pugi::xml_node& data, uint64_t expected, std::vector<uint32_t>* gids,
                     std::string* error) {
    std::string encoding = data.attribute("encoding").as_string();
    std::string compression = data.attribute("compression").as_string();
    if (data.child("chunk")) return fail(error, "infinite (chunked) maps are not supported");
    if (encoding.empty()) {
        gids->clear();
        for (pugi::xml_node t : data.children("tile")) {
            if (gids->size() >= expected) return fail(error, "layer has more tiles than its size");
            // A <tile> without a gid reads as 0, an empty cell. It still takes its place in the
            // row, so the tiles after it do not move.
            gids->push_back(static_cast<uint32_t>(t.attribute("gid").as_ullong(0) & 0xFFFFFFFFull));
        }
        if (gids->size() != expected) return fail(error, "layer has fewer tiles than its size");
        return true;
    }
    if (encoding == "csv") {
        if (!compression.empty()) return fail(error, "compressed CSV layer data is not valid TMX");
        if (!decodeCsv(data.text().as_string(), gids, expected))
            return fail(error, "CSV layer data is malformed or does not match the layer size");
        return true;
    }
    if (encoding != "base64") return fail(error, "unknown layer data encoding '" + encoding + "'");
    std::vector<unsigned char> raw;
    if (!codec::decodeBase64(data.text().as_string(), &raw))
        return fail(error, "layer data is not valid base64");
    std::vector<unsigned char> bytes;
    // Each tile takes four bytes, so a layer of 100 tiles has to decode to exactly 400.
    const std::size_t byteCount = static_cast<std::size_t>(expected) * 4;
    if (compression.empty()) {
        bytes = std::move(raw);
    } else if (compression == "zlib" || compression == "gzip") {
        // The size is known in advance, so the stream must give exactly that many bytes; a longer
        // one is refused instead of being unpacked in full.
        if (!codec::inflateExact(raw, byteCount, &bytes))
            return fail(error, "layer data does not inflate to the layer size (" + compression + ")");
    } else {
        return fail(error, "unsupported layer compression '" + compression + "'");
    }
    // This guards the uncompressed path, where nothing has compared the length yet. The loop below
    // reads four bytes per tile without a check of its own.
    if (bytes.size() != byteCount) return fail(error, "layer data does not match the layer size");
    gids->resize(static_cast<std::size_t>(expected));
    for (std::size_t i = 0; i < gids->size(); ++i) {
        // The lowest byte comes first. Putting the value together by shifts gives the same GID on
        // any machine: 1, 2, 0, 0 is 513.
        const unsigned char* b = &bytes[i * 4];
        (*gids)[i] = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                     (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    return true;
}

// One object as the game reads it; `mapPixelHeight` flips y to the lower-left origin. False
// when a coordinate or size does not fit the whole-pixel form (or properties nest too deeply).
bool readObject(const pugi::xml_node& obj, const Vec2& groupOffset, double mapPixelHeight, ValueMap* out,
                std::string* error) {
    ValueMap& o = *out;
    o["name"] = Value(obj.attribute("name").as_string());
    double x = 0, y = 0, w = 0, h = 0;
    // Reading stops at the first bad attribute and the rest stay 0. The result is acted on only
    // below, together with the range check on the computed values.
    const bool read = pixelAttr(obj, "x", 0, &x) && pixelAttr(obj, "y", 0, &y) && pixelAttr(obj, "width", 0, &w) &&
                      pixelAttr(obj, "height", 0, &h);
    x += groupOffset.x;
    y += groupOffset.y;
    // A point has no extent, so a width or height given with it is ignored.
    if (obj.child("point")) w = h = 0;
    // A tile object's y is its lower edge (the others' is their upper edge).
    const double top = obj.attribute("gid") ? y - h : y;
    // In a map 320 pixels high, an object with y 64 and height 32 has its lower edge at 320 - 64 -
    // 32 = 224. A tile object with y 96 and the same height first gets top 64 and lands on 224
    // too.
    const double bottom = mapPixelHeight - top - h;
    // Checked again after the sum: values that fit one by one can leave the int range once the
    // group offset and the flip are applied.
    const double values[] = {std::round(x), std::round(bottom), std::round(w), std::round(h)};
    if (!read || !std::all_of(std::begin(values), std::end(values), [](double v) { return fitsIn<int>(v); }))
        return fail(error, "object '" + o["name"].asString() + "' has a position or size out of range");
    // Tiled 1.9 renamed an object's "type" to "class".
    std::string type =
        obj.attribute("type") ? obj.attribute("type").as_string() : obj.attribute("class").as_string();
    o["type"] = Value(type);
    o["x"] = Value(static_cast<int>(values[0]));
    o["y"] = Value(static_cast<int>(values[1]));
    o["width"] = Value(static_cast<int>(values[2]));
    o["height"] = Value(static_cast<int>(values[3]));
    // Read into a map of their own, because `readProperties` assigns by name and would overwrite
    // the keys set above.
    ValueMap custom;
    if (!readProperties(obj, custom, error)) return false;
    for (auto& kv : custom)
        o.insert(kv); // the fixed keys win over same-named properties
    return true;
}

// What a layer group hands down to its members. `walk` builds a new one for each group, so
// siblings cannot affect each other; the defaults describe the top level of the map.
struct GroupState {
    Vec2 offset;
    float opacity = 1.0f;
    bool visible = true;
    int depth = 0;
};

// Deeper nesting of layer groups is refused (it only comes from broken or hostile files).
constexpr int kMaxGroupDepth = 32;

} // namespace

// A declared column count wins; otherwise the count comes from the image width. The result is 0
// when neither is usable.
int TMXTilesetInfo::tilesPerRow() const {
    if (columns > 0) return columns;
    // In double: the margin and spacing may be anything a file says.
    const double step = static_cast<double>(tileSize.width) + spacing;
    // Written as negated comparisons so that NaN is turned away as well.
    if (!(step > 0) || !(imageSize.width > 0)) return 0;
    // A row of n tiles has only n - 1 gaps, so one spacing is added to make the division even.
    // Three 32-pixel tiles with spacing 2 and margin 1 need 102 pixels: (102 - 2 + 2) / 34 is 3,
    // while without the added 2 it would come to 2.
    const double usable = static_cast<double>(imageSize.width) - 2.0 * margin + spacing;
    return usable > 0 ? saturatingCast<int>(usable / step) : 0;
}

// Local ids count from 0, left to right and then down. With three columns, 32-pixel tiles, spacing
// 2 and margin 1, id 4 is column 1 of row 1 and starts at (35, 35). The rectangle is in image
// pixels with y downwards.
Rect TMXTilesetInfo::rectForLocalId(uint32_t localId) const {
    // An unknown count of 0 becomes one column, which keeps the division and remainder below from
    // dividing by zero.
    const int perRow = std::max(1, tilesPerRow());
    const uint32_t col = localId % static_cast<uint32_t>(perRow);
    const uint32_t row = localId / static_cast<uint32_t>(perRow);
    return Rect(static_cast<float>(margin) +
                    static_cast<float>(col) * (tileSize.width + static_cast<float>(spacing)),
                static_cast<float>(margin) +
                    static_cast<float>(row) * (tileSize.height + static_cast<float>(spacing)),
                tileSize.width, tileSize.height);
}

// Takes a raw GID, since the flag bits are masked off first. Gives null for an empty cell and for
// a GID below every first GID. The pointer leads into `tilesets` and lasts only until that vector
// changes or `parse` replaces it.
const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
    gid &= tmxgid::GID_MASK;
    if (gid == 0) return nullptr;
    const TMXTilesetInfo* best = nullptr;
    for (const auto& ts : tilesets)
        if (ts.firstGid <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
    return best;
}

// Reads the header, then the tile sets, then layers and object groups in one recursive walk. The
// header has to come first, because the walk takes its default layer size and the pixel height
// from it. `filePath` is what relative tile set and image names are resolved against.
bool TMXMapInfo::parse(const std::string& xml, const std::string& filePath, std::string* error) {
    // Read into a fresh info, which replaces this one only when the whole document is good.
    TMXMapInfo m;
    // Exceptions such as a failed allocation also end as an error message and a false result.
    try {
        pugi::xml_document doc;
        pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
        if (!res) return fail(error, std::string("not well-formed XML: ") + res.description());
        pugi::xml_node map = doc.child("map");
        if (!map) return fail(error, "no <map> root element");
        std::string orientation = map.attribute("orientation").as_string("orthogonal");
        if (orientation != "orthogonal")
            return fail(error, "orientation '" + orientation + "' is not supported");
        if (map.attribute("infinite").as_int(0) != 0) return fail(error, "infinite maps are not supported");
        int w = intAttr(map, "width", 0), h = intAttr(map, "height", 0);
        int tw = intAttr(map, "tilewidth", 0), th = intAttr(map, "tileheight", 0);
        if (w <= 0 || h <= 0 || tw <= 0 || th <= 0)
            return fail(error, "map size or tile size missing or not positive");
        // The products are formed in 64 bits, as two ints could overflow. A map of 4096 by 4096
        // tiles just meets the tile limit, and with 256-pixel tiles it just meets the side limit
        // too; one pixel more per tile is refused.
        if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxTilesPerMap ||
            static_cast<int64_t>(w) * tw > kMaxPixelSide || static_cast<int64_t>(h) * th > kMaxPixelSide)
            return fail(error, "map is too large");
        m.mapSize = Size(static_cast<float>(w), static_cast<float>(h));
        m.tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
        if (!readProperties(map, m.properties, error)) return false;
        // `readObject` measures from this height to turn the file's downward y into one from the
        // lower edge.
        const double pixelHeight = static_cast<double>(h) * th;

        for (pugi::xml_node ts : map.children("tileset")) {
            TMXTilesetInfo info;
            long long first = ts.attribute("firstgid").as_llong(1);
            // Keeps the first GID inside the id bits, so it cannot run into the flip flags, and
            // above 0, which stands for an empty cell.
            if (first < 1 || first > static_cast<long long>(tmxgid::GID_MASK))
                return fail(error, "tile set firstgid out of range");
            info.firstGid = static_cast<uint32_t>(first);
            std::string source = ts.attribute("source").as_string();
            if (!source.empty()) {
                std::string tsxPath = resolveRelative(source, filePath);
                std::string tsxText =
                    tsxPath.empty() ? std::string() : FileUtils::getInstance()->getStringFromFile(tsxPath);
                // A file that cannot be found, cannot be read or is empty arrives here as the same
                // empty text.
                if (tsxText.empty()) return fail(error, "external tile set '" + source + "' not found");
                pugi::xml_document tsx;
                if (!tsx.load_buffer(tsxText.data(), tsxText.size()) || !tsx.child("tileset"))
                    return fail(error, "external tile set '" + source + "' is not valid");
                // Passes `tsxPath` instead of `filePath`, so that the image is looked up next to
                // the external file. `firstGid` has been set from the map's element and
                // `readTileset` leaves it alone.
                if (!readTileset(tsx.child("tileset"), tsxPath, &info, error)) return false;
            } else if (!readTileset(ts, filePath, &info, error)) {
                return false;
            }
            m.tilesets.push_back(std::move(info));
        }

        // Layers and object groups in file order; <group> elements are flattened into their
        // members, which inherit the group's offset, opacity and visibility.
        std::string failure;
        uint64_t tiles = 0; // of the layers so far
        // A named `std::function` captured by reference, because a lambda cannot otherwise call
        // itself to enter nested groups.
        std::function<bool(const pugi::xml_node&, const GroupState&)> walk =
            [&](const pugi::xml_node& parent, const GroupState& state) -> bool {
            for (pugi::xml_node n : parent.children()) {
                std::string kind = n.name();
                // Other children, among them the properties and tile sets read above, are passed
                // over without an error.
                if (kind != "layer" && kind != "objectgroup" && kind != "group") continue;
                const std::string name = n.attribute("name").as_string();
                double dx = 0, dy = 0;
                if (!pixelAttr(n, "offsetx", 0, &dx) || !pixelAttr(n, "offsety", 0, &dy)) {
                    failure = "'" + name + "' has an offset out of range";
                    return false;
                }
                // Offsets add up on the way down: a layer at 5 in a group at 10 ends at 15.
                Vec2 off(state.offset.x + static_cast<float>(dx), state.offset.y + static_cast<float>(dy));
                const double ownOpacity = doubleAttr(n, "opacity", 1.0);
                // Opacities multiply, so 0.5 inside 0.5 gives 0.25. With each factor held to 0 to
                // 1, the product stays in that range, and NaN counts as opaque.
                float opacity =
                    state.opacity * static_cast<float>(std::isnan(ownOpacity) ? 1.0 : std::clamp(ownOpacity, 0.0, 1.0));
                // A hidden group hides all its members, whatever their own attribute says.
                bool visible = state.visible && intAttr(n, "visible", 1) != 0;
                if (kind == "layer") {
                    TMXLayerInfo layer;
                    layer.name = name;
                    // A layer without its own size takes that of the map.
                    int lw = intAttr(n, "width", w), lh = intAttr(n, "height", h);
                    if (lw <= 0 || lh <= 0) {
                        failure = "layer '" + layer.name + "' has an invalid size";
                        return false;
                    }
                    // Widened before the multiplication, so that a huge declared size cannot wrap
                    // to a small count and slip past the limit.
                    const uint64_t count = static_cast<uint64_t>(lw) * static_cast<uint64_t>(lh);
                    // Checked before anything is allocated for the layer.
                    if (count > kMaxTilesPerMap - tiles) {
                        failure = "map has more than " + std::to_string(kMaxTilesPerMap) + " tiles in its layers";
                        return false;
                    }
                    // Added only after the check, so `tiles` stays at or below the limit and the
                    // subtraction above cannot wrap.
                    tiles += count;
                    layer.layerSize = Size(static_cast<float>(lw), static_cast<float>(lh));
                    layer.visible = visible;
                    // 0.25 becomes 63.75 and rounds to 64; the clamp above keeps the result within
                    // a byte.
                    layer.opacity = static_cast<uint8_t>(std::lround(opacity * 255.0f));
                    layer.offset = off;
                    if (!readProperties(n, layer.properties, &failure)) return false;
                    pugi::xml_node data = n.child("data");
                    if (!data) {
                        // A layer without data is filled with empty cells, since
                        // `TMXLayer::create` refuses a GID list that does not match the size.
                        layer.gids.assign(static_cast<std::size_t>(count), 0u);
                    } else if (!decodeLayerData(data, count, &layer.gids, &failure)) {
                        failure = "layer '" + layer.name + "': " + failure;
                        return false;
                    }
                    // Noted before the layer is added, so the current size is the index it is
                    // about to get. The flag says which list the index belongs to, true for
                    // `layers` and false for `objectGroups`.
                    m.order.emplace_back(true, m.layers.size());
                    m.layers.push_back(std::move(layer));
                } else if (kind == "objectgroup") {
                    TMXObjectGroupInfo group;
                    group.name = name;
                    group.offset = off;
                    if (!readProperties(n, group.properties, &failure)) return false;
                    for (pugi::xml_node obj : n.children("object")) {
                        ValueMap object;
                        // Objects get the group's summed offset added to their own position, so
                        // the stored coordinates already contain it.
                        if (!readObject(obj, off, pixelHeight, &object, &failure)) {
                            failure = "object group '" + group.name + "': " + failure;
                            return false;
                        }
                        group.objects.emplace_back(std::move(object));
                    }
                    m.order.emplace_back(false, m.objectGroups.size());
                    m.objectGroups.push_back(std::move(group));
                } else {
                    // The top level has depth 0, so 32 groups can be nested and the 33rd is
                    // refused before the recursion goes on.
                    if (state.depth >= kMaxGroupDepth) {
                        failure = "layer groups nested too deeply";
                        return false;
                    }
                    // Members go straight into the same lists, so the group leaves no entry of its
                    // own; its effect survives in the state passed on.
                    if (!walk(n, GroupState{off, opacity, visible, state.depth + 1})) return false;
                }
            }
            return true;
        };
        if (!walk(map, GroupState{})) return fail(error, failure);
    } catch (const std::exception& e) {
        return fail(error, std::string("TMX parse failed: ") + e.what());
    }
    *this = std::move(m);
    // Reached only when every part was read; each earlier return leaves this object as it was.
    return true;
}

// Finds the file and passes its full path on to `parse`, which needs it to resolve relative names.
// A missing file and an empty one give different messages.
bool TMXMapInfo::parseFile(const std::string& name, std::string* error) {
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(name);
    if (path.empty()) return fail(error, "'" + name + "' not found");
    std::string text = fu->getStringFromFile(path);
    if (text.empty()) return fail(error, "'" + name + "' is empty or unreadable");
    return parse(text, path, error);
}

} // namespace engine
