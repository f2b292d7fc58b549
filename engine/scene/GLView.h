// The view: the window (or its headless stand-in) the game draws into. It knows its title,
// its frame size in physical pixels and a frame zoom factor. The windowed view is a subclass
// living with the SDL backend; HeadlessGLView has no window at all.
#pragma once

#include <functional>
#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class GLView : public Ref {
  public:
    using Factory =
        std::function<GLView*(const std::string& viewName, const Rect& rect, float frameZoomFactor)>;

    ~GLView() override = default;

    // Makes the view the host chose at start (a window, or headless when no factory is set).
    // The result is autoreleased; null when the view cannot be made.
    static GLView* createWithRect(const std::string& viewName, const Rect& rect,
                                  float frameZoomFactor = 1.0f);
    // Installs the host's view maker; an empty function restores the headless view.
    static void setFactory(Factory factory);

    const std::string& getViewName() const { return _viewName; }
    virtual void setViewName(const std::string& name) { _viewName = name; }

    // Physical pixels; window size = visible size = frame size.
    virtual void setFrameSize(float width, float height) { _frameSize = Size(width, height); }
    const Size& getFrameSize() const { return _frameSize; }
    Size getVisibleSize() const { return _frameSize; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }

    virtual void setFrameZoomFactor(float zoom) { _frameZoomFactor = zoom > 0.0f ? zoom : 1.0f; }
    float getFrameZoomFactor() const { return _frameZoomFactor; }

    // True while a real window is open (false for headless views).
    virtual bool isOpenGLReady() const { return false; }
    // Set when the platform asked to close (window close button); the loop ends on it.
    bool shouldClose() const { return _shouldClose; }
    void requestClose() { _shouldClose = true; }
    // Closes the window, if any.
    virtual void end() {}

  protected:
    GLView() = default;
    std::string _viewName;
    Size _frameSize;
    float _frameZoomFactor = 1.0f;
    bool _shouldClose = false;
};

// A view without a window, for tests and no-render runs.
class HeadlessGLView : public GLView {
  public:
    // Title, frame rectangle (its size is the frame size) and zoom factor.
    static HeadlessGLView* create(const std::string& viewName);
    static HeadlessGLView* createWithRect(const std::string& viewName, const Rect& rect,
                                          float frameZoomFactor = 1.0f);
    bool init(const std::string& viewName, const Rect& rect, float frameZoomFactor);
};

} // namespace engine
