// Custom timed actions: HSL animation, arc movement and facing the direction of motion.
#include "foundation/ui/HSLModelAction.h"

#include <cmath>

#include "foundation/CommonUtiles.h"
#include "scene/Node.h"

// Implements three interval actions whose update receives the progress t and sets the target's
// state from it. The HSL and arc actions compute each step from fixed start values, so rounding
// does not build up from step to step. The rotating action wraps another action, passes start,
// update and stop on to it, and derives the facing from the movement it causes.
HSLModelAction* HSLModelAction::create(float duration, float s0, float s1, float h0, float h1, float l0,
                                       float l1) {
    auto* action = new HSLModelAction();
    if (!action->initWithDuration(duration)) {
        delete action;
        return nullptr;
    }
    action->setHSLBeginToEnd(s0, s1, h0, h1, l0, l1);
    action->autorelease();
    return action;
}

bool HSLModelAction::initWithDuration(float duration) {
    return ActionInterval::initWithDuration(duration);
}

void HSLModelAction::setHSLBeginToEnd(float s0, float s1, float h0, float h1, float l0, float l1) {
    _s0 = s0, _s1 = s1, _h0 = h0, _h1 = h1, _l0 = l0, _l1 = l1;
}

void HSLModelAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    // Shows the start colours at once, before the first update. The helper takes hue, saturation,
    // lightness, whereas create takes saturation first.
    CommonUtiles::setWithHSLModel(target, _h0, _s0, _l0);
}

void HSLModelAction::update(float t) {
    if (!_target) return;
    // Linear blend: hue 0 to 60 at t = 0.25 gives 15.
    CommonUtiles::setWithHSLModel(_target, _h0 + (_h1 - _h0) * t, _s0 + (_s1 - _s0) * t,
                                  _l0 + (_l1 - _l0) * t);
}

CircleMoveAction* CircleMoveAction::create(float duration, const engine::Vec2& centre, float degrees,
                                           float k) {
    auto* action = new CircleMoveAction();
    action->initWithDuration(duration);
    action->_centre = centre;
    action->_angle = degrees * static_cast<float>(M_PI) / 180.0f;
    action->_k = k;
    action->autorelease();
    return action;
}

void CircleMoveAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken at start, not in create, so the arc begins wherever the node is when the action runs.
    _start = target->getPosition();
}

void CircleMoveAction::update(float t) {
    if (!_target) return;
    const float a = t * _angle;
    const engine::Vec2 d = _start - _centre;
    // Rotates the offset from the centre, then stretches it. With start (10, 0), centre (0, 0), 90
    // degrees and k = 0.5, t = 1 gives (0, 10) times 1.5, that is (0, 15).
    const engine::Vec2 rotated(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
    const float grow = 1 + t * _k;
    _target->setPosition(_centre + engine::Vec2(rotated.x * grow, rotated.y * grow));
}

RotateWithAction* RotateWithAction::create(engine::FiniteTimeAction* inner, float offset) {
    if (!inner) return nullptr;
    auto* action = new RotateWithAction();
    // The duration is copied here only; a later SetInnerAction leaves it unchanged.
    action->initWithDuration(inner->getDuration());
    action->SetInnerAction(inner);
    action->_offset = offset;
    action->autorelease();
    return action;
}

RotateWithAction::~RotateWithAction() {
    ENGINE_SAFE_RELEASE(_inner);
}

void RotateWithAction::SetInnerAction(engine::FiniteTimeAction* inner) {
    if (inner == _inner) return;
    // Retaining the new action before releasing the old one keeps it alive even if the old one
    // held its last reference.
    ENGINE_SAFE_RETAIN(inner);
    ENGINE_SAFE_RELEASE(_inner);
    _inner = inner;
}

void RotateWithAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void RotateWithAction::update(float t) {
    if (!_target || !_inner) return;
    // Must be read before the inner update, since the heading is the difference between the two
    // positions.
    const engine::Vec2 before = _target->getPosition();
    _inner->update(t);
    const engine::Vec2 after = _target->getPosition();
    const engine::Vec2 d = after - before;
    // Without movement there is no direction; atan2(0, 0) would give 0 and snap the target to the
    // bare offset.
    if (d.x == 0 && d.y == 0) return;
    // The sign is flipped because atan2 counts anticlockwise and node rotation clockwise: moving
    // straight up gives -90 plus the offset.
    _target->setRotation(-std::atan2(d.y, d.x) * 180.0f / static_cast<float>(M_PI) + _offset);
}

void RotateWithAction::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}
