// Texture2D: a reference-counted picture the renderer can draw. It always keeps the decoded
// pixels (straight alpha), so sizes are known in every mode and the CPU effects can derive
// new textures from it; the SDL backend uploads it lazily, once per SDL renderer, and the CPU
// back end keeps one premultiplied copy, made when first drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "render/Image.h"

struct SDL_Renderer;
struct SDL_Texture;
union pixman_image;

namespace engine {

class Texture2D : public Ref {
public:
    enum class PixelFormat { AUTO, RGBA8888, RGB888, RGBA4444, RGB565, A8 };

    Texture2D();
    ~Texture2D() override;

    static Texture2D* createWithImage(const Image& image);
    bool initWithImage(const Image& image);
    bool initWithImage(Image&& image);

    int getPixelsWide() const { return _image.getWidth(); }
    int getPixelsHigh() const { return _image.getHeight(); }
    Size getContentSize() const { return Size(float(getPixelsWide()), float(getPixelsHigh())); }
    const Image& getImage() const { return _image; }
    // Changes with every pixel update; derived textures and uploads key on it.
    uint64_t getVersion() const { return _version; }
    // A process-unique id that is never reused (caches key on it instead of the address).
    uint64_t getUniqueId() const { return _uid; }

    // Replaces the pixels (render textures write their result here).
    void updateWithImage(const Image& image);

    // The path or key the texture was loaded under ("" for anonymous textures).
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    // Filtering hints accepted for compatibility; the software renderer samples nearest.
    void setAliasTexParameters() {}
    void setAntiAliasTexParameters() {}

    // The uploaded copy for one SDL renderer (created or refreshed on demand). Null on failure.
    SDL_Texture* sdlTextureFor(SDL_Renderer* renderer);
    // Called by a backend before its SDL renderer goes away: drops every upload made for it.
    static void forgetRenderer(SDL_Renderer* renderer);

    // The premultiplied a8r8g8b8 copy the CPU back end composites from, made on first use and
    // refreshed after pixel updates; it lives as long as the texture. Null when empty.
    pixman_image* pixmanImage();

private:
    struct Upload {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        uint64_t version;
        int width, height;
    };
    Image _image;
    uint64_t _version = 1;
    uint64_t _uid = 0;
    std::string _path;
    std::vector<Upload> _uploads;
    pixman_image* _pixman = nullptr;
    uint64_t _pixmanVersion = 0;
};

}  // namespace engine
