// ScaleGesture: an invisible layer that turns two-finger pinches into a ratio of the current to
// the previous finger distance and reports it to a member operation of a target.
#pragma once

#include <functional>
#include <vector>

#include "scene/Layer.h"

namespace engine {
class EventListenerTouchAllAtOnce;
class Touch;
} // namespace engine

class ScaleGesture : public engine::Layer {
  public:
    ScaleGesture() = default;
    using Report = std::function<void(ScaleGesture*)>;

    template <class T> static ScaleGesture* create(T* target, void (T::*selector)(ScaleGesture*)) {
        ScaleGesture* g = create();
        if (g) g->setDelegate(target, selector);
        return g;
    }
    static ScaleGesture* create();
    bool init() override;
    ~ScaleGesture() override;

    // Replaces the target and its operation; a null target stops the reports.
    template <class T> void setDelegate(T* target, void (T::*selector)(ScaleGesture*)) {
        _target = target;
        _report = (target && selector)
                      ? Report([target, selector](ScaleGesture* g) { (target->*selector)(g); })
                      : Report();
    }
    void setDelegate(engine::Ref* target, const Report& report) {
        _target = target;
        _report = target ? report : Report();
    }
    void setEnable(bool enable) { _enabled = enable; }
    bool isEnable() const { return _enabled; }
    virtual float getScale() const override { return _pinchScale; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

  protected:
    void updateScale(const std::vector<engine::Touch*>& touches);

    engine::Ref* _target = nullptr;
    Report _report;
    bool _enabled = false;
    float _pinchScale = 1.0f;
    engine::EventListenerTouchAllAtOnce* _multiListener = nullptr;
};
