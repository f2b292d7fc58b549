// QiaoGu: the drum of the player skill. Each tap on it counts a beat, shows the count rising
// from the drum and tells the target (event 0); end() tells the target (event 1), clears the
// count and takes the drum away.
#pragma once

#include <functional>

#include "scene/Node.h"

namespace engine {
class Animate;
class MenuItemSprite;
class Ref;
} // namespace engine

class QiaoGu : public engine::Node {
  public:
    enum Event { kEventBeat = 0, kEventEnd = 1 };
    using Target = std::function<void(QiaoGu*, int)>;

    QiaoGu() = default;
    static QiaoGu* create();
    bool init() override;

    template <class T> void setTarget(T* target, void (T::*selector)(QiaoGu*, int)) {
        if (target && selector)
            _target = [target, selector](QiaoGu* drum, int event) { (target->*selector)(drum, event); };
        else
            _target = nullptr;
    }
    // One beat (the drum button's callback).
    void touch(engine::Ref* sender = nullptr);
    void end();
    void start() {}
    // The two-frame finger animation (0.8 s a frame).
    static engine::Animate* fingerAnimate();

    int getBeatCount() const { return _beats; }
    engine::MenuItemSprite* getButton() const { return _button; }

  private:
    Target _target;
    engine::MenuItemSprite* _button = nullptr; // in its menu
    int _beats = 0;
};
