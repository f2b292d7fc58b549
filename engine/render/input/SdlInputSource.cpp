// Conversion of SDL's event queue into touches, keys, text and application hooks.
#include "render/input/SdlInputSource.h"

#include <SDL.h>

#include <string>

#include "base/Log.h"
#include "input/InputInjector.h"
#include "render/Label.h"
#include "scene/Application.h"
#include "scene/GLView.h"

namespace engine {

namespace {
// Events handled per poll; the rest wait for the next frame, so a handler that keeps pushing
// events cannot hold the frame forever.
constexpr int kMaxEventsPerPoll = 1024;
}  // namespace

// Starts SDL's event subsystem only if nobody has yet, and remembers that it did, so the
// destructor shuts down only what this object started. If starting fails, the object stays usable
// but pollEvents returns at once.
SdlInputSource::SdlInputSource(InputInjector* injector) : _injector(injector) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
            _ownsEvents = true;
        else
            log(LogLevel::Warning, "input", std::string("no SDL event queue: ") + SDL_GetError());
    }
}

SdlInputSource::~SdlInputSource() {
    if (_ownsEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

InputInjector* SdlInputSource::injector() const { return _injector ? _injector : InputInjector::getInstance(); }

// Forgets all held input without telling the injector; cancelAll is the variant that reports the
// cancellation.
void SdlInputSource::reset() {
    _mouseDown = false;
    _background = false;
    _fingers.clear();
    _batchIds.clear();
    _batchPoints.clear();
}

// Drains the queue once per frame. Text input is synced before reading, so a field attached since
// the last poll receives its characters, and again afterwards, because handlers may have attached
// or detached one. The flush after the loop delivers the last finger batch in this frame instead
// of leaving it for the next.
void SdlInputSource::pollEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    syncTextInput();
    SDL_Event event;
    // The limit is tested before SDL_PollEvent, so reaching it never takes an event off the queue
    // without handling it.
    for (int n = 0; n < kMaxEventsPerPoll && SDL_PollEvent(&event); ++n) handle(event);
    flushFingers();
    syncTextInput();
}

void SdlInputSource::handle(const SDL_Event& event) {
    // Finger events return from this first switch without flushing, which is what lets
    // neighbouring reports gather into one batch.
    switch (event.type) {
    case SDL_FINGERDOWN:
        handleFinger(event, Phase::Began);
        return;
    case SDL_FINGERMOTION:
        handleFinger(event, Phase::Moved);
        return;
    case SDL_FINGERUP:
        handleFinger(event, Phase::Ended);
        return;
    default:
        break;
    }
    // Every other event keeps its place after the finger reports queued before it.
    flushFingers();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touches that SDL turned into mouse events arrive as finger events already.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
        _mouseDown = true;
        injector()->touchBegan(0, windowPoint(event.button.windowID, float(event.button.x), float(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        // Motion counts as a touch only while the left button is held; plain hovering is dropped.
        if (!_mouseDown || event.motion.which == SDL_TOUCH_MOUSEID) break;
        injector()->touchMoved(0, windowPoint(event.motion.windowID, float(event.motion.x), float(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        // A release with no recorded press is ignored, for instance when cancelAll cleared the
        // press in between.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
        _mouseDown = false;
        injector()->touchEnded(0, windowPoint(event.button.windowID, float(event.button.x), float(event.button.y)));
        break;
    case SDL_KEYDOWN:
        handleKey(event, true);
        break;
    case SDL_KEYUP:
        handleKey(event, false);
        break;
    case SDL_TEXTINPUT:
        TextFieldTTF::injectText(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        enterBackground();
        break;
    case SDL_APP_WILLENTERFOREGROUND:
        enterForeground();
        break;
    case SDL_QUIT:
        Director::getInstance()->end();
        break;
    default:
        break;
    }
}

void SdlInputSource::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Once focus is gone the releases may never reach this window, so held touches are
        // cancelled now rather than left stuck.
        cancelAll();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Maximizing a window that was not in the background has no effect here, as
        // enterForeground checks the flag.
        enterForeground();
        break;
    default:
        break;
    }
}

void SdlInputSource::handleKey(const SDL_Event& event, bool down) {
    const SDL_Keycode sym = event.key.keysym.sym;
    // SDL does not send Backspace or Return as text input, so they are passed to the field by
    // hand. The key is not consumed: listeners still get it below. This step comes before the
    // repeat check so that a held Backspace, say one press and five repeats, deletes six times
    // while listeners hear one press.
    if (down && TextFieldTTF::attachedField()) {
        // Held Backspace keeps deleting; Return finishes the entry once.
        if (sym == SDLK_BACKSPACE)
            TextFieldTTF::injectBackspace();
        else if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && !event.key.repeat)
            TextFieldTTF::injectText("\n");
    }
    if (event.key.repeat) return;  // listeners hear one press per physical press
    EventKeyboard::KeyCode code = keyCodeFor(sym);
    if (code == EventKeyboard::KeyCode::KEY_NONE) return;
    if (down)
        injector()->keyPressed(code);
    else
        injector()->keyReleased(code);
}

void SdlInputSource::handleFinger(const SDL_Event& event, Phase phase) {
    // Mouse input that SDL mirrors as touches is already touch 0.
    if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    const int64_t finger = int64_t(event.tfinger.fingerId);
    const Size frame = frameSize(event.tfinger.windowID);
    // SDL gives finger positions as fractions of the window with y running down, while touches use
    // frame units with y running up. In an 800 x 600 frame, (0.25, 0.1) becomes (200, 540).
    const Vec2 point(event.tfinger.x * frame.width, frame.height - event.tfinger.y * frame.height);
    auto it = _fingers.find(finger);
    if (phase == Phase::Began) {
        // A second press of a finger already held is dropped, so it keeps its first id.
        if (it != _fingers.end()) return;
        // The lowest id no held finger uses; 0 is the mouse.
        int id = 1;
        auto inUse = [this](int candidate) {
            for (const auto& held : _fingers)
                if (held.second == candidate) return true;
            return false;
        };
        while (inUse(id)) ++id;
        _fingers.emplace(finger, id);
        queueFinger(phase, id, point);
        return;
    }
    // Moves and lifts of a finger with no recorded press are ignored. After cancelAll, a finger
    // still on the screen therefore stays silent until it is lifted and pressed again.
    if (it == _fingers.end()) return;
    const int id = it->second;
    // The id is free again before its end has been delivered. That cannot mix up two touches: a
    // new press has a different phase, so queueFinger flushes the queued end first.
    if (phase != Phase::Moved) _fingers.erase(it);
    queueFinger(phase, id, point);
}

// Gathers reports of one phase into a single multi-touch call, with ids and points at matching
// indexes. Moves of fingers 1, 2 and then 1 again go out as {1, 2} followed by {1}, so no call
// names a finger twice and the order is kept.
void SdlInputSource::queueFinger(Phase phase, int id, const Vec2& point) {
    bool sameBatch = !_batchIds.empty() && _batchPhase == phase;
    for (int queued : _batchIds)
        if (queued == id) sameBatch = false;  // a second report of one finger starts a new event
    if (!sameBatch) flushFingers();
    _batchPhase = phase;
    _batchIds.push_back(id);
    _batchPoints.push_back(point);
}

void SdlInputSource::flushFingers() {
    if (_batchIds.empty()) return;
    std::vector<int> ids;
    std::vector<Vec2> points;
    // The batch is moved into locals before any handler runs, so a handler that leads back to this
    // object finds an empty queue and cannot alter the lists being delivered.
    ids.swap(_batchIds);
    points.swap(_batchPoints);
    InputInjector* in = injector();
    switch (_batchPhase) {
    case Phase::Began:
        in->touchesBegan(ids, points);
        break;
    case Phase::Moved:
        in->touchesMoved(ids, points);
        break;
    case Phase::Ended:
        in->touchesEnded(ids, points);
        break;
    }
}

void SdlInputSource::cancelAll() {
    // Queued reports go out first, so the injector knows of every press before it is told to
    // cancel.
    flushFingers();
    _mouseDown = false;
    _fingers.clear();
    injector()->cancelAllTouches();
}

// The flag makes the hooks alternate: minimizing and the system's background event may both
// arrive, but the application hears one. It is set before the call, so a nested call returns at
// once.
void SdlInputSource::enterBackground() {
    if (_background) return;
    _background = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void SdlInputSource::enterForeground() {
    if (!_background) return;
    _background = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

// Matches SDL's text input state to whether a field is attached, calling SDL only when the two
// differ. Text input belongs to the video subsystem, hence the check.
void SdlInputSource::syncTextInput() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    const bool want = TextFieldTTF::attachedField() != nullptr;
    if (want == bool(SDL_IsTextInputActive())) return;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Prefers the GL view's frame size and asks the SDL window only when there is no view or its size
// is not positive. With neither available the result is zero, and finger positions collapse to the
// origin.
Size SdlInputSource::frameSize(uint32_t windowId) const {
    if (Director* director = Director::peekInstance())
        if (GLView* view = director->getOpenGLView()) {
            Size s = view->getFrameSize();
            if (s.width > 0 && s.height > 0) return s;
        }
    if (SDL_WasInit(SDL_INIT_VIDEO))
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            return Size(float(w), float(h));
        }
    return Size::ZERO;
}

Vec2 SdlInputSource::windowPoint(uint32_t windowId, float x, float y) const {
    // Mouse positions are already in window units, so only y is flipped: y = 20 in a 600-high
    // frame gives 580.
    return Vec2(x, frameSize(windowId).height - y);
}

EventKeyboard::KeyCode SdlInputSource::keyCodeFor(int32_t sdlKey) {
    using K = EventKeyboard::KeyCode;
    // The three ranges are mapped by offset: SDLK_d is 3 past SDLK_a, giving KEY_A + 3. This needs
    // the letters, digits and F1 to F12 to stay consecutive and in order in KeyCode.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return K(int(K::KEY_A) + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return K(int(K::KEY_0) + (sdlKey - SDLK_0));
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return K(int(K::KEY_F1) + (sdlKey - SDLK_F1));
    switch (sdlKey) {
    case SDLK_ESCAPE:
    // Escape shares a code with the Android back button, so a desktop keyboard can trigger the
    // same handling.
    case SDLK_AC_BACK:
        return K::KEY_BACK;
    case SDLK_BACKSPACE:
        return K::KEY_BACKSPACE;
    case SDLK_TAB:
        return K::KEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return K::KEY_ENTER;
    case SDLK_SPACE:
        return K::KEY_SPACE;
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return K::KEY_MENU;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return K::KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return K::KEY_CTRL;
    case SDLK_LALT:
    case SDLK_RALT:
        return K::KEY_ALT;
    case SDLK_LEFT:
        return K::KEY_LEFT_ARROW;
    case SDLK_RIGHT:
        return K::KEY_RIGHT_ARROW;
    case SDLK_UP:
        return K::KEY_UP_ARROW;
    case SDLK_DOWN:
        return K::KEY_DOWN_ARROW;
    case SDLK_DELETE:
        return K::KEY_DELETE;
    case SDLK_HOME:
        return K::KEY_HOME;
    case SDLK_END:
        return K::KEY_END;
    case SDLK_PAGEUP:
        return K::KEY_PG_UP;
    case SDLK_PAGEDOWN:
        return K::KEY_PG_DOWN;
    case SDLK_PAUSE:
        return K::KEY_PAUSE;
    case SDLK_SCROLLLOCK:
        return K::KEY_SCROLL_LOCK;
    case SDLK_PRINTSCREEN:
        return K::KEY_PRINT;
    case SDLK_SYSREQ:
        return K::KEY_SYSREQ;
    default:
        // handleKey drops KEY_NONE, so unmapped keys never reach listeners.
        return K::KEY_NONE;
    }
}

}  // namespace engine
