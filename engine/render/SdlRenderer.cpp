// SDL backends: coordinate mapping (world y-up to target y-down), blend mapping, clip stack,
// offscreen layers and read-back.
#include "render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "render/DrawHelpers.h"
#include "render/Image.h"
#include "render/SdlWindow.h"
#include "render/Texture2D.h"

namespace engine {

namespace {

// Draws triangles through SDL into a software surface or a window, and lets part of a scene be
// drawn into a layer and read back as an image. The back of _targets is where drawing goes and
// which world area it covers, and toTarget and applyClip convert against it. Clips are kept in
// world units, so the SDL clip rectangle has to be worked out again after each change of clip or
// target. The first target is the surface or window itself and is never popped.
SDL_BlendMode toSdlBlend(const BlendFunc& b) {
    // Textures hold straight alpha, so both "normal" pairs are ordinary alpha blending; the two
    // additive pairs add. Anything else falls back to alpha blending.
    if (b.dst == blend::ONE && (b.src == blend::SRC_ALPHA || b.src == blend::ONE)) return SDL_BLENDMODE_ADD;
    return SDL_BLENDMODE_BLEND;
}

// A pixel measure clamped to [lo, hi] (lo for NaN), so that it converts to int.
float clampPixels(float v, float lo, float hi) {
    // NaN needs its own case because std::clamp would pass it through, and converting NaN to int
    // is undefined.
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that miss each other or only touch give size 0, which pushClipRect records as an
    // empty clip.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Blending onto a transparent target leaves colours multiplied by alpha, while images hold
// straight ones. A red of 200 at alpha 128 is stored as 100 and comes back as (100 * 255 + 64) /
// 128 = 199. Alpha 0 gets black, which avoids a division by zero, and the cap at 255 catches
// colours larger than their alpha.
void unpremultiply(Image& img) {
    unsigned char* p = img.getData();
    for (std::size_t i = 0; i + 3 < img.getDataLen(); i += 4) {
        unsigned a = p[i + 3];
        if (a == 0) {
            p[i] = p[i + 1] = p[i + 2] = 0;
        } else if (a < 255) {
            for (int c = 0; c < 3; ++c) p[i + c] = static_cast<unsigned char>(std::min(255u, (p[i + c] * 255u + a / 2) / a));
        }
    }
}

}  // namespace

// Each step that fails logs, frees what was made before it and returns null. The RGBA32 format
// keeps the bytes in the order R, G, B, A on every platform, as unpremultiply expects.
std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        log(LogLevel::Error, "render", "bad offscreen size");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log(LogLevel::Error, "render", std::string("cannot create surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log(LogLevel::Error, "render", std::string("cannot create software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->_surface = surface;
    out->_renderer = r;
    out->_width = width;
    out->_height = height;
    // A null texture stands for the renderer's default target, which is also what
    // SDL_SetRenderTarget takes to return to it.
    out->_targets.push_back({nullptr, Rect(0, 0, float(width), float(height))});
    return out;
}

// Window and renderer are borrowed, so the SdlWindow must outlive the result.
std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SdlWindow& window, int width, int height) {
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->_window = window.window();
    out->_renderer = window.renderer();
    out->_width = width;
    out->_height = height;
    out->_targets.push_back({nullptr, Rect(0, 0, float(width), float(height))});
    return out;
}

SdlRenderer::~SdlRenderer() {
    if (Renderer::current() == this) Renderer::current() = nullptr;
    for (auto& t : _targets)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (_surface) {  // offscreen: the renderer is ours (a window's belongs to its SdlWindow)
        if (_renderer) {
            // Comes first, since destroying an SDL renderer also frees its textures and none of
            // them may be used afterwards.
            Texture2D::forgetRenderer(_renderer);
            SDL_DestroyRenderer(_renderer);
        }
        // Freed last, because the software renderer draws into this surface.
        SDL_FreeSurface(_surface);
    }
}

void SdlRenderer::setWindowViewSize(int width, int height) {
    // Ignored for offscreen renderers, for sizes that are not positive and while a layer is open.
    if (!_window || width <= 0 || height <= 0 || _targets.size() != 1) return;
    _width = width;
    _height = height;
    _targets[0].world = Rect(0, 0, float(width), float(height));
}

// On a 960 x 640 base target the world point (10, 600) lands at (10, 40). In a 50 x 50 layer with
// its origin at (100, 100), the point (110, 140) lands at (10, 10).
Vec2 SdlRenderer::toTarget(const Vec2& p) const {
    const Rect& w = _targets.back().world;
    return Vec2(p.x - w.origin.x, w.getMaxY() - p.y);
}

// Clears the target on top of the stack, be it the base or an open layer. The clip and target
// stacks are kept, so a clip pushed earlier applies again afterwards.
void SdlRenderer::beginFrame(const Color4B& c) {
    _drawCalls = 0;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
    applyClip();
}

// A window shows the frame; offscreen, the flush makes SDL carry out its queued commands so that
// the surface holds the pixels.
void SdlRenderer::endFrame() {
    if (_window)
        SDL_RenderPresent(_renderer);
    else
        SDL_RenderFlush(_renderer);
}

void SdlRenderer::drawSolidRect(const AffineTransform& world, const Rect& r, const Color4B& color,
                                const BlendFunc& blend) {
    drawRectAsTriangles(*this, world, r, color, blend);
}

void SdlRenderer::drawTriangles(Texture2D* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                                int indexCount, const BlendFunc& blend) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount <= 0) return;
    // applyClip gives SDL no rectangle for an empty clip, so this test is what stops the drawing.
    if (!_clipEmpty.empty() && _clipEmpty.back()) return;
    SDL_Texture* tex = nullptr;
    // In coverage mode the texture is dropped and every vertex is opaque white, so only the shape
    // of the triangles is left.
    if (_coverage) texture = nullptr;
    if (texture) {
        tex = texture->sdlTextureFor(_renderer);
        if (!tex) return;
        SDL_SetTextureBlendMode(tex, toSdlBlend(blend));
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, toSdlBlend(blend));
    }
    // The byte buffer is a member so that its storage is reused from call to call.
    _scratch.resize(sizeof(SDL_Vertex) * std::size_t(vertexCount));
    auto* sv = reinterpret_cast<SDL_Vertex*>(_scratch.data());
    for (int i = 0; i < vertexCount; ++i) {
        Vec2 p = toTarget(vertices[i].position);
        sv[i].position = {p.x, p.y};
        const Color4B& c = _coverage ? Color4B::WHITE : vertices[i].color;
        sv[i].color = {c.r, c.g, c.b, c.a};
        // Clamped: a rect reaching past its texture (bad content) must never read outside it.
        sv[i].tex_coord = {std::clamp(vertices[i].uv.x, 0.0f, 1.0f), std::clamp(vertices[i].uv.y, 0.0f, 1.0f)};
    }
    // One index out of range drops the whole call, so SDL never looks up a vertex that is not
    // there.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    SDL_RenderGeometry(_renderer, tex, sv, vertexCount, indices, indexCount);
    ++_drawCalls;
}

// Has to run after each push or pop of a clip or a target, as the rectangle is in pixels of the
// current target.
void SdlRenderer::applyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const Rect& c = _clips.back();
    const Rect& w = _targets.back().world;
    // In target pixels, y down, cut to the target before the conversion to int: a clipping
    // node may be of any size, the target is not.
    auto within = [](float v, float size) { return clampPixels(v, -1.0f, size + 1.0f); };
    const float width = w.size.width, height = w.size.height;
    // Edges round outwards so that partly covered pixels stay in. On a 960 x 640 target a clip
    // with x from 10.5 to 50 and y from 100.5 to 200.25 becomes x 10, y 439, width 40, height 101.
    const float x0 = within(std::floor(c.getMinX() - w.origin.x), width);
    const float y0 = within(std::floor(w.getMaxY() - c.getMaxY()), height);
    const float x1 = within(std::ceil(c.getMaxX() - w.origin.x), width);
    const float y1 = within(std::ceil(w.getMaxY() - c.getMinY()), height);
    SDL_Rect r;
    r.x = int(x0);
    r.y = int(y0);
    r.w = int(x1) - r.x;
    r.h = int(y1) - r.y;
    if (r.w <= 0 || r.h <= 0) return;  // drawing is skipped through _clipEmpty
    SDL_RenderSetClipRect(_renderer, &r);
}

void SdlRenderer::pushClipRect(const Rect& worldRect) {
    // Storing the intersection means a nested clip can only narrow the one around it, and a pop
    // simply returns to the entry below.
    Rect r = _clips.empty() ? worldRect : intersect(_clips.back(), worldRect);
    _clips.push_back(r);
    _clipEmpty.push_back(r.size.width <= 0 || r.size.height <= 0);
    applyClip();
}

void SdlRenderer::popClipRect() {
    if (_clips.empty()) return;
    _clips.pop_back();
    _clipEmpty.pop_back();
    applyClip();
}

// On false nothing was pushed, so the caller must not call popLayer for it: that would close an
// outer layer. The area grows to whole pixels, so x from 10.5 to 20.2 gives a layer starting at 10
// and 11 wide.
bool SdlRenderer::pushLayer(const Rect& worldRect) {
    float x0 = std::floor(worldRect.getMinX()), y0 = std::floor(worldRect.getMinY());
    // Sizes are clamped while still floats (any size may come in; the layer is at most 8192).
    int w = int(clampPixels(std::ceil(worldRect.getMaxX()) - x0, 1.0f, 8192.0f));
    int h = int(clampPixels(std::ceil(worldRect.getMaxY()) - y0, 1.0f, 8192.0f));
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        log(LogLevel::Warning, "render", std::string("cannot create layer: ") + SDL_GetError());
        return false;
    }
    if (SDL_SetRenderTarget(_renderer, t) != 0) {
        SDL_DestroyTexture(t);
        return false;
    }
    _targets.push_back({t, Rect(x0, y0, float(w), float(h))});
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // Starts fully transparent, so that pixels nothing draws on come back with alpha 0.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    applyClip();
    return true;
}

bool SdlRenderer::popLayer(Image& out) {
    if (_targets.size() <= 1) return false;
    Target top = _targets.back();
    int w = int(top.world.size.width), h = int(top.world.size.height);
    Image img(w, h);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Reads the current target, so it has to come before the switch below. Rows are packed without
    // gaps, four bytes to a pixel.
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.getData(), w * 4) == 0;
    _targets.pop_back();
    // The target underneath is made current before the layer's texture is destroyed.
    SDL_SetRenderTarget(_renderer, _targets.back().texture);
    SDL_DestroyTexture(top.texture);
    applyClip();
    // The layer is gone even when reading failed; out is then left unchanged.
    if (!ok) return false;
    unpremultiply(img);
    out = std::move(img);
    return true;
}

// Reads the target on top of the stack without popping it, so with a layer open it returns that
// layer's pixels. On failure out stays as it was.
bool SdlRenderer::readPixels(Image& out) {
    const Rect& world = _targets.back().world;
    int w = int(world.size.width), h = int(world.size.height);
    Image img(w, h);
    SDL_RenderSetClipRect(_renderer, nullptr);
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.getData(), w * 4) == 0;
    applyClip();
    if (!ok) return false;
    unpremultiply(img);  // a no-op on opaque pixels; render textures may be cleared transparent
    out = std::move(img);
    return true;
}

}  // namespace engine
