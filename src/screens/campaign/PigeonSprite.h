// PigeonSprite: one pigeon crossing the sky. It holds its three wing pictures and flaps through
// them at the pace of its wing kind, and moves a fixed step every frame (so its speed on screen
// follows the frame rate) until it has left the screen. Engine thread only.
#pragma once

#include "render/Sprite.h"

namespace engine {
class Array;
}

class PigeonSprite : public engine::Sprite {
  public:
    enum State { kFlying = 0, kGone = 1 };

    // x, y in design pixels (a pigeon flying left starts at 960 - x); speed in design pixels
    // per frame; wing kind 0, 1 or 2 flaps every 0.11, 0.1 or 0.09 s.
    static PigeonSprite* create(float x, float y, float speed, int firstFrame, float wingKind,
                                bool direction);
    ~PigeonSprite() override;
    bool init(float x, float y, float speed, int firstFrame, float wingKind, bool direction);

    // One frame: flap when due, then move one step.
    void run(float dt);
    void setState(int state);
    int getState() const { return _state; }
    bool getDirection() const { return _direction; }
    int getCurrentFrame() const { return _currentFrame; }
    float getX() const { return _x; }
    // Seconds between wing pictures of a wing kind.
    static float flapInterval(int wingKind);

  private:
    PigeonSprite() = default;

    engine::Array* _frames = nullptr; // retained: the three wing pictures
    int _state = kFlying;
    bool _direction = true;
    float _frameTimer = 0;
    float _nextFrameTime = 0;
    float _unused = 1.0f;
    float _speed = 0;
    float _x = 0, _y = 0;
    int _currentFrame = 0;
    int _wingKind = 0;
};
