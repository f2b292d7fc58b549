// ShowInfo: a picture that unrolls from one edge, holds, fades and holds again, driven by its
// owner's frame step (myRun). Idle until the owner sets the growing state.
#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {
class Sprite;
}

class ShowInfo : public engine::Node {
  public:
    enum State { kGrowing = 0, kFading = 1, kHolding = 2, kFaded = 3, kIdle = 4, kDone = 5 };
    // Direction: the edge the picture unrolls from: 0 left, 1 right, 2 bottom, 3 top.
    static ShowInfo* create(const std::string& image, int direction, float width, float height);
    bool init(const std::string& image, int direction, float width, float height);
    void myRun(float dt);
    void setReset() {}

    int state = kIdle;
    int direction = 0;
    float fullWidth = 0, fullHeight = 0;
    float curWidth = 0, curHeight = 0;
    float growTimeX = 0.03f, growTimeY = 0.03f;
    float timer = 0;
    engine::Sprite* getSprite() const { return _sprite; }

  protected:
    void applyRect();
    engine::Sprite* _sprite = nullptr;
};
