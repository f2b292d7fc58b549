// Backend installation on the director.
#include "render/RenderSetup.h"

#include <memory>

#include "base/Log.h"
#include "render/PixmanRenderer.h"
#include "render/SdlGLView.h"
#include "render/input/SdlInputSource.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace engine {

namespace {
// Puts one drawing back end at a time on the director and remembers it in a single process-wide
// record, so that it can be taken off again. Installing first removes the previous back end, then
// tries a window if asked, falls back to offscreen drawing and finally to a renderer that draws
// nothing. The renderer pointer is borrowed from either the owned renderer or the window, and
// being null marks that nothing is installed.
struct Installed {
    std::unique_ptr<Renderer> owned;  // offscreen / none
    RefPtr<SdlGLView> window;         // window mode: the view owns its renderer
    Renderer* renderer = nullptr;
    RenderMode mode = RenderMode::None;
    // Made on the first window or offscreen install and kept for the process: uninstall only
    // detaches it, so a poll in progress never loses its object.
    std::unique_ptr<SdlInputSource> input;
};
Installed& installed() {
    static Installed state;
    return state;
}

// Makes the SDL input source the director's (window and offscreen modes).
void attachInput(Director* director) {
    Installed& st = installed();
    if (!st.input) st.input = std::make_unique<SdlInputSource>();
    // The same object may have served an earlier install, so it is reset before the director gets
    // it.
    st.input->reset();
    director->setInputSource(st.input.get());
}
}  // namespace

RenderMode RenderSetup::install(RenderMode mode, const std::string& title, int width, int height) {
    uninstall();
    Director* director = Director::getInstance();
    Installed& st = installed();
    if (GLView* existing = director->getOpenGLView()) {
        Size frame = existing->getFrameSize();
        // A view already on the director with a non-empty frame overrides the size passed in.
        if (frame.width > 0 && frame.height > 0) width = int(frame.width), height = int(frame.height);
    }
    if (mode == RenderMode::Window) {
        SdlGLView* view = SdlGLView::createWithRect(title, Rect(0, 0, float(width), float(height)));
        if (view) {
            st.window = view;
            st.renderer = view->getRenderer();
            st.mode = RenderMode::Window;
            director->setOpenGLView(view);
            director->setRenderer(st.renderer);
            attachInput(director);
            return st.mode;
        }
        log(LogLevel::Warning, "render", "no window available, drawing offscreen");
        mode = RenderMode::Offscreen;
    }
    if (!director->getOpenGLView())
        director->setOpenGLView(HeadlessGLView::createWithRect(title, Rect(0, 0, float(width), float(height))));
    st.owned = createRenderer(mode, width, height);
    st.renderer = st.owned.get();
    // The mode comes from the renderer obtained, not from the request: a width of 9000 is refused
    // by PixmanRenderer and ends as a NullRenderer.
    st.mode = st.renderer->drawsPixels() ? RenderMode::Offscreen : RenderMode::None;
    director->setRenderer(st.renderer);
    if (st.mode == RenderMode::Offscreen) attachInput(director);
    return st.mode;
}

void RenderSetup::uninstall() {
    Installed& st = installed();
    if (!st.renderer) return;
    if (Director* d = Director::peekInstance()) {
        // Comparing pointers leaves alone a renderer or input source that someone else has set
        // since.
        if (d->getRenderer() == st.renderer) d->setRenderer(nullptr);
        if (st.input && d->getInputSource() == st.input.get()) d->setInputSource(nullptr);
    }
    // The shared pointers are cleared before the renderer they point to is destroyed below;
    // otherwise they would dangle.
    if (Renderer::current() == st.renderer) Renderer::current() = nullptr;
    st.owned.reset();
    if (st.window) st.window->end();
    st.window.reset();
    st.renderer = nullptr;
    st.mode = RenderMode::None;
}

// Null before the first install and after uninstall; the caller does not own it.
Renderer* RenderSetup::renderer() { return installed().renderer; }

RenderMode RenderSetup::mode() { return installed().mode; }

// Never returns null, so install can use the result unchecked.
std::unique_ptr<Renderer> createRenderer(RenderMode mode, int width, int height) {
    if (mode != RenderMode::None) {
        if (auto r = PixmanRenderer::create(width, height)) return r;
        log(LogLevel::Warning, "render", "falling back to no rendering");
    }
    return std::make_unique<NullRenderer>(width, height);
}

}  // namespace engine
