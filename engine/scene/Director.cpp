// The director: services, scene stack and the frame.
#include "scene/Director.h"

#include <algorithm>
#include <chrono>

#include "actions/ActionManager.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "scene/GLView.h"
#include "scene/Renderer.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "sched/EngineThread.h"
#include "sched/Scheduler.h"

namespace engine {

namespace {
// Owns the scheduler, action manager and event dispatcher, and drives the scenes frame by frame.
// Scene calls such as pushScene and popScene only queue requests; frame applies them after input,
// scheduled work and the engine-thread queue, and before drawing, so a scene is not switched away
// in the middle of its own callback. The stack holds the wanted scenes, while _runningScene is the
// one actually entered, and switchScenes brings the two together. mainLoop measures time and needs
// the animation started; tick runs a frame with a given step.
Director*& instanceSlot() {
    static Director* instance = nullptr;
    return instance;
}

// The steady clock does not jump when the wall clock is changed, so frame times stay meaningful.
int64_t steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// A measured frame longer than this is treated as one frame interval (debugger stops, drags).
constexpr double kMaxFrameDelta = 0.2;
} // namespace

Director* Director::getInstance() {
    Director*& slot = instanceSlot();
    if (!slot) slot = new Director();
    return slot;
}

// Does not create a director, so code that runs during teardown can ask for it without bringing it
// back.
Director* Director::peekInstance() {
    return instanceSlot();
}

void Director::destroyInstance() {
    Director* d = instanceSlot();
    if (!d) return;
    // Unapplied requests are dropped first; endNow then runs the scenes' exit hooks while the
    // services still exist.
    d->_pending.clear();
    d->endNow();
    d->_actionManager->removeAllActions();
    d->_scheduler->unscheduleAll();
    // Nodes dying from here on must not reach services that are going away.
    instanceSlot() = nullptr;
    delete d;
}

Director::Director() {
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    _eventDispatcher = new EventDispatcher();
    ActionManager* actions = _actionManager;
    // Actions advance through the scheduler rather than from frame, so a pause that skips the
    // scheduler holds them too.
    _scheduler->setFrameStepper([actions](float dt) { actions->update(dt); });
}

Director::~Director() {
    // Scene references go first, while the services deleted below still exist.
    _stack.clear();
    _runningScene.reset();
    ENGINE_SAFE_RELEASE_NULL(_view);
    delete _actionManager;
    _actionManager = nullptr;
    delete _scheduler;
    _scheduler = nullptr;
    ENGINE_SAFE_RELEASE_NULL(_eventDispatcher);
}

Scheduler* Director::getScheduler() {
    return _scheduler;
}
ActionManager* Director::getActionManager() {
    return _actionManager;
}
EventDispatcher* Director::getEventDispatcher() {
    return _eventDispatcher;
}

// ---- View and sizes --------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    // Retained before the old view is released, in case the old view holds the last reference to
    // the new one.
    ENGINE_SAFE_RETAIN(view);
    ENGINE_SAFE_RELEASE(_view);
    _view = view;
}

Size Director::getWinSize() const {
    return _view ? _view->getFrameSize() : Size();
}
Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size();
}

// ---- Scene requests ----------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log(LogLevel::Warning, "director", "runWithScene: null scene ignored");
        return;
    }
    // A first scene already requested in this frame counts as running too.
    const bool firstPending = std::any_of(_pending.begin(), _pending.end(), [](const Request& r) {
        // Only these two operations bring in a scene from outside; a queued pop or end does not
        // count as running.
        return r.op == Op::Push || r.op == Op::Replace;
    });
    if (_runningScene || !_stack.empty() || firstPending) {
        log(LogLevel::Warning, "director", "runWithScene: a scene is already running; use replaceScene");
        return;
    }
    _ended = false;
    _pending.push_back({Op::Push, RefPtr<Scene>(scene)});
    // Also resets the clock, so the first measured frame has a step of zero.
    startAnimation();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log(LogLevel::Warning, "director", "pushScene: null scene ignored");
        return;
    }
    _ended = false;
    _pending.push_back({Op::Push, RefPtr<Scene>(scene)});
}

void Director::popScene() {
    // Whether this is the last scene is decided at the switch point, since requests queued earlier
    // may still change the stack.
    _pending.push_back({Op::Pop, {}});
}

void Director::popToRootScene() {
    _pending.push_back({Op::PopToRoot, {}});
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log(LogLevel::Warning, "director", "replaceScene: null scene ignored");
        return;
    }
    _ended = false;
    _pending.push_back({Op::Replace, RefPtr<Scene>(scene)});
}

void Director::end() {
    // The current frame's scheduled work still finishes; the teardown waits for the switch point.
    _pending.push_back({Op::End, {}});
}

void Director::finishTransition(TransitionScene* transition) {
    if (!transition) return;
    // The reference keeps the transition alive until the switch point, where the request is
    // ignored if the transition has left the stack.
    _pending.push_back({Op::FinishTransition, RefPtr<Scene>(transition)});
}

std::vector<Scene*> Director::getSceneStack() const {
    std::vector<Scene*> out;
    for (const auto& s : _stack)
        out.push_back(s.get());
    return out;
}

bool Director::inStack(const Scene* scene) const {
    for (const auto& s : _stack)
        if (s.get() == scene) return true;
    return false;
}

// ---- Switch point --------------------------------------------------------------------------------

// Applies every request made since the last switch point to the stack, then moves from the
// running scene to the new top once, whatever happened in between, and cleans up every scene
// that left the stack.
void Director::applySceneChanges() {
    if (_pending.empty()) return;
    std::vector<Request> requests;
    // Taken out before any scene hook runs, so a request made in onEnter or onExit waits for the
    // next frame.
    requests.swap(_pending);
    std::vector<RefPtr<Scene>> removed;
    // Once set, later requests of the batch are dropped, so order matters: with stack [A], push B
    // then pop leaves [A], while pop then push B ends the loop.
    bool endRequested = false;
    for (auto& r : requests) {
        if (endRequested) break;
        switch (r.op) {
        case Op::Push:
            _stack.push_back(r.scene);
            break;
        case Op::Pop:
            if (_stack.size() <= 1) {
                log(LogLevel::Info, "director", "popScene on the last scene ends the main loop");
                endRequested = true;
            } else {
                removed.push_back(_stack.back());
                _stack.pop_back();
            }
            break;
        case Op::PopToRoot:
            while (_stack.size() > 1) {
                removed.push_back(_stack.back());
                _stack.pop_back();
            }
            break;
        case Op::Replace:
            // Only the top is exchanged; the scenes below it stay.
            if (!_stack.empty()) {
                removed.push_back(_stack.back());
                _stack.back() = r.scene;
            } else {
                _stack.push_back(r.scene);
            }
            break;
        case Op::End:
            endRequested = true;
            break;
        case Op::FinishTransition: {
            auto* t = static_cast<TransitionScene*>(r.scene.get());
            for (auto& s : _stack) {
                if (s.get() == t) {
                    // The incoming scene takes the transition's own slot, so a scene pushed above
                    // the transition stays on top.
                    removed.push_back(s);
                    s = RefPtr<Scene>(t->getInScene());
                    break;
                }
            }
            break;
        }
        }
    }
    if (endRequested) {
        endNow();
        return;
    }

    // Local references keep both scenes alive through their hooks, although _runningScene changes
    // on the way.
    RefPtr<Scene> outgoing = _runningScene;
    RefPtr<Scene> incoming = _stack.empty() ? RefPtr<Scene>() : _stack.back();
    // With A running, push B and pop in one frame gives A on both sides: A sees no exit or enter,
    // and B only gets its cleanup below.
    if (outgoing.get() != incoming.get()) switchScenes(outgoing.get(), incoming.get());

    // Scenes that left the stack without being shown now (covered ones already got their exit).
    std::vector<Scene*> done;
    for (auto& s : removed) {
        Scene* scene = s.get();
        // switchScenes has already dealt with the outgoing scene, and a scene that was removed and
        // then pushed again is still in use.
        if (!scene || scene == outgoing.get() || scene == _runningScene.get() || inStack(scene)) continue;
        // A scene pushed and popped twice in one batch is listed twice but must be cleaned up once
        // here.
        if (std::find(done.begin(), done.end(), scene) != done.end()) continue;
        done.push_back(scene);
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
}

// Runs the exit hooks, then changes _runningScene, then runs the enter hooks, so onExit still
// finds the old scene as the running one. Either pointer may be null, as outgoing is for the first
// scene. The caller must hold references to both.
void Director::switchScenes(Scene* outgoing, Scene* incoming) {
    auto* outT = dynamic_cast<TransitionScene*>(outgoing);
    auto* inT = dynamic_cast<TransitionScene*>(incoming);

    if (outgoing) {
        // A new transition still needs its outgoing scene alive to show it, so that scene's exit
        // and cleanup wait until the transition itself leaves.
        const bool handedToTransition = inT && inT->getOutScene() == outgoing;
        if (!handedToTransition) {
            // A transition's exit also exits its outgoing scene and finishes its incoming one.
            if (outgoing->isRunning()) {
                outgoing->onExitTransitionDidStart();
                outgoing->onExit();
            }
            if (!inStack(outgoing)) outgoing->cleanup();
        }
        if (outT) {
            Scene* tOut = outT->getOutScene();
            // A transition pushed over A leaves A in the stack, so A keeps its state for a later
            // pop; after a replace A is no longer there and is cleaned up.
            if (tOut && tOut != incoming && !inStack(tOut)) tOut->cleanup();
            Scene* tIn = outT->getInScene();
            if (tIn && tIn != incoming && tIn->isRunning()) {
                // The transition was cut short by another change: its incoming scene leaves too.
                tIn->onExitTransitionDidStart();
                tIn->onExit();
                if (!inStack(tIn)) tIn->cleanup();
            }
        }
    }

    _runningScene = incoming;
    // Input stays blocked while the running scene is a transition and opens again at the next
    // switch to an ordinary scene.
    if (_eventDispatcher) _eventDispatcher->setInputBlocked(inT != nullptr);

    if (incoming) {
        // On a normal finish the incoming scene is already running from its time inside the
        // transition, so entering it here would run its hooks twice.
        const bool alreadyEntered = outT && outT->getInScene() == incoming && incoming->isRunning();
        if (!alreadyEntered) {
            incoming->onEnter();
            incoming->onEnterTransitionDidFinish();
        }
    }
}

// Exits and cleans up everything and stops the loop.
void Director::endNow() {
    RefPtr<Scene> running = _runningScene;
    // Cleared before the hooks run; the local reference keeps the scene alive through them.
    _runningScene.reset();
    if (running) {
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        if (auto* t = dynamic_cast<TransitionScene*>(running.get())) {
            // The stack may hold only the transition itself, so its two scenes are reached through
            // it.
            for (Scene* s : {t->getOutScene(), t->getInScene()}) {
                if (!s) continue;
                if (s->isRunning()) {
                    s->onExitTransitionDidStart();
                    s->onExit();
                }
                s->cleanup();
            }
        }
    }
    std::vector<RefPtr<Scene>> stack;
    // Emptied before the cleanups, so a hook that asks for the scene stack finds none of the
    // scenes being torn down.
    stack.swap(_stack);
    for (auto& s : stack)
        if (s.get() != running.get()) s->cleanup();
    if (_eventDispatcher) _eventDispatcher->setInputBlocked(false);
    _ended = true;
    stopAnimation();
}

// ---- Frame ------------------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) _animationInterval = seconds;
}

void Director::startAnimation() {
    _animating = true;
    // Makes the next measured step zero, so the time spent stopped does not arrive as one long
    // frame.
    _resetClock = true;
}

void Director::stopAnimation() {
    _animating = false;
}

void Director::pause() {
    _paused = true;
}

void Director::resume() { _paused = false; }

void Director::tick(float dt) {
    // Runs a frame even when the animation is stopped; a negative step becomes zero.
    frame(dt < 0.0f ? 0.0f : dt);
}

void Director::mainLoop() {
    if (!_animating) {
        // Stopped (in the background): platform events still arrive, so a restore is seen.
        if (_inputSource) _inputSource->pollEvents();
        return;
    }
    const int64_t now = steadyMicros();
    double dt = 0.0;
    if (_resetClock) {
        _resetClock = false;
    } else {
        dt = static_cast<double>(now - _lastFrameMicros) / 1e6;
        // With an interval of 1/60 s, a gap of 0.15 s passes unchanged while one of 3 s becomes
        // about 0.0167 s.
        if (dt > kMaxFrameDelta) dt = _animationInterval;
        if (dt < 0.0) dt = 0.0;
    }
    _lastFrameMicros = now;
    frame(static_cast<float>(dt));
}

void Director::frame(float dt) {
    _deltaTime = dt;
    if (_inputSource) _inputSource->pollEvents();
    // A pause skips only this step: input, queued engine-thread work, scene changes and drawing go
    // on.
    if (!_paused) _scheduler->update(dt);
    EngineThreadQueue::getInstance()->runOneTurn();
    // Placed before the drawing, so a newly entered scene is drawn in the same frame.
    applySceneChanges();
    drawScene();
    // Drained last, so objects autoreleased into the frame pool earlier in the frame last until
    // the drawing is done.
    AutoreleasePool::framePool()->drain();
    ++_totalFrames;
}

void Director::drawScene() {
    // Without a renderer the rest of the frame still works, so the director can run with no
    // display.
    if (!_renderer || !_runningScene) return;
    Renderer* previous = Renderer::current();
    Renderer::current() = _renderer;
    _renderer->beginFrame(_clearColor);
    _runningScene->visit(_renderer, AffineTransform::identity());
    _renderer->endFrame();
    // Restores the renderer that was current before, so a nested draw leaves the outer one in
    // place.
    Renderer::current() = previous;
}

} // namespace engine
