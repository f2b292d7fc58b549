// PlayerSKill: the button of the player skill. It charges over its cool-down while it is not
// paused (a radial fill with a turning pointer), becomes ready when full and then jitters
// around its home position; a tap while ready and not paused calls the target, any other tap
// wobbles it. The skill layer runs it backwards as a count-down (reverse mode). Time comes
// only from its scheduled update, so the game speed (the scheduler's time scale) applies.
#pragma once

#include <functional>

#include "scene/Node.h"

namespace engine {
class MenuItemSprite;
class ProgressTimer;
class Ref;
class Sprite;
} // namespace engine

class PlayerSKill : public engine::Node {
  public:
    using Callback = std::function<void(PlayerSKill*)>;

    PlayerSKill() = default;
    ~PlayerSKill() override;
    static PlayerSKill* create();
    bool init() override;

    template <class T> void setTarget(T* target, void (T::*selector)(PlayerSKill*)) {
        if (target && selector)
            _callback = [target, selector](PlayerSKill* p) { (target->*selector)(p); };
        else
            _callback = nullptr;
    }
    void setEnable(bool enable);
    // The button shows the normal (true) or the greyed (false) picture.
    void setEnableStatu(bool enable);
    void setInPause(bool pause) { _inPause = pause; }
    void skillPause() { setInPause(true); }
    void skillResume() { setInPause(false); }
    // Charging again from 0, back at its home position.
    void intoCooling();
    // Redraws the fill and the pointer from the current time.
    void updateTimerSet();
    void setReverseMode(bool reverse) { _reverseMode = reverse; }
    void resetWithReverseMode(bool reverse);
    void btnPressed(engine::Ref* sender);

    // Moves the button and keeps the point as its home position.
    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    void update(float dt) override;

    float getCurTime() const { return _curTime; }
    void setCurTime(float seconds) { _curTime = seconds; }
    float getCoolDown() const { return _coolDown; }
    void setCoolDown(float seconds) { _coolDown = seconds; }
    bool isEnable() const { return _enabled; }
    bool isInPause() const { return _inPause; }
    bool isReverseMode() const { return _reverseMode; }
    const engine::Vec2& getHomePosition() const { return _home; }
    engine::MenuItemSprite* getButton() const { return _button; }
    engine::ProgressTimer* getProgress() const { return _progress; }
    engine::Sprite* getPointer() const { return _pointer; }

  protected:
    engine::Sprite* _normalImage = nullptr;   // retained
    engine::Sprite* _disabledImage = nullptr; // retained
    Callback _callback;
    float _curTime = 0;
    float _coolDown = 1000;
    bool _inPause = false;
    bool _enabled = false;
    bool _reverseMode = false;
    engine::Vec2 _home;
    engine::MenuItemSprite* _button = nullptr;  // in the menu
    engine::ProgressTimer* _progress = nullptr; // child
    engine::Sprite* _pointer = nullptr;         // child
};
