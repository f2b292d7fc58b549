// Easing wrappers and their progress curves.
#include "actions/ActionEase.h"

#include <cmath>

#include "actions/ActionSupport.h"

namespace engine {

using actions_detail::finishCreate;

namespace {
// Remaps the progress of a wrapped interval action. The wrapper's own timing produces t, update
// passes it through the subclass's ease curve, and the result goes straight to the inner action's
// update, so the inner action's own clock is not stepped. The init methods store the curve's
// parameter and then hand the inner action to the shared wrapper setup, which must succeed before
// update may run, because update uses the inner action unchecked.
constexpr float kTwoPi = 6.28318530717958647692f;
}

bool ActionEase::initWithAction(ActionInterval* action) {
    return initWithInner(action, "easing");
}

void ActionEase::update(float t) {
    _inner->update(ease(t));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    _rate = rate;
    return ActionEase::initWithAction(action);
}

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    _period = period;
    return ActionEase::initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* obj = new EaseIn();
    return finishCreate(obj, obj->initWithAction(action, rate));
}

float EaseIn::ease(float t) const {
    // With rate 2, t = 0.5 gives 0.25: a slow start and a fast end. Rate 1 is linear.
    return std::pow(t, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* obj = new EaseOut();
    return finishCreate(obj, obj->initWithAction(action, rate));
}

float EaseOut::ease(float t) const {
    // The inverse of EaseIn for the same rate: with rate 2, t = 0.25 gives 0.5.
    return std::pow(t, 1.0f / _rate);
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    auto* obj = new EaseExponentialIn();
    return finishCreate(obj, obj->initWithAction(action));
}

float EaseExponentialIn::ease(float t) const {
    // Zero is handled apart because the formula gives 2^-10 - 0.001 there, slightly below 0.
    return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    auto* obj = new EaseExponentialOut();
    return finishCreate(obj, obj->initWithAction(action));
}

float EaseExponentialOut::ease(float t) const {
    // At t = 1 the formula reaches only 1 - 1/1024, so the end is returned exactly.
    return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    auto* obj = new EaseElasticIn();
    return finishCreate(obj, obj->initWithAction(action, period));
}

float EaseElasticIn::ease(float t) const {
    if (t == 0.0f || t == 1.0f) return t;
    const float u = t - 1.0f;
    // The quarter-period shift turns the sine into a cosine, which makes this the mirror of
    // EaseElasticOut: in(t) = 1 - out(1 - t). With period 0.3, t = 0.85 gives about -0.35, so the
    // result does go below 0.
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - _period / 4.0f) * kTwoPi / _period);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* obj = new EaseElasticOut();
    return finishCreate(obj, obj->initWithAction(action, period));
}

float EaseElasticOut::ease(float t) const {
    // At t = 1 the decaying term is still up to 2^-10 in size, so the end point is returned as is.
    if (t == 0.0f || t == 1.0f) return t;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - _period / 4.0f) * kTwoPi / _period) + 1.0f;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* obj = new EaseBounceOut();
    return finishCreate(obj, obj->initWithAction(action));
}

float EaseBounceOut::ease(float t) const {
    // Four parabolic arcs, each lower than the one before.
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    // Each later arc shifts t to its own centre and adds its lowest value. The arcs meet at 1: at
    // t = 1/2.75 this one gives 0.25 + 0.75.
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* obj = new EaseBackOut();
    return finishCreate(obj, obj->initWithAction(action));
}

float EaseBackOut::ease(float t) const {
    const float overshoot = 1.70158f;
    const float u = t - 1.0f;
    // Runs from 0 at u = -1 to 1 at u = 0, peaking at about 1.1 near t = 0.58 before it settles.
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

} // namespace engine
