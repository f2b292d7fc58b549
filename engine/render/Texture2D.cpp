// Texture2D pixels, lazy SDL uploads, and the registry that lets a dying SDL renderer take
// its uploads with it.
#include "render/Texture2D.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <unordered_set>

#include "render/Effects.h"
#include "render/PixelSpans.h"

namespace engine {

namespace {
// Keeps decoded pixels as the master copy and derives drawing copies from them on demand: one SDL
// texture per renderer and one premultiplied pixman image. Each pixel change raises a version
// number, and a derived copy whose recorded version differs is refreshed the next time it is asked
// for. Textures register themselves in a shared set on construction and leave it on destruction,
// so a renderer about to go away can have its uploads destroyed across all of them. That sweep has
// to run before the renderer itself is destroyed.
std::unordered_set<Texture2D*>& liveTextures() {
    static auto* live = new std::unordered_set<Texture2D*>();  // never destroyed, see EffectCache
    return *live;
}
uint64_t nextTextureId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Texture2D::Texture2D() : _uid(nextTextureId()) { liveTextures().insert(this); }

Texture2D::~Texture2D() {
    for (auto& u : _uploads) SDL_DestroyTexture(u.texture);
    if (_pixman) pixman_image_unref(_pixman);
    liveTextures().erase(this);
    EffectCache::textureDestroyed(_uid);
}

// Returns an autoreleased texture, so a caller that wants to keep it must retain it.
Texture2D* Texture2D::createWithImage(const Image& image) {
    auto* t = new Texture2D();
    if (!t->initWithImage(image)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Texture2D::initWithImage(const Image& image) {
    if (image.isEmpty()) return false;
    _image = image;
    ++_version;
    return true;
}

bool Texture2D::initWithImage(Image&& image) {
    if (image.isEmpty()) return false;
    _image = std::move(image);
    ++_version;
    return true;
}

void Texture2D::updateWithImage(const Image& image) {
    _image = image;
    ++_version;
}

SDL_Texture* Texture2D::sdlTextureFor(SDL_Renderer* renderer) {
    if (!renderer || _image.isEmpty()) return nullptr;
    auto it = std::find_if(_uploads.begin(), _uploads.end(), [&](const Upload& u) { return u.renderer == renderer; });
    if (it != _uploads.end() && it->version == _version) return it->texture;
    // The upload exists but is stale. Only its contents can be rewritten, since an SDL texture
    // cannot change size; a resized image falls through to destroy and recreate.
    if (it != _uploads.end() && it->width == _image.getWidth() && it->height == _image.getHeight()) {
        // Same size (render textures, clip composites): refresh the pixels in place.
        SDL_UpdateTexture(it->texture, nullptr, _image.getData(), _image.getWidth() * 4);
        it->version = _version;
        return it->texture;
    }
    if (it != _uploads.end()) {
        SDL_DestroyTexture(it->texture);
        _uploads.erase(it);
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         _image.getWidth(), _image.getHeight());
    if (!tex) return nullptr;
    // The pitch is in bytes: four per RGBA pixel, so a 100-pixel-wide image has rows of 400.
    SDL_UpdateTexture(tex, nullptr, _image.getData(), _image.getWidth() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    _uploads.push_back({renderer, tex, _version, _image.getWidth(), _image.getHeight()});
    return tex;
}

pixman_image_t* Texture2D::pixmanImage() {
    if (_image.isEmpty()) return nullptr;
    if (_pixman && _pixmanVersion == _version) return _pixman;
    int w = _image.getWidth(), h = _image.getHeight();
    if (_pixman && (pixman_image_get_width(_pixman) != w || pixman_image_get_height(_pixman) != h)) {
        pixman_image_unref(_pixman);
        _pixman = nullptr;
    }
    // Null bits let pixman allocate and own the buffer. The stride of exactly w * 4 leaves no row
    // padding, which lets premultiply treat the image as one run of w * h pixels.
    if (!_pixman) _pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, w * 4);
    if (!_pixman) return nullptr;
    pixelspans::premultiply(_image.getData(), pixman_image_get_data(_pixman), std::size_t(w) * std::size_t(h));
    _pixmanVersion = _version;
    return _pixman;
}

void Texture2D::forgetRenderer(SDL_Renderer* renderer) {
    for (Texture2D* t : liveTextures()) {
        auto& ups = t->_uploads;
        for (auto it = ups.begin(); it != ups.end();) {
            if (it->renderer == renderer) {
                SDL_DestroyTexture(it->texture);
                it = ups.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace engine
