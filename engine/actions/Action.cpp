// Base action behaviour and the Speed wrapper.
#include "actions/Action.h"

#include "actions/ActionInterval.h"
#include "actions/ActionSupport.h"

namespace engine {

using actions_detail::finishCreate;

// Supplies the do-nothing defaults of an action and a wrapper that scales time. The base records
// its target on start and clears only the working pointer on stop. Speed holds one retained inner
// action, forwards start and stop to it, and passes each dt on multiplied by its factor.
bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

// ---- Speed ------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* obj = new Speed();
    return finishCreate(obj, obj->initWithAction(action, speed));
}

Speed::~Speed() {
    ENGINE_SAFE_RELEASE(_inner);
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) {
        actions_detail::warn("Speed: null inner action");
        return false;
    }
    setInnerAction(action);
    _speed = speed;
    return true;
}

void Speed::setInnerAction(ActionInterval* action) {
    if (action == _inner) return;
    // Retain comes before release, so whatever the old inner action keeps alive cannot take the
    // new one with it.
    ENGINE_SAFE_RETAIN(action);
    ENGINE_SAFE_RELEASE(_inner);
    _inner = action;
}

bool Speed::isDone() const {
    // With no inner action it counts as done, so it cannot run forever.
    return !_inner || _inner->isDone();
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void Speed::stop() {
    if (_inner) _inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // At speed 2, a dt of 0.1 reaches the inner action as 0.2.
    if (_inner) _inner->step(dt * _speed);
}

} // namespace engine
