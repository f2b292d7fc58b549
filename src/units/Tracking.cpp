// Tracking: homing steering of the parent node.
#include "units/Tracking.h"

#include <cmath>

#include "base/Ref.h"

// Moves the parent node in steps computed by stepFrom, which also changes currentSpeed and
// lastPosition. update turns the parent, applies the step and then tests for arrival. It can be
// driven by the scheduler after beginTrack or called by an owner, but using both would step twice
// a frame.
Tracking* Tracking::create() {
    return engine::createAndInit<Tracking>();
}

Tracking::~Tracking() {
    ENGINE_SAFE_RELEASE(target);
}

bool Tracking::init() {
    return engine::Node::init();
}

void Tracking::setTarget(engine::Node* node) {
    if (node == target) return;
    // The new node is retained before the old one is released, in case the old one holds the last
    // reference to it.
    ENGINE_SAFE_RETAIN(node);
    ENGINE_SAFE_RELEASE(target);
    target = node;
}

const engine::Vec2& Tracking::getPosition() const {
    // The function returns a reference, so the fallback has to outlive the call.
    static const engine::Vec2 zero;
    return getParent() ? getParent()->getPosition() : zero;
}

void Tracking::setPosition(const engine::Vec2& position) {
    if (getParent()) getParent()->setPosition(position);
}

void Tracking::beginTrack() {
    startPosition = getPosition();
    lastPosition = startPosition;
    scheduleUpdate();
    currentSpeed = initialSpeed;
}

void Tracking::stopTrack() {
    unscheduleUpdate();
}

engine::Vec2 Tracking::stepFrom(float dt) {
    const engine::Vec2 here = getPosition();
    const engine::Vec2 aim = (target ? target->getPosition() : here) + targetPointOff;
    const engine::Vec2 d = aim - here;
    const engine::Vec2 u = d.getNormalized();
    // The speed rises before the step is measured: at 700 with no acceleration, 0.02 s gives 14
    // points.
    currentSpeed += dt * acceleration;
    const engine::Vec2 step = u * (currentSpeed * dt);
    lastPosition = here;
    // Landing on the aim point rather than passing it.
    return d.lengthSquared() < step.lengthSquared() ? here + d : here + step;
}

void Tracking::update(float dt) {
    engine::Node* parent = getParent();
    if (!parent || !target) return;
    // The arrival callback may take the steered node, and this tracking with it, away.
    engine::RefPtr<Tracking> keep(this);
    // The heading is taken before the move, while the parent is still short of the aim point.
    if (faceHeading) {
        const engine::Vec2 u = (target->getPosition() + targetPointOff - getPosition()).getNormalized();
        parent->setRotation(rotationOffset - std::atan2(u.y, u.x) * 57.29578f);
    }
    setPosition(stepFrom(dt));
    if (arrivalCallback && touchTest()) arrivalCallback(this);
    lastFrameTime = dt;
}

engine::Vec2 Tracking::getTowardPosition() {
    if (!getParent() || !target) return getPosition();
    if (getPosition() == target->getPosition() + targetPointOff) return getPosition();
    // Until the first update lastFrameTime is 1, so the look-ahead spans a whole second of flight.
    return stepFrom(lastFrameTime);
}

bool Tracking::touchTest() {
    if (!getParent() || !target) return false;
    return getPosition().distanceSquared(target->getPosition()) < arrivalRadius * arrivalRadius;
}
