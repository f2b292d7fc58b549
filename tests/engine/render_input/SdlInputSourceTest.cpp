// The SDL input source on SDL's dummy video driver: events pushed into SDL's queue are read by
// the director's frame and reach listeners of a running scene through the real dispatcher.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/EventDispatcher.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerTouch.h"
#include "input/InputInjector.h"
#include "render/Font.h"
#include "render/Label.h"
#include "render/RenderSetup.h"
#include "render/SdlGLView.h"
#include "render/input/SdlInputSource.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

// Each test pushes SDL events into the real queue, runs a director frame that reads them, and
// compares the strings the listeners appended to `calls`. The fixture sets up SDL's dummy driver,
// the window render mode and a running scene, and takes them down again along with the singletons.
// Small helpers build one kind of SDL event each, and the record helpers install listeners that
// must be in place before the frame is run. Nothing reaches a listener until `frame()` is called,
// so events pushed before one call are handled together and in order.
constexpr int kWidth = 200;
// SDL counts y from the top and the engine from the bottom, so expected values are 100 - y: an SDL
// y of 20 becomes 80.
constexpr int kHeight = 100;

// Gives text such as "0@30,80". Stream output keeps six significant digits, so 0.6f * 200 prints
// as 120 despite float rounding.
std::string describe(const Touch* t) {
    std::ostringstream out;
    out << t->getID() << "@" << t->getLocation().x << "," << t->getLocation().y;
    return out.str();
}

// Constructing one is enough for the hooks to reach it: the test that uses it never hands it to
// the director.
class RecordingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

class SdlInputTest : public ::testing::Test {
protected:
    // The order matters: the driver is chosen before RenderSetup opens the window, and the scene
    // runs before a test adds listeners to it.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        TextMeasurer::set(std::make_unique<FixedTextMeasurer>());
        director = Director::getInstance();
        // The mode actually installed is kept, because a test later compares it with the one
        // requested.
        installed = RenderSetup::install(RenderMode::Window, "input", kWidth, kHeight);
        // If this fails, the test body is skipped but TearDown still runs.
        ASSERT_NE(director->getInputSource(), nullptr);
        scene = Scene::create();
        director->runWithScene(scene);
        // A frame of zero length gets the scene running without moving time on.
        director->tick(0);
        // Opening a window can queue events of its own; they are dropped so that a test reads only
        // what it pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void TearDown() override {
        // The attached field is shared state that would outlive the test, so it is detached while
        // the director and the input source still exist.
        if (TextFieldTTF* field = TextFieldTTF::attachedField()) field->detachWithIME();
        // Uninstalling clears the director's input source, so it has to come before the director
        // is destroyed.
        RenderSetup::uninstall();
        Director::destroyInstance();
        InputInjector::destroyInstance();
        TextMeasurer::set(nullptr);
        // Drained after the singletons are gone, so objects they let go of are released here and
        // not during the next test.
        pool.drain();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Returns 0 when the view is not an SDL window, as in offscreen mode; events then carry window
    // id 0.
    uint32_t windowId() const {
        auto* view = dynamic_cast<SdlGLView*>(director->getOpenGLView());
        if (!view || !view->sdlWindow()) return 0;
        return SDL_GetWindowID(view->sdlWindow());
    }

    void frame() { director->tick(1.0f / 60); }

    // A claiming one-by-one listener on a node of the scene recording "phase id@x,y".
    void recordOneByOne() {
        Node* node = Node::create();
        // A listener with scene graph priority depends on its node, so the node must be part of
        // the running scene to receive touches.
        scene->addChild(node);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch* t, Event*) {
            calls.push_back("began " + describe(t));
            // Returning true claims the touch; without it the moved, ended and cancelled callbacks
            // would not be called for this touch.
            return true;
        };
        l->onTouchMoved = [this](Touch* t, Event*) { calls.push_back("moved " + describe(t)); };
        l->onTouchEnded = [this](Touch* t, Event*) { calls.push_back("ended " + describe(t)); };
        l->onTouchCancelled = [this](Touch* t, Event*) { calls.push_back("cancelled " + describe(t)); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    }

    // An all-at-once listener recording "phase id@x,y id@x,y ..." per event.
    void recordAllAtOnce() {
        Node* node = Node::create();
        scene->addChild(node);
        auto* l = EventListenerTouchAllAtOnce::create();
        // Makes one callback per phase. `phase` is captured as a pointer, which stays valid after
        // this method returns because string literals are passed.
        auto rec = [this](const char* phase) {
            return [this, phase](const std::vector<Touch*>& touches, Event*) {
                std::string line = phase;
                // Touches delivered in one event share a line, so the expected strings also show
                // how the touches were grouped.
                for (Touch* t : touches) {
                    line += ' ';
                    line += describe(t);
                }
                calls.push_back(line);
            };
        };
        l->onTouchesBegan = rec("began");
        l->onTouchesMoved = rec("moved");
        l->onTouchesEnded = rec("ended");
        l->onTouchesCancelled = rec("cancelled");
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    }

    void recordKeys() {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this](EventKeyboard::KeyCode c, Event*) {
            calls.push_back("pressed " + std::to_string(int(c)));
        };
        l->onKeyReleased = [this](EventKeyboard::KeyCode c, Event*) {
            calls.push_back("released " + std::to_string(int(c)));
        };
        // Fixed priority ties the listener to no node, so it works whatever the scene holds.
        director->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    }

    // SDL_PushEvent returns 1 on success, 0 if a filter dropped the event and a negative value on
    // error, so a filtered event fails here too. SDL copies the event, so the caller may reuse or
    // drop its own.
    void push(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // Coordinates are window pixels from the top left. `which` is the mouse id; SDL_TOUCH_MOUSEID
    // there marks an event SDL made out of a touch.
    void mouseButton(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT, uint32_t which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId();
        e.button.which = which;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }

    // The button mask in the event stays zero, so whether a motion is a drag has to be known from
    // earlier button events.
    void mouseMotion(int x, int y, uint32_t which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId();
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }

    // SDL gives finger positions as fractions of the window: (0.25, 0.5) in 200x100 is (50, 50).
    // Device 7 is an arbitrary id that differs from SDL_MOUSE_TOUCHID.
    void finger(uint32_t type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1.0f;
        e.tfinger.windowID = windowId();
        push(e);
    }

    void key(bool down, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        // SDL marks the presses it repeats while a key is held; the tests need both kinds.
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        push(e);
    }

    void window(uint8_t what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId();
        e.window.event = what;
        push(e);
    }

    void text(const std::string& utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId();
        // The event holds a small fixed buffer; longer text is cut to fit and always ends in a
        // zero byte.
        SDL_strlcpy(e.text.text, utf8.c_str(), sizeof(e.text.text));
        push(e);
    }

    // Declared first, so it exists before the other members and is destroyed after them.
    AutoreleasePool pool;
    Director* director = nullptr;
    Scene* scene = nullptr;
    RenderMode installed = RenderMode::None;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Also checks what must not become a touch: motion with nothing held, the right button, and motion
// after the release.
TEST_F(SdlInputTest, LeftMouseButtonIsTouchZeroWithYFromTheBottom) {
    recordOneByOne();
    mouseMotion(5, 5);  // nothing held: no touch
    mouseButton(true, 9, 9, SDL_BUTTON_RIGHT);
    mouseMotion(6, 6);
    frame();
    EXPECT_TRUE(calls.empty());
    mouseButton(true, 30, 20);
    mouseMotion(40, 25);
    frame();
    // Were this read as a real mouse, "moved 0@41,74" would appear among the calls.
    mouseMotion(41, 26, SDL_TOUCH_MOUSEID);  // a touch mirrored as mouse: not a second source
    mouseButton(false, 45, 30);
    mouseMotion(50, 50);  // released: no more moves
    frame();
    EXPECT_EQ(calls, (Calls{"began 0@30,80", "moved 0@40,75", "ended 0@45,70"}));
    EXPECT_FALSE(static_cast<SdlInputSource*>(director->getInputSource())->isMouseTouchDown());
}

// The first finger gets id 1 because 0 belongs to the mouse. SDL's own large ids never reach the
// listeners.
TEST_F(SdlInputTest, FingersKeepStableIdsAndArriveTogether) {
    recordAllAtOnce();
    finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 1002, 0.5f, 0.75f);
    finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);  // the mouse mirrored as a finger
    frame();
    // A release and a new press fall in the same frame, so id 1 has to be freed before the next
    // event is handled.
    finger(SDL_FINGERUP, 1001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 1003, 0.75f, 0.25f);  // takes the freed id
    finger(SDL_FINGERMOTION, 1002, 0.6f, 0.7f);
    finger(SDL_FINGERMOTION, 1002, 0.65f, 0.7f);  // a second report of one finger: its own event
    finger(SDL_FINGERMOTION, 5555, 0.5f, 0.5f);   // never went down
    frame();
    finger(SDL_FINGERUP, 1002, 0.65f, 0.7f);
    finger(SDL_FINGERUP, 1003, 0.75f, 0.25f);
    frame();
    // Neighbouring events of the same phase are joined into one call, as with the two first
    // presses; a change of phase starts a new one, which keeps the queue's order. The last line
    // lists 2 before 1 because that finger was lifted first.
    EXPECT_EQ(calls, (Calls{"began 1@50,50 2@100,25", "ended 1@50,50", "began 1@150,75", "moved 2@120,30",
                            "moved 2@130,30", "ended 2@130,30 1@150,75"}));
    auto* source = static_cast<SdlInputSource*>(director->getInputSource());
    // Both counts must return to zero, or a leftover entry would keep its id taken.
    EXPECT_EQ(source->heldFingerCount(), 0u);
    EXPECT_EQ(InputInjector::getInstance()->activeTouchCount(), 0u);
}

TEST_F(SdlInputTest, LosingFocusCancelsHeldTouches) {
    recordOneByOne();
    mouseButton(true, 10, 10);
    finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    // Delivers both presses first, so there are touches held when the focus is lost.
    frame();
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    // Fatal, because the lines below index into `calls` and take a range that starts at its third
    // entry.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "began 0@10,90");
    EXPECT_EQ(calls[1], "began 1@100,50");
    // Both touches are cancelled at their last place, in either order.
    std::vector<std::string> cancelled(calls.begin() + 2, calls.end());
    // Sorted so that the order in which the mouse and the finger are cancelled does not matter.
    std::sort(cancelled.begin(), cancelled.end());
    EXPECT_EQ(cancelled, (Calls{"cancelled 0@10,90", "cancelled 1@100,50"}));
    EXPECT_EQ(InputInjector::getInstance()->activeTouchCount(), 0u);
    calls.clear();
    mouseMotion(20, 20);
    // The touch has already ended with a cancel, so the late motion and release must not produce a
    // move or a second end.
    mouseButton(false, 20, 20);
    frame();
    EXPECT_TRUE(calls.empty());
    // Fresh presses after focus returns start over, even for an SDL finger id seen before.
    mouseButton(true, 5, 5);
    // Finger 42 gets engine id 1 again, which shows that the cancel freed both the id and the old
    // mapping.
    finger(SDL_FINGERDOWN, 42, 0.25f, 0.25f);
    frame();
    EXPECT_EQ(calls, (Calls{"began 0@5,95", "began 1@50,75"}));
}

// Runs a press, a repeat and a release of each table key, then a key that has no engine code.
TEST_F(SdlInputTest, KeysArriveAsEngineCodes) {
    using K = EventKeyboard::KeyCode;
    struct Case {
        SDL_Keycode sym;
        K code;
    };
    // Several SDL keys share one code: Escape with the back key, Return with keypad Enter. Right
    // Shift arrives as plain KEY_SHIFT.
    const Case cases[] = {
        {SDLK_ESCAPE, K(6)},              {SDLK_AC_BACK, K(6)},     {SDLK_a, K::KEY_A},
        {SDLK_z, K::KEY_Z},               {SDLK_0, K::KEY_0},              {SDLK_7, K::KEY_7},
        {SDLK_F1, K::KEY_F1},             {SDLK_F12, K::KEY_F12},          {SDLK_RETURN, K::KEY_ENTER},
        {SDLK_KP_ENTER, K::KEY_ENTER},    {SDLK_BACKSPACE, K::KEY_BACKSPACE}, {SDLK_SPACE, K::KEY_SPACE},
        {SDLK_LEFT, K::KEY_LEFT_ARROW},   {SDLK_DOWN, K::KEY_DOWN_ARROW},  {SDLK_RSHIFT, K::KEY_SHIFT},
        {SDLK_PAGEDOWN, K::KEY_PG_DOWN},  {SDLK_MENU, K::KEY_MENU},
    };
    recordKeys();
    for (const Case& c : cases) {
        // Adds the key's name to a failure message, since the loop runs the same lines for each
        // row.
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        calls.clear();
        key(true, c.sym);
        key(true, c.sym, true);  // auto-repeat is not a new press
        key(false, c.sym);
        frame();
        const std::string code = std::to_string(int(c.code));
        // The whole list is compared, so a repeat that slipped through as a second press would
        // fail here.
        EXPECT_EQ(calls, (Calls{"pressed " + code, "released " + code}));
    }
    calls.clear();
    // A key without an engine code is dropped and not reported under some default code.
    key(true, SDLK_CAPSLOCK);  // no engine name
    key(false, SDLK_CAPSLOCK);
    frame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(SdlInputTest, TypedTextGoesToTheAttachedField) {
    EXPECT_FALSE(SDL_IsTextInputActive());  // off while no field is attached
    recordKeys();
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("name?", "Arial", 20);
    ASSERT_NE(field, nullptr);
    scene->addChild(field);
    ASSERT_TRUE(field->attachWithIME());
    // SDL's text input is switched on by the frame that follows the attach, so it is checked only
    // after this one.
    frame();
    EXPECT_TRUE(SDL_IsTextInputActive());
    // The field reads "ab中文", then two deletes and "c" give "abc". This holds only if text and
    // keys are applied in queue order: text first would leave "ab中". Each delete also has to
    // remove a whole character, which is three bytes in UTF-8 here.
    text("ab");
    text("中文");
    key(true, SDLK_BACKSPACE);
    // A repeat counts for the field but not for key listeners, which see one press per physical
    // key.
    key(true, SDLK_BACKSPACE, true);  // held: deletes again
    key(false, SDLK_BACKSPACE);
    text("c");
    frame();
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_TRUE(field->isAttached());
    // Return detaches the field and adds no newline: the string is still "abc" afterwards.
    key(true, SDLK_RETURN);  // finishes the entry
    key(false, SDLK_RETURN);
    frame();
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(field->getString(), "abc");
    // The keys still reached the key listeners, once per physical press.
    const std::string bs = std::to_string(int(EventKeyboard::KeyCode::KEY_BACKSPACE));
    const std::string enter = std::to_string(int(EventKeyboard::KeyCode::KEY_ENTER));
    EXPECT_EQ(calls, (Calls{"pressed " + bs, "released " + bs, "pressed " + enter, "released " + enter}));
}

TEST_F(SdlInputTest, MinimiseAndRestoreCallTheApplicationHooksOnce) {
    RecordingApp app;
    window(SDL_WINDOWEVENT_MINIMIZED);
    // The application is already in the background, so a second minimise must not call the hook
    // again.
    window(SDL_WINDOWEVENT_MINIMIZED);
    frame();
    EXPECT_EQ(app.calls, (Calls{"background"}));
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_RESTORED);  // also sent after an un-maximise: not a second return
    frame();
    EXPECT_EQ(app.calls, (Calls{"background", "foreground"}));
    // SDL's own application events lead to the same two hooks as minimising and restoring the
    // window.
    SDL_Event e{};
    e.type = SDL_APP_DIDENTERBACKGROUND;
    push(e);
    frame();
    // The same local event can be changed and pushed again because the queue holds a copy of the
    // first.
    e.type = SDL_APP_WILLENTERFOREGROUND;
    push(e);
    frame();
    EXPECT_EQ(app.calls, (Calls{"background", "foreground", "background", "foreground"}));
}

TEST_F(SdlInputTest, QuitRequestEndsTheDirector) {
    // An ordinary frame first, to show that it is the quit event and not merely ticking that ends
    // the director.
    frame();
    EXPECT_FALSE(director->isEnded());
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    frame();
    EXPECT_TRUE(director->isEnded());
}

TEST_F(SdlInputTest, InstalledForWindowAndOffscreenModesOnly) {
    EXPECT_EQ(installed, RenderMode::Window);
    // SetUp has installed window mode, so it is removed before the other modes are tried on the
    // same director.
    RenderSetup::uninstall();
    EXPECT_EQ(director->getInputSource(), nullptr);
    ASSERT_EQ(RenderSetup::install(RenderMode::None, "input"), RenderMode::None);
    EXPECT_EQ(director->getInputSource(), nullptr);
    ASSERT_EQ(RenderSetup::install(RenderMode::Offscreen, "input"), RenderMode::Offscreen);
    ASSERT_NE(director->getInputSource(), nullptr);
    // Offscreen there is no window: positions still use the view's frame size.
    recordOneByOne();
    // `windowId()` gives 0 here, so the event must be accepted without a matching window. The y of
    // 66 is 100 - 34, taken from the view's frame height.
    mouseButton(true, 12, 34);
    frame();
    EXPECT_EQ(calls, (Calls{"began 0@12,66"}));
}

}  // namespace
