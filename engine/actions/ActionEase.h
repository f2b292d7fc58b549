// Easings: wrap an interval action and remap its progress t before passing it on.
#pragma once

#include "actions/ActionInterval.h"

namespace engine {

// Shares the inner action's duration; start, stop and update are forwarded to it.
class ActionEase : public IntervalWrapper {
  public:
    // Takes over the inner action and its duration; on false the easing must not be started.
    bool initWithAction(ActionInterval* action);

    // Drives the inner action by progress alone, without calling its step.
    void update(float t) override;
    // The remapped progress for t.
    virtual float ease(float t) const = 0;
};

// Base for curves shaped by an exponent. The rate is read on every update, so setRate takes effect
// in the middle of a run.
class EaseRateAction : public ActionEase {
  public:
    bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return _rate; }
    void setRate(float rate) { _rate = rate; }

  protected:
    using ActionEase::initWithAction;
    // The one-argument init is kept protected above, so outside callers have to go through the
    // overload that sets this.
    float _rate = 1.0f;
};

// t^rate
class EaseIn : public EaseRateAction {
  public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;
};

// t^(1/rate)
class EaseOut : public EaseRateAction {
  public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
};

// Grows as a power of two: t = 0.5 still gives only about 0.03.
class EaseExponentialIn : public ActionEase {
  public:
    static EaseExponentialIn* create(ActionInterval* action);
    float ease(float t) const override;
};

// Covers most of the way early: t = 0.5 already gives about 0.97.
class EaseExponentialOut : public ActionEase {
  public:
    static EaseExponentialOut* create(ActionInterval* action);
    float ease(float t) const override;
};

// Base for curves that swing around their end value; the period is the length of one swing in
// units of t and is a divisor, so it must not be 0.
class EaseElastic : public ActionEase {
  public:
    bool initWithAction(ActionInterval* action, float period);
    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }

  protected:
    using ActionEase::initWithAction;
    float _period = 0.3f;
};

// Swings with growing size before the end, leaving [0, 1] on the way.
class EaseElasticIn : public EaseElastic {
  public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
};

// Shoots past 1 early, then swings around it with shrinking size.
class EaseElasticOut : public EaseElastic {
  public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
};

// Touches 1 and drops back three times before it ends there, without exceeding 1.
class EaseBounceOut : public ActionEase {
  public:
    static EaseBounceOut* create(ActionInterval* action);
    float ease(float t) const override;
};

// Passes the end by about a tenth, then returns to it.
class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* action);
    float ease(float t) const override;
};

} // namespace engine
