// Custom timed actions of the toolkit: HSLModelAction animates the HSL effect of its target;
// CircleMoveAction moves a node on a widening arc about a centre; RotateWithAction turns its
// target towards the direction an inner action moves it.
#pragma once

#include "actions/ActionInterval.h"

class HSLModelAction : public engine::ActionInterval {
  public:
    // Saturation s0 -> s1, hue h0 -> h1, lightness l0 -> l1 over `duration` seconds.
    static HSLModelAction* create(float duration, float s0, float s1, float h0, float h1, float l0, float l1);
    bool initWithDuration(float duration);
    void setHSLBeginToEnd(float s0, float s1, float h0, float h1, float l0, float l1);
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

  protected:
    float _s0 = 1, _h0 = 1, _l0 = 1, _s1 = 1, _h1 = 1, _l1 = 1;
};

class CircleMoveAction : public engine::ActionInterval {
  public:
    // Turns the start position about `centre` by `degrees` while its distance grows by (1 + t k).
    static CircleMoveAction* create(float duration, const engine::Vec2& centre, float degrees, float k);
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

  protected:
    engine::Vec2 _centre;
    float _k = 0;
    float _angle = 0; // radians
    engine::Vec2 _start;
};

class RotateWithAction : public engine::ActionInterval {
  public:
    // Takes the inner action's duration; the target faces its movement plus `offset` degrees.
    static RotateWithAction* create(engine::FiniteTimeAction* inner, float offset);
    ~RotateWithAction() override;
    void setOffRotation(float degrees) { _offset = degrees; }
    void SetInnerAction(engine::FiniteTimeAction* inner);
    engine::FiniteTimeAction* getInnerAction() const { return _inner; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

  protected:
    engine::FiniteTimeAction* _inner = nullptr; // retained
    float _offset = 0;
};
