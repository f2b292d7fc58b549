// SkillButton: the skill button of the hero under command. A tap while ready calls the target
// and starts the cooling: a grey radial mask runs from 100 % to 0 % over the hero's skill
// cool-down. Disabled, the mask stays full and the button does not react; paused, its menu is
// off and the mask frozen.
#pragma once

#include <functional>

#include "scene/Node.h"

namespace engine {
class Menu;
class ProgressTimer;
class Ref;
class Sprite;
} // namespace engine

class SkillButton : public engine::Node {
  public:
    using Callback = std::function<void(SkillButton*)>;
    static constexpr int kMenuTag = 0;

    // The button over `image` with `mask` as its cooling mask (both sprites are taken over),
    // calling `target`'s `selector` when tapped while ready; null on failure.
    template <class T>
    static SkillButton* create(engine::Sprite* image, engine::Sprite* mask, float coolDown, T* target,
                               void (T::*selector)(SkillButton*)) {
        Callback callback;
        if (target && selector) callback = [target, selector](SkillButton* b) { (target->*selector)(b); };
        return create(image, mask, coolDown, callback);
    }
    static SkillButton* create(engine::Sprite* image, engine::Sprite* mask, float coolDown,
                               const Callback& callback);
    virtual bool initWithSprite(engine::Sprite* image, engine::Sprite* mask);

    void setEnable(bool enable);
    void inPause(bool pause);
    // The item's tap: nothing while cooling, else the target, then shoot.
    void prepareShoot(engine::Ref* item);
    // Starts the cooling.
    void shoot();
    void progressComplete(engine::Node* timer);

    float getCoolDown() const { return _coolDown; }
    void setCoolDown(float seconds) { _coolDown = seconds; }
    int getHeroType() const { return _heroType; }
    void setHeroType(int type) { _heroType = type; }
    bool isEnable() const { return _enabled; }
    engine::ProgressTimer* getMask() const { return _mask; }
    engine::Menu* getMenu() const { return _menu; }

  protected:
    SkillButton() = default;

    float _coolDown = 0;
    int _heroType = -1;
    Callback _callback;
    engine::ProgressTimer* _mask = nullptr; // child
    engine::Menu* _menu = nullptr;          // child
    bool _enabled = true;
};
