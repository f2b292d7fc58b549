// Texture cache: load through the search paths, key management, unused-texture sweeps.
#include "render/TextureCache.h"

#include <vector>

#include "base/Log.h"
#include "files/FileUtils.h"

namespace engine {

namespace {
// Maps string keys to shared textures, creating each one at the first request and handing out the
// same object afterwards. Files are stored under their resolved path, while images supplied by the
// caller keep the raw key, so lookups and removals by key try the resolved form first and then the
// raw one. Returned pointers are borrowed: a texture nobody else retains can disappear at the next
// sweep or removal.
TextureCache*& instance() {
    static TextureCache* cache = nullptr;
    return cache;
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!instance()) instance() = new TextureCache();
    return instance();
}

// Also puts the default format back to AUTO, because that setting is static and would otherwise
// outlive the instance.
void TextureCache::destroyInstance() {
    delete instance();
    instance() = nullptr;
    defaultFormat() = Texture2D::PixelFormat::AUTO;
}

Texture2D::PixelFormat& TextureCache::defaultFormat() {
    static Texture2D::PixelFormat format = Texture2D::PixelFormat::AUTO;
    return format;
}

// A key that resolves to no file comes back unchanged, so it can still match an entry stored under
// a caller's own key.
std::string TextureCache::keyFor(const std::string& key) const {
    if (key.empty()) return key;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    return full.empty() ? key : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log(LogLevel::Warning, "texture", "image not found: " + path);
        return nullptr;
    }
    auto it = _textures.find(full);
    if (it != _textures.end()) return it->second.get();
    Image image;
    if (!image.initWithImageFile(full)) return nullptr;
    auto* tex = new Texture2D();
    tex->initWithImage(std::move(image));
    tex->setPath(full);
    _textures[full] = tex;
    // Drops the reference held since `new`, leaving the map's as the only one. The unused sweep
    // relies on this when it looks for a count of 1.
    tex->release();
    return tex;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    if (key.empty() || image.isEmpty()) return nullptr;
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second.get();
    auto* tex = new Texture2D();
    tex->initWithImage(image);
    tex->setPath(key);
    _textures[key] = tex;
    tex->release();
    return tex;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(keyFor(key));
    if (it == _textures.end()) it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.get();
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    for (const auto& [k, t] : _textures)
        if (t.get() == texture) return k;
    return "";
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.get() == texture)
            it = _textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // The raw key is tried only if the resolved one removed nothing, so one call drops at most one
    // entry.
    if (_textures.erase(keyFor(key)) == 0) _textures.erase(key);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 means the map's own reference is the last, so erasing the entry frees the
        // texture.
        if (it->second->getReferenceCount() == 1)
            it = _textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { _textures.clear(); }

}  // namespace engine
