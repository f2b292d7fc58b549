// SdlInputSource: the desktop input source the director polls at the start of every frame. It
// drains SDL's event queue and turns what it finds into engine input:
//   - the left mouse button is touch 0 (down = began, motion while held = moved, up = ended);
//   - SDL finger events are further touches, each finger keeping one id (1, 2, ...) while down;
//     fingers reported together in one poll reach the dispatcher as one multi-touch event;
//   - points are in frame pixels with the origin at the lower left (y = frame height - y);
//   - losing window focus cancels every held touch;
//   - keys become KeyCodes (Escape and the AC back key are KEY_BACK); typed text, Backspace and
//     Return go to the attached text field;
//   - minimise/restore call the application's background/foreground hooks; a quit request ends
//     the director.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/Geometry.h"
#include "input/EventKeyboard.h"
#include "scene/Director.h"

union SDL_Event;

namespace engine {

class InputInjector;

class SdlInputSource : public Director::InputSource {
public:
    // Feeds `injector`, or the shared injector (looked up at each use) when null. Brings up SDL's
    // event queue if nothing else has.
    explicit SdlInputSource(InputInjector* injector = nullptr);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void pollEvents() override;

    // Forgets held mouse button and fingers and the minimised state (a new view was installed).
    void reset();

    // The engine's code for an SDL key code; KEY_NONE for keys the engine does not name.
    static EventKeyboard::KeyCode keyCodeFor(int32_t sdlKey);

    bool isMouseTouchDown() const { return _mouseDown; }
    std::size_t heldFingerCount() const { return _fingers.size(); }

private:
    enum class Phase { Began, Moved, Ended };

    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event, bool down);
    void handleFinger(const SDL_Event& event, Phase phase);
    // Queues one finger report; reports of the same phase collect into one event.
    void queueFinger(Phase phase, int id, const Vec2& point);
    void flushFingers();
    void cancelAll();
    void enterBackground();
    void enterForeground();
    // Starts or stops SDL text input so that it is on exactly while a text field is attached.
    void syncTextInput();
    // Frame size used to turn SDL positions into engine points (the view's, else the window's).
    Size frameSize(uint32_t windowId) const;
    Vec2 windowPoint(uint32_t windowId, float x, float y) const;
    InputInjector* injector() const;

    InputInjector* _injector;
    bool _ownsEvents = false;
    bool _mouseDown = false;
    bool _background = false;
    std::map<int64_t, int> _fingers;  // SDL finger id -> engine touch id

    Phase _batchPhase = Phase::Began;
    std::vector<int> _batchIds;
    std::vector<Vec2> _batchPoints;
};

}  // namespace engine
