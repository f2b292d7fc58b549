// Sprite-sheet parsing and the counted frame cache.
#include "render/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/Log.h"
#include "base/StringForms.h"
#include "files/FileUtils.h"
#include "render/TextureCache.h"

namespace engine {

namespace {
// Reads sprite sheets into a map of named frames and counts how often each sheet was loaded.
// Loading resolves the file to a key, parses it, finds its texture, turns the descriptions into
// frames and records which names the sheet added. Removing a sheet lowers its count and drops
// those names at zero. Removing a single frame or the unused ones clears the complete flag of the
// sheets they came from, so the next load adds the lost frames again. The instance is created on
// first use and can be destroyed and made anew.
SpriteFrameCache*& instance() {
    static SpriteFrameCache* cache = nullptr;
    return cache;
}

// Builds one frame from its description in the sheet's format.
SpriteFrame* frameFromDescription(const ValueMap& f, int format, Texture2D* texture) {
    Rect rect;
    Vec2 offset;
    Size original;
    bool rotated = false;
    if (format == 0) {
        rect = Rect(f.at("x").asFloat(), f.at("y").asFloat(), f.at("width").asFloat(), f.at("height").asFloat());
        offset = Vec2(f.at("offsetX").asFloat(), f.at("offsetY").asFloat());
        original = Size(std::abs(f.at("originalWidth").asFloat()), std::abs(f.at("originalHeight").asFloat()));
    } else if (format == 1 || format == 2) {
        rect = RectFromString(f.at("frame").asString());
        if (format == 2) rotated = f.at("rotated").asBool();
        offset = PointFromString(f.at("offset").asString());
        original = SizeFromString(f.at("sourceSize").asString());
    } else if (format == 3) {
        Size spriteSize = SizeFromString(f.at("spriteSize").asString());
        Rect texRect = RectFromString(f.at("textureRect").asString());
        rotated = f.at("textureRotated").asBool();
        // The size comes from spriteSize, with textureRect's own size used when that width is not
        // positive; textureRect supplies the origin either way.
        rect = Rect(texRect.origin, spriteSize.width > 0 ? spriteSize : texRect.size);
        offset = PointFromString(f.at("spriteOffset").asString());
        original = SizeFromString(f.at("spriteSourceSize").asString());
    } else {
        return nullptr;
    }
    const float numbers[] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height,
                             offset.x,      offset.y,      original.width,  original.height};
    // This has to be tested separately because NaN would pass the size check below: NaN <= 0 is
    // false.
    if (!std::all_of(std::begin(numbers), std::end(numbers), [](float v) { return std::isfinite(v); })) return nullptr;
    if (rect.size.width <= 0 || rect.size.height <= 0) return nullptr;
    // An untrimmed size that is not positive falls back to the region's size, as if nothing had
    // been trimmed.
    if (original.width <= 0 || original.height <= 0) original = rect.size;
    return SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance()) instance() = new SpriteFrameCache();
    return instance();
}

void SpriteFrameCache::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    if (plist.empty()) return "";
    return FileUtils::getInstance()->fullPathForFilename(plist);
}

std::vector<std::string> SpriteFrameCache::addFrames(const ValueMap& dict, Texture2D* texture, std::size_t* rejected) {
    std::vector<std::string> names;
    if (rejected) *rejected = 0;
    if (!texture) return names;
    // A sheet without a metadata map is read as format 0.
    int format = 0;
    const Value& meta = dict.at("metadata");
    if (meta.getType() == Value::Type::MAP) format = meta.asValueMap().at("format").asInt();
    const ValueMap& frames = dict.at("frames").asValueMap();
    for (const auto& [name, desc] : frames) {
        if (_frames.count(name)) continue;  // loading again never duplicates
        SpriteFrame* frame = frameFromDescription(desc.asValueMap(), format, texture);
        if (!frame) {
            log(LogLevel::Warning, "sprite", "bad frame description: " + name);
            if (rejected) ++*rejected;
            continue;
        }
        frame->setName(name);
        _frames[name] = frame;
        // Only names added here are returned, so a sheet does not claim, and later remove, a frame
        // that was already cached under the same name.
        names.push_back(name);
    }
    return names;
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture) {
    addFrames(dict, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { addSpriteFramesWithFile(plist, ""); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D::PixelFormat format) {
    const Texture2D::PixelFormat previous = TextureCache::getDefaultAlphaPixelFormat();
    TextureCache::setDefaultAlphaPixelFormat(format);
    addSpriteFramesWithFile(plist, "");
    TextureCache::setDefaultAlphaPixelFormat(previous);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    std::string key = sheetKey(plist);
    if (key.empty()) {
        log(LogLevel::Warning, "sprite", "sprite sheet not found: " + plist);
        return;
    }
    auto it = _sheets.find(key);
    if (it != _sheets.end()) {
        // The count rises before the reload and stays raised even if that fails, so each call
        // needs its own matching removal.
        ++it->second.count;
        if (!it->second.complete) {
            std::vector<std::string> added;
            if (loadSheet(key, plist, textureFile, added)) {
                it->second.names.insert(it->second.names.end(), added.begin(), added.end());
                it->second.complete = true;
            }
        }
        return;
    }
    Sheet sheet;
    // A failed first load leaves no entry, so the sheet counts as not loaded and the next call
    // starts afresh.
    if (!loadSheet(key, plist, textureFile, sheet.names)) return;
    sheet.count = 1;
    _sheets[key] = std::move(sheet);
}

bool SpriteFrameCache::loadSheet(const std::string& key, const std::string& plist, const std::string& textureFile,
                                 std::vector<std::string>& added) {
    FileUtils* fu = FileUtils::getInstance();
    ValueMap dict = fu->getValueMapFromFile(key);
    if (dict.at("frames").getType() != Value::Type::MAP) {
        log(LogLevel::Warning, "sprite", "not a sprite sheet: " + plist);
        return false;
    }
    std::string texPath = textureFile;
    if (texPath.empty()) {
        const Value& meta = dict.at("metadata");
        if (meta.getType() == Value::Type::MAP) texPath = meta.asValueMap().at("textureFileName").asString();
        if (!texPath.empty()) {
            texPath = fu->fullPathFromRelativeFile(texPath, key);
        } else {
            texPath = key;
            std::size_t dot = texPath.find_last_of('.');
            // Only a dot after the last slash starts an extension: sheets/hero.plist becomes
            // sheets/hero.png, while a.b/hero keeps its folder and becomes a.b/hero.png.
            if (dot != std::string::npos && texPath.find('/', dot) == std::string::npos) texPath.resize(dot);
            texPath += ".png";
        }
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texPath);
    if (!texture) {
        log(LogLevel::Warning, "sprite", "sheet texture missing: " + texPath + " (for " + plist + ")");
        return false;
    }
    std::size_t rejected = 0;
    added = addFrames(dict, texture, &rejected);
    const std::size_t described = dict.at("frames").asValueMap().size();
    // Frames skipped as already cached are not counted as rejected, so a sheet of 3 fails only
    // with 3 bad descriptions; with 2 bad ones it loads. An empty frames map also loads.
    if (described > 0 && rejected == described) {
        log(LogLevel::Warning, "sprite", "sprite sheet " + plist + ": every frame description is bad, not loaded");
        return false;
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return getLoadCount(plist) > 0;
}

int SpriteFrameCache::getLoadCount(const std::string& plist) const {
    auto it = _sheets.find(sheetKey(plist));
    return it == _sheets.end() ? 0 : it->second.count;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        log(LogLevel::Warning, "sprite", "ignoring a null or unnamed sprite frame");
        return;
    }
    // The first name sticks, so a frame cached again under a second name still reports the first.
    // The map entry itself is replaced, unlike when a sheet is loaded.
    if (frame->getName().empty()) frame->setName(name);
    _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    // The cache keeps its own reference, so a caller that stores the pointer must retain it to
    // outlive a removal.
    return it == _frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (_frames.erase(name) == 0) return;
    for (auto& [key, sheet] : _sheets) {
        auto it = std::find(sheet.names.begin(), sheet.names.end(), name);
        if (it == sheet.names.end()) continue;
        sheet.names.erase(it);
        // Marks the sheet for a refill: its next addSpriteFramesWithFile call parses the file
        // again to restore this frame.
        sheet.complete = false;
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    if (plist.empty()) return;
    auto it = _sheets.find(sheetKey(plist));
    if (it == _sheets.end()) return;
    // After two loads the first removal only lowers the count from 2 to 1; the second reaches 0
    // and erases the frames.
    if (--it->second.count > 0) return;
    for (const auto& name : it->second.names) _frames.erase(name);
    _sheets.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 means the map's own reference is the last one, so nothing else holds the
        // frame.
        if (it->second->getReferenceCount() == 1)
            it = _frames.erase(it);
        else
            ++it;
    }
    // A sheet whose frames are all gone is no longer loaded.
    for (auto it = _sheets.begin(); it != _sheets.end();) {
        auto& names = it->second.names;
        std::size_t before = names.size();
        names.erase(std::remove_if(names.begin(), names.end(), [this](const std::string& n) { return !_frames.count(n); }),
                    names.end());
        if (names.size() != before) it->second.complete = false;
        // The entry goes whatever its load count was, so a later removal call for that sheet finds
        // nothing and returns.
        if (names.empty())
            it = _sheets.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both maps are emptied together, since a sheet left behind would report itself loaded without
    // its frames.
    _frames.clear();
    _sheets.clear();
}

}  // namespace engine
