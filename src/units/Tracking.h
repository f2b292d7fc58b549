// Tracking: steers its parent node toward a target node, with a speed, an acceleration, an
// arrival radius and an arrival callback. The tracking is a child of what it steers: its
// position getter and setter read and move the parent. Homing bullets drive it from their own
// logic; it can also run on its own per-frame update (beginTrack).
#pragma once

#include <functional>

#include "actions/ActionInterval.h"
#include "base/Geometry.h"
#include "scene/Node.h"

class Tracking : public engine::Node {
  public:
    using ArrivalCallback = std::function<void(Tracking*)>;

    // A new tracking (autoreleased): arrival radius 10, speed 700, acceleration 0, facing on.
    static Tracking* create();
    ~Tracking() override;
    bool init() override;

    virtual engine::Node* getTarget() { return target; }
    // Retains the new target and releases the old one.
    virtual void setTarget(engine::Node* node);
    virtual const engine::Vec2& getTargetPointOff() { return targetPointOff; }
    virtual void setTargetPointOff(const engine::Vec2& offset) { targetPointOff = offset; }
    // The parent's position (zero without a parent).
    const engine::Vec2& getPosition() const override;
    using engine::Node::setPosition;
    // Moves the parent.
    void setPosition(const engine::Vec2& position) override;
    // One step toward the aim point (the target's position plus the offset).
    void update(float dt) override;

    // Records the start, runs the own update every frame and restores the initial speed.
    void beginTrack();
    void stopTrack();
    // Where the next step will reach, computed with the last frame time (it adds that time's
    // acceleration to the speed once more and records the last position, as a step does).
    engine::Vec2 getTowardPosition();
    // The parent within the arrival radius of the target's own position (without the offset).
    bool touchTest();
    void setBezierConfig(const engine::BezierConfig& config, float duration) {
        bezierConfig = config;
        bezierDuration = duration;
    }

    float arrivalRadius = 10.0f;
    float initialSpeed = 700.0f;
    float currentSpeed = 700.0f;
    float acceleration = 0.0f;
    float rotationOffset = 0.0f;
    bool faceHeading = true;
    float lastFrameTime = 1.0f;
    engine::Vec2 startPosition;
    engine::Vec2 lastPosition;
    engine::BezierConfig bezierConfig;
    float bezierDuration = 0.0f;
    ArrivalCallback arrivalCallback;

  private:
    // The position after one step of dt from the parent's position, the speed updated.
    engine::Vec2 stepFrom(float dt);
    engine::Node* target = nullptr; // retained
    engine::Vec2 targetPointOff;
};
