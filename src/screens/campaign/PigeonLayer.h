// PigeonLayer: sends small flocks of pigeons across the screen, one flock at a time, with a
// random pause of 3 to 10 seconds once the sky is empty. Flocks follow four patterns in turn.
// The waits and directions are drawn from the engine's random source. Engine thread only.
#pragma once

#include "scene/Layer.h"

namespace engine {
class Array;
}

class PigeonLayer : public engine::Layer {
  public:
    static PigeonLayer* create();
    ~PigeonLayer() override;
    bool Myinit();
    void update(float dt) override;

    engine::Array* getPigeons() const { return _pigeons; }
    int getPatternIndex() const { return _patternIndex; }
    float getWait() const { return _wait; }
    float getElapsed() const { return _elapsed; }

    // Adds the pigeons of a flock: pattern 0-3, or -1 for the first flock.
    void addFlock(int pattern, bool direction);
    // A non-negative 31-bit draw, as lrand48 gives.
    static long lrand48Draw();

  private:
    PigeonLayer() = default;

    engine::Array* _pigeons = nullptr; // retained
    bool _direction = false;
    int _patternIndex = 0;
    float _elapsed = 0;
    float _wait = 0;
};
