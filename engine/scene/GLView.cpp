// The headless view.
#include "scene/GLView.h"

namespace engine {

namespace {
// A function-local static is built on the first call, so a factory can be installed at any point
// of start-up.
GLView::Factory& factorySlot() {
    static GLView::Factory factory;
    return factory;
}
} // namespace

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    // An unset or emptied std::function tests false, which is what selects the headless view.
    if (factorySlot()) return factorySlot()(viewName, rect, frameZoomFactor);
    return HeadlessGLView::createWithRect(viewName, rect, frameZoomFactor);
}

void GLView::setFactory(Factory factory) {
    factorySlot() = std::move(factory);
}

HeadlessGLView* HeadlessGLView::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0, 0, 960, 640), 1.0f);
}

HeadlessGLView* HeadlessGLView::createWithRect(const std::string& viewName, const Rect& rect,
                                               float frameZoomFactor) {
    return createAndInit<HeadlessGLView>(viewName, rect, frameZoomFactor);
}

bool HeadlessGLView::init(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    setViewName(viewName);
    // Only the size of the rectangle counts; its origin is dropped.
    setFrameSize(rect.size.width, rect.size.height);
    // The setter turns a zoom of zero or below into 1.
    setFrameZoomFactor(frameZoomFactor);
    return true;
}

} // namespace engine
