// SdlGLView: the windowed view. It opens an SDL window of the frame size (960 x 640 unless
// told otherwise) and the renderer drawing it: SdlRenderer where the window has an accelerated
// SDL renderer, otherwise the CPU back end presenting each frame. The director draws through
// getRenderer(). Creation fails (null) where no display is available, and the host then runs
// headless.
#pragma once

#include <memory>
#include <string>

#include "render/PixmanRenderer.h"
#include "render/SdlRenderer.h"
#include "render/SdlWindow.h"
#include "scene/GLView.h"

namespace engine {

class SdlGLView : public GLView {
public:
    SdlGLView();
    ~SdlGLView() override;
    static SdlGLView* create(const std::string& viewName);
    static SdlGLView* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f);
    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor);

    bool isOpenGLReady() const override { return _renderer != nullptr; }
    // Resizes the window (physical pixels; the zoom factor scales the window only).
    void setFrameSize(float width, float height) override;
    void setViewName(const std::string& name) override;
    void end() override;

    Renderer* getRenderer() const { return _renderer.get(); }
    SDL_Window* sdlWindow() const { return _window ? _window->window() : nullptr; }
    // True when frames are drawn by the window's accelerated SDL renderer.
    bool isAccelerated() const { return _accelerated != nullptr; }

private:
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<Renderer> _renderer;  // declared after the window: destroyed first
    SdlRenderer* _accelerated = nullptr;  // _renderer, when it is the SDL one
    PixmanRenderer* _software = nullptr;  // _renderer, when it is the CPU one
};

}  // namespace engine
