// HealthBar: the bar an enemy shows above itself: the frame "health-o.png" with a bar-type
// progress timer of "health-i.png" inside it that fills from the left.
#pragma once

#include "render/Sprite.h"

namespace engine {
class ProgressTimer;
}

class HealthBar : public engine::Sprite {
  public:
    // Null when a frame is missing.
    static HealthBar* create();
    bool init() override;

    // The bar shows fraction x 100 percent (fraction 0 ... 1).
    void setPercentage(float fraction);
    engine::ProgressTimer* getBar() const { return _bar; }

  private:
    engine::ProgressTimer* _bar = nullptr; // a child
    bool _initialisingSprite = false;
};
