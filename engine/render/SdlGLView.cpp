// The SDL window view.
#include "render/SdlGLView.h"

#include <SDL.h>

#include <cmath>

#include "base/Log.h"

namespace engine {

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
    _frameSize = Size(rect.size.width > 0 ? rect.size.width : 960, rect.size.height > 0 ? rect.size.height : 640);
    setFrameZoomFactor(frameZoomFactor);
    _renderer = SdlRenderer::createWindow(viewName, int(_frameSize.width), int(_frameSize.height));
    if (!_renderer) return false;
    if (_frameZoomFactor != 1.0f) {
        SDL_SetWindowSize(_renderer->sdlWindow(), int(std::lround(_frameSize.width * _frameZoomFactor)),
                          int(std::lround(_frameSize.height * _frameZoomFactor)));
        SDL_RenderSetLogicalSize(_renderer->sdlRenderer(), int(_frameSize.width), int(_frameSize.height));
    }
    return true;
}

void SdlGLView::setFrameSize(float width, float height) {
    GLView::setFrameSize(width, height);
    if (!_renderer) return;
    SDL_SetWindowSize(_renderer->sdlWindow(), int(std::lround(width * _frameZoomFactor)),
                      int(std::lround(height * _frameZoomFactor)));
    if (_frameZoomFactor != 1.0f) SDL_RenderSetLogicalSize(_renderer->sdlRenderer(), int(width), int(height));
    _renderer->setWindowViewSize(int(width), int(height));
}

void SdlGLView::setViewName(const std::string& name) {
    GLView::setViewName(name);
    if (_renderer && _renderer->sdlWindow()) SDL_SetWindowTitle(_renderer->sdlWindow(), name.c_str());
}

void SdlGLView::end() { _renderer.reset(); }

}  // namespace engine
