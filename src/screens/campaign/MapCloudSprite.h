// MapCloudSprite: one drifting cloud of the world map, an untextured holder of one cloud
// picture. Each frame it fades in (+5 alpha a frame up to 200), stays 100 s, fades out (-0.5
// alpha a frame) and fades in again; it drifts right by its speed a frame plus half of the
// map's scrolling; past x 3272 it comes back, faded out, at the next of nine starting points.
// Positions are design units, placed on the screen by the screen's axis ratios.
#pragma once

#include "render/Sprite.h"

class MapCloudSprite : public engine::Sprite {
  public:
    enum State { kFadingIn = 0, kFadingOut = 1, kShown = 2 };
    static constexpr int kSlots = 9;
    static constexpr float kRecycleX = 3272.0f;
    static constexpr float kMaxAlpha = 200.0f;
    static constexpr float kShownSeconds = 100.0f;

    // A new cloud of picture kind 0-2 with a speed (design units a frame) at a starting slot.
    static MapCloudSprite* create(int kind, float speed, int slot);
    bool initImg(int kind, float speed, int slot);
    // Places the picture at (x, y) design units on the screen.
    void m_setPos(float x, float y);
    // One frame: fade and state, drift by the speed and by the change of half the scroll
    // offset, recycling past the right edge.
    void m_cloudRun(float dt, float offset);
    // The starting point of a slot, in design units.
    static engine::Vec2 slotPoint(int slot);

    int state = kFadingIn;
    int kind = 0;
    int slot = 0;
    float speed = 0;
    float alpha = 0;
    float x = 0, y = 0;
    float shownTime = 0;
    float lastHalfOffset = 0;
    engine::Sprite* getPicture() const { return _picture; }

  private:
    engine::Sprite* _picture = nullptr;
};
