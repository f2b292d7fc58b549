// TextureCache: textures by key. Images added by path are keyed by their resolved full path;
// decoded images (downloaded head pictures) by the caller's key. Texture lifetime is
// reference counted: removing from the cache only drops the cache's reference.
#pragma once

#include <string>
#include <unordered_map>

#include "base/Ref.h"
#include "render/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // Loads (once) and returns the texture of an image file; null when missing or unreadable.
    Texture2D* addImage(const std::string& path);
    // Adds a decoded image under `key` (replacing nothing: an existing key is returned as is).
    Texture2D* addImage(const Image& image, const std::string& key);
    // Resolves the key as a path first, then looks it up raw. Null when absent.
    Texture2D* getTextureForKey(const std::string& key) const;
    std::string getTextureFilePath(Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops textures only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return _textures.size(); }

    // Recorded only: all textures are kept as RGBA.
    static void setDefaultAlphaPixelFormat(Texture2D::PixelFormat format) { defaultFormat() = format; }
    static Texture2D::PixelFormat getDefaultAlphaPixelFormat() { return defaultFormat(); }

private:
    static Texture2D::PixelFormat& defaultFormat();
    std::string keyFor(const std::string& key) const;
    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
};

}  // namespace engine
