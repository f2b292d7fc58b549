// The SDL window view.
#include "render/SdlGLView.h"

#include <SDL.h>

#include <cmath>

#include "base/Log.h"

namespace engine {

// Opens an SDL window and pairs it with a renderer: the SDL one if the window is accelerated,
// otherwise the CPU one presenting into the window. _renderer owns whichever was made, while
// _accelerated or _software points at the same object so that resizing can reach its own methods.
// Creation gives null when the window or the renderer cannot be made.
SdlGLView::SdlGLView() = default;

SdlGLView::~SdlGLView() = default;

SdlGLView* SdlGLView::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0, 0, 960, 640), 1.0f);
}

SdlGLView* SdlGLView::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    auto* v = new SdlGLView();
    if (!v->initWithRect(viewName, rect, frameZoomFactor)) {
        delete v;
        return nullptr;
    }
    v->autorelease();
    return v;
}

bool SdlGLView::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    _viewName = viewName;
    // Width and height fall back separately, so 0 x 500 becomes 960 x 500.
    _frameSize = Size(rect.size.width > 0 ? rect.size.width : 960, rect.size.height > 0 ? rect.size.height : 640);
    setFrameZoomFactor(frameZoomFactor);
    int w = int(_frameSize.width), h = int(_frameSize.height);
    _window = SdlWindow::open(viewName, w, h);
    if (!_window) return false;
    if (_window->accelerated()) {
        auto r = SdlRenderer::createForWindow(*_window, w, h);
        // The typed pointer is taken before the move below empties r.
        _accelerated = r.get();
        _renderer = std::move(r);
    } else {
        auto r = PixmanRenderer::create(w, h);
        if (r) r->presentTo(_window.get());
        _software = r.get();
        _renderer = std::move(r);
    }
    if (!_renderer) {
        _window.reset();
        return false;
    }
    // The window is scaled but drawing stays in frame units: 960 x 640 at 0.5 opens a 480 x 320
    // window whose logical size is still 960 x 640.
    if (_frameZoomFactor != 1.0f) {
        SDL_SetWindowSize(_window->window(), int(std::lround(_frameSize.width * _frameZoomFactor)),
                          int(std::lround(_frameSize.height * _frameZoomFactor)));
        SDL_RenderSetLogicalSize(_window->renderer(), w, h);
    }
    return true;
}

void SdlGLView::setFrameSize(float width, float height) {
    GLView::setFrameSize(width, height);
    // Before a renderer exists, and after end, only the stored size changes.
    if (!_renderer) return;
    SDL_SetWindowSize(_window->window(), int(std::lround(width * _frameZoomFactor)),
                      int(std::lround(height * _frameZoomFactor)));
    if (_frameZoomFactor != 1.0f) SDL_RenderSetLogicalSize(_window->renderer(), int(width), int(height));
    if (_accelerated) _accelerated->setWindowViewSize(int(width), int(height));
    if (_software) _software->resizeView(int(width), int(height));
}

void SdlGLView::setViewName(const std::string& name) {
    GLView::setViewName(name);
    if (_window) SDL_SetWindowTitle(_window->window(), name.c_str());
}

void SdlGLView::end() {
    _accelerated = nullptr;
    _software = nullptr;
    // The renderer goes before the window because it draws through it.
    _renderer.reset();
    _window.reset();
}

}  // namespace engine
