// EditorCodes: the pressed and pending action codes that drive every screen of the level
// editors. A touch that begins on an active element leaves its code as the pressed code; the
// touch end moves it to the pending code, which the screen carries out in its per-frame step
// (or at once, where a screen says so) and clears. -1 means none.
#pragma once

class EditorCodes {
  public:
    static constexpr int kNone = -1;

    int pressed() const { return _pressed; }
    int pending() const { return _pending; }
    // [0] the pressed code, [1] the pending code (the first editor's `gamekey` pair).
    int operator[](int slot) const { return slot == 0 ? _pressed : _pending; }
    // Neither a pressed nor a pending code.
    bool idle() const { return _pressed == kNone && _pending == kNone; }

    void press(int code) { _pressed = code; }
    void setPending(int code) { _pending = code; }
    // The touch end: the pressed code becomes the pending one and the pressed code none. With
    // `onlyWhenIdle` (the second editor's screens) nothing moves while a code is still pending;
    // without it (the first editor) the pressed code replaces whatever is pending. Nothing
    // happens without a pressed code.
    void release(bool onlyWhenIdle) {
        if (_pressed == kNone) return;
        if (onlyWhenIdle && _pending != kNone) return;
        _pending = _pressed;
        _pressed = kNone;
    }
    // The pending code, which is cleared.
    int take() {
        const int code = _pending;
        _pending = kNone;
        return code;
    }
    void clear() { _pressed = _pending = kNone; }

  private:
    int _pressed = kNone;
    int _pending = kNone;
};
