// SdlGLView: the windowed view. It opens an SDL window of the frame size (960 x 640 unless
// told otherwise) with its renderer; the director draws through getRenderer(). Creation
// fails (null) where no display is available, and the host then runs headless.
#pragma once

#include <memory>
#include <string>

#include "render/SdlRenderer.h"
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

    SdlRenderer* getRenderer() const { return _renderer.get(); }

private:
    std::unique_ptr<SdlRenderer> _renderer;
};

}  // namespace engine
