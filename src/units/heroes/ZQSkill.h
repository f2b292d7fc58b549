// ZQSkill: hero type 23's storm on the path: it opens, hits every enemy within its hurt range at
// once and then every second for its remain time (flying ones included, each hit with the
// element roll of its hurt property), closes and goes. It holds no reference to its hero.
#pragma once

#include "scene/Node.h"
#include "units/HurtProperty.h"

namespace engine {
class Sprite;
}

class ZQSkill : public engine::Node {
  public:
    static ZQSkill* create();
    bool init() override;

    virtual float getDamage() { return damage; }
    virtual void setDamage(float value) { damage = value; }
    virtual float getRemainTime() { return remainTime; }
    virtual void setRemainTime(float value) { remainTime = value; }
    virtual float getHurtRange() { return hurtRange; }
    virtual void setHurtRange(float value) { hurtRange = value; }
    virtual int getHurtFrom() { return hurtFrom; }
    virtual void setHurtFrom(int source) { hurtFrom = source; }
    virtual const HurtProperty& getHurtProperty() { return hurtProperty; }
    virtual void setHurtProperty(const HurtProperty& property) { hurtProperty = property; }

    // The opening frames, then the storm.
    void fire();
    void fire1(engine::Sprite* sprite);
    void fire2(engine::Sprite* sprite);
    void fireEnd();
    void damageLogic(float dt);

  private:
    float damage = 0.0f;
    float remainTime = 0.0f;
    float hurtRange = 0.0f;
    int hurtFrom = 23;
    HurtProperty hurtProperty;
};
