// HYZBullet: one of hero type 11's blasts: a sprite that, when it goes off, hits every ground
// enemy on the field within its range and stuns each with a chance of one half.
#pragma once

#include <string>

#include "render/Sprite.h"
#include "units/HurtProperty.h"

class HYZBullet : public engine::Sprite {
  public:
    // A new blast with range 60 and source 11; null when the frame is missing.
    static HYZBullet* createWithSpriteFrameName(const std::string& frame);

    virtual float getRange() { return range; }
    virtual void setRange(float value) { range = value; }
    virtual float getDamage() { return damage; }
    virtual void setDamage(float value) { damage = value; }
    virtual const HurtProperty& getHurtProperty() { return hurtProperty; }
    virtual void setHurtProperty(const HurtProperty& property) { hurtProperty = property; }

    void takeEffect();

  private:
    void bulletInit();

    HurtProperty hurtProperty;
    float range = 60.0f;
    float damage = 0.0f;
    int hurtFrom = 11;
};
