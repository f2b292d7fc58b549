// Instant actions: visibility, placement, self-removal and callbacks.
#include "actions/ActionInstant.h"

#include "actions/ActionSupport.h"
#include "scene/Node.h"

namespace engine {

using actions_detail::finishCreate;

// Carries out one-shot effects on a node or through a callback. Starting clears the done flag, and
// step sets it and calls update, where each subclass does its work whatever the progress value.
// Composites such as Sequence call update directly, so the effect must live there and not in step.
void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set before update, because a callback run from there may release this action; no member is
    // touched afterwards.
    _done = true;
    update(1.0f);
}

Show* Show::create() {
    return finishCreate(new Show(), true);
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    return finishCreate(new Hide(), true);
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    auto* obj = new Place();
    return finishCreate(obj, obj->initWithPosition(position));
}

bool Place::initWithPosition(const Vec2& position) {
    _position = position;
    return true;
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* obj = new RemoveSelf();
    return finishCreate(obj, obj->init(cleanup));
}

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    // The target is tested because a stop clears it. Nothing here reads the node after the call,
    // which may have released it.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

CallFunc* CallFunc::create(const std::function<void()>& func) {
    auto* obj = new CallFunc();
    return finishCreate(obj, obj->initWithFunction(func));
}

bool CallFunc::initWithFunction(const std::function<void()>& func) {
    _function = func;
    return true;
}

void CallFunc::update(float) {
    if (_function) {
        // The callback may drop the last reference to this action (it stops the sequence
        // holding it); keep it alive until the call returns.
        RefPtr<CallFunc> keep(this);
        // Runs a copy, so a callback that replaces _function through initWithFunction does not
        // destroy the function being executed.
        std::function<void()> fn = _function;
        fn();
    }
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    auto* obj = new CallFuncN();
    return finishCreate(obj, obj->initWithFunction(func));
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func) {
    _function = func;
    return true;
}

void CallFuncN::update(float) {
    if (_function) {
        // As in CallFunc, holds this action while the callback runs, since the callback may
        // release it.
        RefPtr<CallFuncN> keep(this);
        std::function<void(Node*)> fn = _function;
        // Passes the current target, which is null if the action has been stopped.
        fn(_target);
    }
}

} // namespace engine
