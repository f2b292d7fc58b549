// Baffle: a blocking area on the tiled map. Every enemy that walks into it stops where it is
// (its walk loop keeps playing, hits and statuses still reach it); when the area's live time has
// passed, the held enemies still on the field walk on toward their next way point and the area
// goes. An enemy joins the held list once.
#pragma once

#include "scene/Node.h"

namespace engine {
class Array;
}

class Enemy;

class Baffle : public engine::Node {
  public:
    enum BaffleAreaType { kCircle = 0, kRectangle = 1 };

    static Baffle* create();
    ~Baffle() override;
    bool init() override;

    virtual const engine::Rect& getRect() { return rect; }
    virtual void setRect(const engine::Rect& value) { rect = value; }
    virtual float getRadian() { return radius; }
    virtual void setRadian(float value) { radius = value; }
    virtual int getAreaType() { return areaType; }
    virtual void setAreaType(int type) { areaType = type; }
    virtual float getLiveTime() { return liveTime; }
    virtual void setLiveTime(float seconds) { liveTime = seconds; }

    void logic(float dt);
    // Lets the held enemies walk on and removes the area.
    void disappear();
    engine::Array* getHeld() const { return held; }
    // Whether a map point lies in the area.
    bool contains(const engine::Vec2& point);

  private:
    engine::Rect rect;
    float radius = 0.0f;
    int areaType = kRectangle;
    float liveTime = 0.0f;
    engine::Array* held = nullptr; // retained
    float age = 0.0f;
};
