// Lighting: a flickering bolt between two points that may follow two nodes: two glowing end
// points and the stretched bolt between them, flipped every interval and, when following, moved
// to the nodes' positions; it removes itself after its life time.
#pragma once

#include "base/Geometry.h"
#include "scene/Node.h"

namespace engine {
class Sprite;
}

class Lighting : public engine::Node {
  public:
    // Null when a picture is missing.
    static Lighting* create(const engine::Vec2& from, const engine::Vec2& to);
    ~Lighting() override;
    bool init(const engine::Vec2& from, const engine::Vec2& to);

    virtual float getInterval() { return interval; }
    virtual void setInterval(float value) { interval = value; }
    virtual bool getAutoRemove() { return autoRemove; }
    virtual void setAutoRemove(bool value) { autoRemove = value; }
    virtual float getLifeTime() { return lifeTime; }
    virtual void setLifeTime(float value) { lifeTime = value; }
    virtual bool getFollowPt() { return followPt; }
    virtual void setFollowPt(bool value) { followPt = value; }
    virtual engine::Node* getFrom() { return fromNode; }
    virtual void setFrom(engine::Node* node);
    virtual engine::Node* getTo() { return toNode; }
    virtual void setTo(engine::Node* node);
    virtual const engine::Vec2& getFromOffset() { return fromOffset; }
    virtual void setFromOffset(const engine::Vec2& offset) { fromOffset = offset; }
    virtual const engine::Vec2& getToOffset() { return toOffset; }
    virtual void setToOffset(const engine::Vec2& offset) { toOffset = offset; }

    // Stretches the bolt from the from end point to the to end point.
    void drawLighting();
    void logic(float dt);
    engine::Sprite* getBolt() const { return bolt; }
    engine::Sprite* getFromPoint() const { return fromPoint; }
    engine::Sprite* getToPoint() const { return toPoint; }

  private:
    float interval = 0.03f;
    bool autoRemove = true;
    float lifeTime = 0.4f;
    bool followPt = false;
    engine::Node* fromNode = nullptr; // retained
    engine::Node* toNode = nullptr;   // retained
    engine::Vec2 fromOffset, toOffset;
    float flickerTime = 0.0f;
    float lifeTimer = 0.0f;
    engine::Sprite* fromPoint = nullptr; // children
    engine::Sprite* toPoint = nullptr;
    engine::Sprite* bolt = nullptr;
};
