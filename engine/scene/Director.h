// The director: owner of the scheduler, action manager and event dispatcher, keeper of the
// scene stack, and driver of the frame.
//
// One frame (tick or mainLoop), in this order:
//   1. platform events from the input source;
//   2. unless paused: scheduler update with dt x time scale (actions first), then one turn of
//      the engine-thread queue (the queue turn runs even while paused or at time scale 0);
//   3. the scene switch point: every push/pop/replace/end requested since the last switch
//      point is applied here, never in the middle of an update;
//   4. drawing of the running scene through the renderer (skipped without one);
//   5. the drain of the frame's autorelease pool.
//
// Scene changes with no transition: outgoing exit-transition-started, exit, cleanup (when it
// left the stack), then incoming enter and enter-transition-finished. When the incoming scene
// is a transition, the transition's own enter drives the outgoing and incoming hooks, and its
// exit finishes them. While a transition is the running scene, touch and key input is blocked.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TransitionScene;

class Director {
  public:
    // Converts and dispatches the platform's pending input; called at the start of a frame.
    class InputSource {
      public:
        virtual ~InputSource() = default;
        virtual void pollEvents() = 0;
    };

    static Director* getInstance();
    // The director if one exists, without creating it (used by destructors).
    static Director* peekInstance();
    // Test-only: tears down scenes and services and forgets the instance.
    static void destroyInstance();

    Scheduler* getScheduler();
    ActionManager* getActionManager();
    EventDispatcher* getEventDispatcher();

    // ---- View and sizes ------------------------------------------------------------------
    // Retains the view. Without a view the window size is zero.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    // Content pixels per point. Always 1.0: every size and coordinate is in physical pixels.
    float getContentScaleFactor() const { return 1.0f; }

    // ---- Scene stack (requests take effect at the next switch point) ---------------------
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    // Pop on a one-scene stack ends the main loop.
    void popScene();
    void popToRootScene();
    void replaceScene(Scene* scene);
    // Exits and releases every scene at the next switch point and stops the loop.
    void end();
    // The scene being shown; a transition while one runs.
    Scene* getRunningScene() const { return _runningScene.get(); }
    // Bottom to top, as applied at the last switch point.
    std::vector<Scene*> getSceneStack() const;
    std::size_t getSceneStackSize() const { return _stack.size(); }
    bool hasPendingSceneChange() const { return !_pending.empty(); }
    // True once end() (or a pop of the last scene) has been applied.
    bool isEnded() const { return _ended; }

    // ---- Frame loop ------------------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    // Starting resets the frame clock: the next mainLoop frame has dt = 0.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return _animating; }
    // Pausing stops scheduler and actions; input, the engine-thread queue, scene switches and
    // drawing go on.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    // One frame with the given unscaled dt (tests; no wall clock).
    void tick(float dt);
    // One frame of a real run with measured dt (a dt above 0.2 s counts as one frame interval).
    // While the animation is stopped only the input source is polled.
    void mainLoop();
    float getDeltaTime() const { return _deltaTime; }
    uint64_t getTotalFrames() const { return _totalFrames; }

    void setInputSource(InputSource* source) { _inputSource = source; }
    InputSource* getInputSource() const { return _inputSource; }
    // Not owned; null disables drawing.
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    void setClearColor(const Color4B& color) { _clearColor = color; }
    const Color4B& getClearColor() const { return _clearColor; }

    // Called by a transition when it is over: the transition is swapped for its incoming scene
    // on the stack at the next switch point.
    void finishTransition(TransitionScene* transition);

  private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    enum class Op { Push, Pop, PopToRoot, Replace, End, FinishTransition };
    struct Request {
        Op op;
        RefPtr<Scene> scene;
    };

    void frame(float dt);
    void applySceneChanges();
    void switchScenes(Scene* outgoing, Scene* incoming);
    bool inStack(const Scene* scene) const;
    void drawScene();
    void endNow();

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    GLView* _view = nullptr;
    InputSource* _inputSource = nullptr;
    Renderer* _renderer = nullptr;
    Color4B _clearColor = Color4B::BLACK;

    std::vector<RefPtr<Scene>> _stack;
    std::vector<Request> _pending;
    RefPtr<Scene> _runningScene;
    bool _ended = false;

    double _animationInterval = 1.0 / 60.0;
    bool _animating = false;
    bool _paused = false;
    bool _resetClock = true;
    int64_t _lastFrameMicros = 0;
    float _deltaTime = 0.0f;
    uint64_t _totalFrames = 0;
};

} // namespace engine
