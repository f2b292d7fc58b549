// The SDL window, its renderer, and the present step of CPU-drawn frames.
#include "render/SdlWindow.h"

#include <SDL.h>

#include "base/Log.h"
#include "render/Texture2D.h"

namespace engine {

// Opens a window with a renderer attached and shows CPU-drawn pixel frames in it. The factory
// either returns a fully built object or undoes its partial work and returns null, so present can
// rely on both handles. Present keeps one streaming texture between calls and remakes it when the
// frame size changes. The destructor releases the texture, then the renderer, then the window,
// since each depends on the next.
std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log(LogLevel::Warning, "render", std::string("no video: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_SHOWN);
    if (!w) {
        log(LogLevel::Warning, "render", std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    bool accelerated = true;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        // Falling back to the software renderer is recorded here, so callers can tell through
        // accelerated() which kind they got.
        accelerated = false;
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        log(LogLevel::Warning, "render", std::string("cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> out(new SdlWindow());
    out->_window = w;
    out->_renderer = r;
    out->_accelerated = accelerated;
    return out;
}

SdlWindow::~SdlWindow() {
    if (_frame) SDL_DestroyTexture(_frame);
    if (_renderer) {
        // Texture2D is told first, while the pointer still names a live renderer.
        Texture2D::forgetRenderer(_renderer);
        SDL_DestroyRenderer(_renderer);
    }
    if (_window) SDL_DestroyWindow(_window);
}

bool SdlWindow::present(const uint32_t* pixels, int width, int height, int stride) {
    if (!pixels || width <= 0 || height <= 0) return false;
    if (_frame && (_frameWidth != width || _frameHeight != height)) {
        SDL_DestroyTexture(_frame);
        _frame = nullptr;
    }
    if (!_frame) {
        // 0xAARRGGBB words are SDL's ARGB8888 layout.
        _frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!_frame) return false;
        // Without blending, the copy overwrites the previous picture whatever the pixels' alpha,
        // so no clear is needed first.
        SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
        _frameWidth = width;
        _frameHeight = height;
    }
    if (SDL_UpdateTexture(_frame, nullptr, pixels, stride) != 0) return false;
    SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);
    SDL_RenderPresent(_renderer);
    return true;
}

}  // namespace engine
