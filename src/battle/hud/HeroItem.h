// HeroItem: one portrait of the HUD's hero menu: a background plate, the hero's head and a
// radial cooling mask over it. The mask's percentage is the cooling left (0 = ready); cooling
// runs from 100 % to 0 % over the cool time (10 s), on the item's own actions.
#pragma once

#include "scene/Node.h"

namespace engine {
class ProgressTimer;
class Sprite;
} // namespace engine

class HeroItem : public engine::Node {
  public:
    static constexpr float kCoolTime = 10.0f;

    // The portrait of an attacking hero type, or of an empty slot for -1; null on failure.
    static HeroItem* createWithTag(int type);
    virtual bool initWithTag(int type);

    // Shows another hero's head (nothing for the same type or for -1's head).
    void updateWithTag(int type);
    void setCDTime(float seconds) { _coolTime = seconds; }
    // Seconds of cooling left.
    float getCoolTime() const;
    // Freezes or thaws the mask's cooling.
    void setInPause(bool pause);
    void showSelectEffect() {}
    void hideSelectEffect() {}
    // Starts the cooling from 100 % (true) or clears it (false).
    void setInCool(bool cool);
    // Normal colours (true) or grey (false) for the item and its children.
    void setStatuEnable(bool enable);
    // Ready: no cooling left.
    bool isEnable() const;

    int getType() const { return _type; }
    engine::ProgressTimer* getMask() const { return _mask; }
    engine::Sprite* getHead() const { return _head; }

  protected:
    HeroItem() = default;

    int _type = -1;
    float _coolTime = kCoolTime;
    engine::ProgressTimer* _mask = nullptr; // child
    engine::Sprite* _head = nullptr;        // child
};
