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

#include "files/FileUtils.h"
#include "render/tmx/Codec.h"

namespace engine {

namespace {

// Upper bound on tiles per layer: keeps a hostile header from asking for gigabytes.
constexpr uint64_t kMaxTilesPerLayer = 1u << 24;
// Upper bound on a map or tile side in pixels, for the same reason.
constexpr int kMaxPixelSide = 1 << 20;

int intAttr(const pugi::xml_node& n, const char* name, int fallback) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return fallback;
    return a.as_int(fallback);
}

double doubleAttr(const pugi::xml_node& n, const char* name, double fallback) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return fallback;
    return a.as_double(fallback);
}

// A property value with its declared type: int, float and bool become numbers, a class
// property its nested map, everything else (string, color, file, object id as text) text.
Value propertyValue(const pugi::xml_node& prop);

ValueMap readProperties(const pugi::xml_node& owner) {
    ValueMap out;
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        std::string name = p.attribute("name").as_string();
        if (name.empty()) continue;
        out[name] = propertyValue(p);
    }
    return out;
}

Value propertyValue(const pugi::xml_node& prop) {
    std::string type = prop.attribute("type").as_string();
    pugi::xml_attribute valueAttr = prop.attribute("value");
    // Multi-line strings are stored as the element's text instead of the attribute.
    std::string text = valueAttr ? valueAttr.as_string() : prop.text().as_string();
    if (type == "int" || type == "object") {
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(text.c_str(), &end, 10);
        if (end != text.c_str() && errno == 0 && v >= INT32_MIN && v <= INT32_MAX)
            return Value(static_cast<int>(v));
        return Value(text);
    }
    if (type == "float") {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && std::isfinite(v)) return Value(v);
        return Value(text);
    }
    if (type == "bool") return Value(text == "true" || text == "1");
    if (type == "class") return Value(readProperties(prop));
    return Value(text);
}

std::string resolveRelative(const std::string& name, const std::string& relativeTo) {
    if (name.empty() || relativeTo.empty()) return "";
    return FileUtils::getInstance()->fullPathFromRelativeFile(name, relativeTo);
}

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Fills a tile set from a <tileset> element (embedded, or the root of a .tsx file whose path
// is `definingFile`); firstGid comes from the map's element.
bool readTileset(const pugi::xml_node& ts, const std::string& definingFile, TMXTilesetInfo* info,
                 std::string* error) {
    info->name = ts.attribute("name").as_string();
    int tw = intAttr(ts, "tilewidth", 0), th = intAttr(ts, "tileheight", 0);
    if (tw <= 0 || th <= 0 || tw > kMaxPixelSide || th > kMaxPixelSide)
        return fail(error, "tile set '" + info->name + "' has no valid tile size");
    info->tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
    info->spacing = std::max(0, intAttr(ts, "spacing", 0));
    info->margin = std::max(0, intAttr(ts, "margin", 0));
    info->tileCount = std::max(0, intAttr(ts, "tilecount", 0));
    info->columns = std::max(0, intAttr(ts, "columns", 0));
    info->properties = readProperties(ts);
    pugi::xml_node image = ts.child("image");
    if (image) {
        info->sourceImage = image.attribute("source").as_string();
        info->imagePath = resolveRelative(info->sourceImage, definingFile);
        int iw = std::max(0, intAttr(image, "width", 0)), ih = std::max(0, intAttr(image, "height", 0));
        info->imageSize = Size(static_cast<float>(std::min(iw, kMaxPixelSide)),
                               static_cast<float>(std::min(ih, kMaxPixelSide)));
    }
    return true;
}

bool decodeCsv(const std::string& text, std::vector<uint32_t>* out, uint64_t expected) {
    out->clear();
    out->reserve(static_cast<std::size_t>(expected));
    const char* p = text.c_str();
    while (*p) {
        while (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')
            ++p;
        if (!*p) break;
        if (*p < '0' || *p > '9') return false;
        char* end = nullptr;
        errno = 0;
        unsigned long long v = std::strtoull(p, &end, 10);
        if (errno != 0 || v > 0xFFFFFFFFull) return false;
        if (out->size() >= expected) return false;
        out->push_back(static_cast<uint32_t>(v));
        p = end;
    }
    return out->size() == expected;
}

bool decodeLayerData(const pugi::xml_node& data, uint64_t expected, std::vector<uint32_t>* gids,
                     std::string* error) {
    std::string encoding = data.attribute("encoding").as_string();
    std::string compression = data.attribute("compression").as_string();
    if (data.child("chunk")) return fail(error, "infinite (chunked) maps are not supported");
    if (encoding.empty()) {
        gids->clear();
        for (pugi::xml_node t : data.children("tile")) {
            if (gids->size() >= expected) return fail(error, "layer has more tiles than its size");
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
    const std::size_t byteCount = static_cast<std::size_t>(expected) * 4;
    if (compression.empty()) {
        bytes = std::move(raw);
    } else if (compression == "zlib" || compression == "gzip") {
        if (!codec::inflateExact(raw, byteCount, &bytes))
            return fail(error, "layer data does not inflate to the layer size (" + compression + ")");
    } else {
        return fail(error, "unsupported layer compression '" + compression + "'");
    }
    if (bytes.size() != byteCount) return fail(error, "layer data does not match the layer size");
    gids->resize(static_cast<std::size_t>(expected));
    for (std::size_t i = 0; i < gids->size(); ++i) {
        const unsigned char* b = &bytes[i * 4];
        (*gids)[i] = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                     (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    return true;
}

long roundPixel(double v) {
    return std::isfinite(v) ? std::lround(v) : 0;
}

// One object as the game reads it; `mapPixelHeight` flips y to the lower-left origin.
ValueMap readObject(const pugi::xml_node& obj, const Vec2& groupOffset, double mapPixelHeight) {
    ValueMap o;
    double x = doubleAttr(obj, "x", 0) + groupOffset.x;
    double y = doubleAttr(obj, "y", 0) + groupOffset.y;
    double w = doubleAttr(obj, "width", 0);
    double h = doubleAttr(obj, "height", 0);
    if (obj.child("point")) w = h = 0;
    // A tile object's y is its lower edge (the others' is their upper edge).
    double top = obj.attribute("gid") ? y - h : y;
    o["name"] = Value(obj.attribute("name").as_string());
    // Tiled 1.9 renamed an object's "type" to "class".
    std::string type =
        obj.attribute("type") ? obj.attribute("type").as_string() : obj.attribute("class").as_string();
    o["type"] = Value(type);
    o["x"] = Value(static_cast<int>(roundPixel(x)));
    o["y"] = Value(static_cast<int>(roundPixel(mapPixelHeight - top - h)));
    o["width"] = Value(static_cast<int>(roundPixel(w)));
    o["height"] = Value(static_cast<int>(roundPixel(h)));
    for (auto& kv : readProperties(obj))
        o.insert(kv); // the fixed keys win over same-named properties
    return o;
}

struct GroupState {
    Vec2 offset;
    float opacity = 1.0f;
    bool visible = true;
    int depth = 0;
};

// Deeper nesting of layer groups is refused (it only comes from broken or hostile files).
constexpr int kMaxGroupDepth = 32;

} // namespace

int TMXTilesetInfo::tilesPerRow() const {
    if (columns > 0) return columns;
    const float step = tileSize.width + static_cast<float>(spacing);
    if (step <= 0 || imageSize.width <= 0) return 0;
    const float usable = imageSize.width - 2.0f * static_cast<float>(margin) + static_cast<float>(spacing);
    return std::max(0, static_cast<int>(usable / step));
}

Rect TMXTilesetInfo::rectForLocalId(uint32_t localId) const {
    const int perRow = std::max(1, tilesPerRow());
    const uint32_t col = localId % static_cast<uint32_t>(perRow);
    const uint32_t row = localId / static_cast<uint32_t>(perRow);
    return Rect(static_cast<float>(margin) +
                    static_cast<float>(col) * (tileSize.width + static_cast<float>(spacing)),
                static_cast<float>(margin) +
                    static_cast<float>(row) * (tileSize.height + static_cast<float>(spacing)),
                tileSize.width, tileSize.height);
}

const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
    gid &= tmxgid::GID_MASK;
    if (gid == 0) return nullptr;
    const TMXTilesetInfo* best = nullptr;
    for (const auto& ts : tilesets)
        if (ts.firstGid <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
    return best;
}

bool TMXMapInfo::parse(const std::string& xml, const std::string& filePath, std::string* error) {
    try {
        *this = TMXMapInfo();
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
        if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxTilesPerLayer ||
            static_cast<int64_t>(w) * tw > kMaxPixelSide || static_cast<int64_t>(h) * th > kMaxPixelSide)
            return fail(error, "map is too large");
        mapSize = Size(static_cast<float>(w), static_cast<float>(h));
        tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
        properties = readProperties(map);
        const double pixelHeight = static_cast<double>(h) * th;

        for (pugi::xml_node ts : map.children("tileset")) {
            TMXTilesetInfo info;
            long long first = ts.attribute("firstgid").as_llong(1);
            if (first < 1 || first > static_cast<long long>(tmxgid::GID_MASK))
                return fail(error, "tile set firstgid out of range");
            info.firstGid = static_cast<uint32_t>(first);
            std::string source = ts.attribute("source").as_string();
            if (!source.empty()) {
                std::string tsxPath = resolveRelative(source, filePath);
                std::string tsxText =
                    tsxPath.empty() ? std::string() : FileUtils::getInstance()->getStringFromFile(tsxPath);
                if (tsxText.empty()) return fail(error, "external tile set '" + source + "' not found");
                pugi::xml_document tsx;
                if (!tsx.load_buffer(tsxText.data(), tsxText.size()) || !tsx.child("tileset"))
                    return fail(error, "external tile set '" + source + "' is not valid");
                if (!readTileset(tsx.child("tileset"), tsxPath, &info, error)) return false;
            } else if (!readTileset(ts, filePath, &info, error)) {
                return false;
            }
            tilesets.push_back(std::move(info));
        }

        // Layers and object groups in file order; <group> elements are flattened into their
        // members, which inherit the group's offset, opacity and visibility.
        std::string failure;
        std::function<bool(const pugi::xml_node&, const GroupState&)> walk =
            [&](const pugi::xml_node& parent, const GroupState& state) -> bool {
            for (pugi::xml_node n : parent.children()) {
                std::string kind = n.name();
                Vec2 off(state.offset.x + static_cast<float>(doubleAttr(n, "offsetx", 0)),
                         state.offset.y + static_cast<float>(doubleAttr(n, "offsety", 0)));
                float opacity =
                    state.opacity * static_cast<float>(std::clamp(doubleAttr(n, "opacity", 1.0), 0.0, 1.0));
                bool visible = state.visible && intAttr(n, "visible", 1) != 0;
                if (kind == "layer") {
                    TMXLayerInfo layer;
                    layer.name = n.attribute("name").as_string();
                    int lw = intAttr(n, "width", w), lh = intAttr(n, "height", h);
                    if (lw <= 0 || lh <= 0 ||
                        static_cast<uint64_t>(lw) * static_cast<uint64_t>(lh) > kMaxTilesPerLayer) {
                        failure = "layer '" + layer.name + "' has an invalid size";
                        return false;
                    }
                    layer.layerSize = Size(static_cast<float>(lw), static_cast<float>(lh));
                    layer.visible = visible;
                    layer.opacity = static_cast<uint8_t>(std::lround(opacity * 255.0f));
                    layer.offset = off;
                    layer.properties = readProperties(n);
                    pugi::xml_node data = n.child("data");
                    if (!data) {
                        layer.gids.assign(static_cast<std::size_t>(lw) * static_cast<std::size_t>(lh), 0u);
                    } else if (!decodeLayerData(data, static_cast<uint64_t>(lw) * static_cast<uint64_t>(lh),
                                                &layer.gids, &failure)) {
                        failure = "layer '" + layer.name + "': " + failure;
                        return false;
                    }
                    order.emplace_back(true, layers.size());
                    layers.push_back(std::move(layer));
                } else if (kind == "objectgroup") {
                    TMXObjectGroupInfo group;
                    group.name = n.attribute("name").as_string();
                    group.offset = off;
                    group.properties = readProperties(n);
                    for (pugi::xml_node obj : n.children("object"))
                        group.objects.emplace_back(readObject(obj, off, pixelHeight));
                    order.emplace_back(false, objectGroups.size());
                    objectGroups.push_back(std::move(group));
                } else if (kind == "group") {
                    if (state.depth >= kMaxGroupDepth) {
                        failure = "layer groups nested too deeply";
                        return false;
                    }
                    if (!walk(n, GroupState{off, opacity, visible, state.depth + 1})) return false;
                }
            }
            return true;
        };
        if (!walk(map, GroupState{})) return fail(error, failure);
        return true;
    } catch (const std::exception& e) {
        *this = TMXMapInfo();
        return fail(error, std::string("TMX parse failed: ") + e.what());
    }
}

bool TMXMapInfo::parseFile(const std::string& name, std::string* error) {
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(name);
    if (path.empty()) return fail(error, "'" + name + "' not found");
    std::string text = fu->getStringFromFile(path);
    if (text.empty()) return fail(error, "'" + name + "' is empty or unreadable");
    return parse(text, path, error);
}

} // namespace engine
