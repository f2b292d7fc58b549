// AboutInfo: one credit picture of the credits screen and its state machine: idle (transparent),
// revealing (its shown size grows to the full size at 28 full sizes a second), holding for 2 s,
// fading out at 1.5 x 255 alpha a second, and done. The screen steps it every frame and starts
// the next picture when one reports done.
#pragma once

#include <string>

#include "scene/Node.h"

class MyclipSprite;

class AboutInfo : public engine::Node {
  public:
    enum State { kIdle = 0, kRevealing = 1, kHolding = 2, kFading = 3, kDone = 4 };

    // The reveal rectangle of the picture being revealed (computed; nothing clips to it, so a
    // picture shows at full size at once).
    static engine::Rect clipRect;

    static AboutInfo* create();
    // Loads the picture from the file, scaled by Config::ratio and centred at (x, y); false when
    // the file cannot be loaded.
    bool Myinit(const std::string& file, float x, float y);
    int getState() const { return _state; }
    void setState(int state) { _state = state; }
    // One step of the state machine.
    void onTimer(float dt);

    MyclipSprite* getPicture() const { return _picture; }
    int getAlpha() const { return _alpha; }
    float getShownWidth() const { return _shownWidth; }
    float getShownHeight() const { return _shownHeight; }

  private:
    float _x = 0, _y = 0;
    float _fullWidth = 0, _shownWidth = 0, _fullHeight = 0, _shownHeight = 0;
    float _stateTime = 0;
    int _state = kIdle;
    MyclipSprite* _picture = nullptr;
    int _alpha = 255;
};
