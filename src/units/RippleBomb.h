// RippleBomb: a ring that grows from a point at 1000 points a second to 400 points, a second ring
// 250 points behind it, hitting each enemy once (source -2) when the growing ring reaches it. No
// tower or hero fires it.
#pragma once

#include "base/Geometry.h"
#include "scene/Node.h"
#include "units/HurtProperty.h"

namespace engine {
class Array;
class Sprite;
} // namespace engine

class RippleBomb : public engine::Node {
  public:
    static RippleBomb* create();
    ~RippleBomb() override;
    bool init() override;

    virtual const HurtProperty& getHurtProperty() { return hurtProperty; }
    virtual void setHurtProperty(const HurtProperty& property) { hurtProperty = property; }
    // The ring picture and its fainter copy.
    void setSprite(engine::Sprite* sprite);
    // Grows from the node's position.
    void start();
    void update(float dt) override;
    float getRadius() const { return radius; }
    engine::Array* getHitList() const { return hitList; }

    // The ripple's hit and the time between its checks.
    static constexpr float kDamage = 50.0f;
    static constexpr float kCheckInterval = 0.05f;

  private:
    HurtProperty hurtProperty;
    float damage = kDamage;
    engine::Array* hitList = nullptr; // owned
    engine::Vec2 startPoint;
    float radius = 0.0f;
    float gap = 250.0f;
    float maxRadius = 400.0f;
    float speed = 1000.0f;
    float checkInterval = kCheckInterval;
    float checkTime = 0.0f;
    float ringScale = 1.0f;
    engine::Sprite* ring = nullptr; // children
    engine::Sprite* echo = nullptr;
};
