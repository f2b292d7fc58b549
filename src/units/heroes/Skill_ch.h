// Skill_ch: hero type 10's area on the path. Every 0.3 s it slows the enemies that came inside
// (until they leave or the area ends), lets go of those that left and hits those inside. An
// enemy that died or reached the castle is dropped from the inside list without a hit. Its two
// sprites (ground and top) live on the node it was given; it holds no reference to its hero.
#pragma once

#include "scene/Node.h"
#include "units/HurtProperty.h"

namespace engine {
class Array;
class Sprite;
} // namespace engine

class Skill_ch : public engine::Node {
  public:
    // A new area at the map point whose sprites go on `showNode` (autoreleased).
    static Skill_ch* createWithShowNode(engine::Node* showNode, const engine::Vec2& point);
    ~Skill_ch() override;

    virtual float getRang() { return range; }
    virtual void setRang(float value) { range = value; }
    virtual float getDamage() { return damage; }
    virtual void setDamage(float value) { damage = value; }
    virtual float getSlowValue() { return slowValue; }
    virtual void setSlowValue(float value) { slowValue = value; }
    virtual const HurtProperty& getHurtProperty() { return hurtProperty; }
    virtual void setHurtProperty(const HurtProperty& property) { hurtProperty = property; }
    virtual int getHurtFrom() { return hurtFrom; }
    virtual void setHurtFrom(int source) { hurtFrom = source; }
    // Ends the slow of every enemy still inside and removes both sprites.
    void removeFromParentAndCleanup(bool cleanup) override;

    void logic(float dt);
    // The closing frames, then the area goes.
    void endAnimate();
    engine::Array* getInside() const { return inside; }

  private:
    bool initWithShowNode(engine::Node* showNode, const engine::Vec2& point);

    engine::Sprite* ground = nullptr; // retained
    engine::Sprite* top = nullptr;    // retained
    engine::Array* inside = nullptr;  // retained
    engine::Array* left = nullptr;    // retained
    float range = 60.0f;
    float damage = 20.0f;
    float slowValue = 0.0f;
    int hurtFrom = 10;
    HurtProperty hurtProperty;
    int loopSound = -1;
};
