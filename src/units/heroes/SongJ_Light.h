// SongJ_Light: hero type 6's light. Once it lands it sweeps a 200-point beam round clockwise,
// 36 degrees every 0.1 s for 1.3 s, hitting each enemy on the field whose hit area the beam
// crosses once, then goes. It holds no reference to its hero.
#pragma once

#include "render/Sprite.h"
#include "units/HurtProperty.h"

namespace engine {
class Array;
}

class SongJ_Light : public engine::Sprite {
  public:
    // A new light showing its idle loop; null when its frame is missing.
    static SongJ_Light* create();
    ~SongJ_Light() override;
    bool init() override;

    virtual int getHurtFrom() { return hurtFrom; }
    virtual void setHurtFrom(int source) { hurtFrom = source; }

    // Starts the sweep (the light has landed).
    void start();
    // The sweep's sound and frames; the light goes when they end.
    void shoot();
    // One beam position: hits, then the angle turns.
    void lightStep(float dt);

    float angle = -90.0f;
    float damage = 0.0f;
    float length = 200.0f;
    HurtProperty hurtProperty;
    engine::Node* showNode = nullptr;
    engine::Array* getHitList() const { return hitList; }

  private:
    int hurtFrom = 6;
    engine::Array* hitList = nullptr; // retained
    bool _insideSpriteInit = false;
};
