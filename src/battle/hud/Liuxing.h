// Liuxing: one meteor of the player skill: a looping fall animation until boom(), which plays
// the explosion once and removes the meteor.
#pragma once

#include "render/Sprite.h"

class Liuxing : public engine::Sprite {
  public:
    Liuxing() = default;
    static Liuxing* create();
    bool init() override;
    void boom();
};
