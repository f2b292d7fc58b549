// The application base: the game derives from it and receives the launch, background and
// foreground hooks. It also carries the static record of requested context attributes and the
// process-exit hook tests replace.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null.
    static Application* getInstance();

    // Called once before launch; the game records its attributes here.
    virtual void initGLContextAttrs() {}
    // Builds the first scene; false aborts the run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Context hook, then launch, without entering the loop. Returns the launch result.
    bool launch();
    // Desktop run: launch, then loop. Returns the process exit code.
    int run(uint64_t maxFrames = 0);
    // Real-time frames (measured dt, paced to the animation interval) until the director ends
    // or the view asks to close; `maxFrames` > 0 stops after that many frames. Returns 0.
    static int loop(uint64_t maxFrames = 0);

    // Ends the process with `code` through the exit hook (std::exit by default).
    static void exitProcess(int code);
    // Replaces the exit hook; an empty function restores std::exit.
    static void setExitHook(std::function<void(int)> hook);

    // Accepted for compatibility; has no effect.
    static void setPVRImagesHavePremultipliedAlpha(bool) {}

    // Test-only: default context attributes and std::exit as the exit hook.
    static void resetForTests();

  private:
    static Application*& instanceSlot();
};

} // namespace engine
