// A key press or release. The host translates its own key codes into KeyCode; Escape and the
// device back key both arrive as KEY_BACK (code 6).
#pragma once

#include "input/Event.h"

namespace engine {

// Carries one key change as an immutable value: the constructor fixes the code and the pressed
// flag, and the class itself offers only getters for them. Press and release share this one type,
// so a receiver must read isPressed() to tell them apart.
class EventKeyboard : public Event {
  public:
    // Values are grouped in blocks with unused numbers between them, and within a block each
    // unnumbered entry adds one. Letters and digits can therefore be computed by offset: KEY_A is
    // 70, so KEY_C is 72 and KEY_Z is 95.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_BREAK = 5,
        KEY_BACK = 6,
        // An alias, not a second value: a switch that lists both KEY_ESCAPE and KEY_BACK does not
        // compile.
        KEY_ESCAPE = KEY_BACK,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_ENTER = 9,
        KEY_SPACE = 10,
        KEY_MENU = 11,
        KEY_SHIFT = 12,
        KEY_CTRL = 13,
        KEY_ALT = 14,
        KEY_LEFT_ARROW = 15,
        KEY_RIGHT_ARROW = 16,
        KEY_UP_ARROW = 17,
        KEY_DOWN_ARROW = 18,
        KEY_DELETE = 19,
        KEY_HOME = 20,
        KEY_END = 21,
        KEY_PG_UP = 22,
        KEY_PG_DOWN = 23,
        KEY_F1 = 30,
        KEY_F2,
        KEY_F3,
        KEY_F4,
        KEY_F5,
        KEY_F6,
        KEY_F7,
        KEY_F8,
        KEY_F9,
        KEY_F10,
        KEY_F11,
        KEY_F12,
        KEY_0 = 50,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        KEY_A = 70,
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed)
        : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

  private:
    KeyCode _keyCode;
    bool _isPressed;
};

} // namespace engine
