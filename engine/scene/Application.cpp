// Application base, context attributes, exit hook and the desktop run loop.
#include "scene/Application.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace engine {

namespace {
// Runs the game on the desktop: run launches it, then loop drives the director until it has ended,
// the view asks to close or the frame limit is reached. Context attributes, exit hook and current
// instance live in function-local statics, created on first use, so they work before an
// application object exists.
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

std::function<void(int)>& exitHook() {
    static std::function<void(int)> hook;
    return hook;
}
} // namespace

Application*& Application::instanceSlot() {
    static Application* instance = nullptr;
    return instance;
}

Application::Application() {
    instanceSlot() = this;
}

Application::~Application() {
    // A newer application may have taken the slot, and its registration must survive this
    // destructor.
    if (instanceSlot() == this) instanceSlot() = nullptr;
}

Application* Application::getInstance() {
    return instanceSlot();
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

GLContextAttrs Application::getGLContextAttrs() {
    return contextAttrs();
}

bool Application::launch() {
    // Runs first so that a view created in the launch hook can read the recorded attributes.
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

int Application::run(uint64_t maxFrames) {
    if (!launch()) {
        log(LogLevel::Error, "engine", "application launch failed");
        return 1;
    }
    return loop(maxFrames);
}

int Application::loop(uint64_t maxFrames) {
    Director* director = Director::getInstance();
    uint64_t frames = 0;
    using Clock = std::chrono::steady_clock;
    while (!director->isEnded()) {
        GLView* view = director->getOpenGLView();
        if (view && view->shouldClose()) break;
        auto start = Clock::now();
        director->mainLoop();
        ++frames;
        if (maxFrames > 0 && frames >= maxFrames) break;
        auto budget = std::chrono::duration<double>(director->getAnimationInterval());
        auto spent = Clock::now() - start;
        // With a budget of 16 ms and 5 ms spent this sleeps about 11 ms; a frame over budget goes
        // straight on to the next.
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    if (GLView* view = director->getOpenGLView()) view->end();
    return 0;
}

void Application::exitProcess(int code) {
    // With a hook installed the call returns to its caller, which std::exit does not.
    if (exitHook()) {
        exitHook()(code);
        return;
    }
    std::exit(code);
}

void Application::setExitHook(std::function<void(int)> hook) {
    exitHook() = std::move(hook);
}

void Application::resetForTests() {
    contextAttrs() = GLContextAttrs();
    exitHook() = nullptr;
}

} // namespace engine
