// Base classes of every action, plus Speed.
//
// An action is started on a target (startWithTarget), then stepped once per frame with the
// frame's dt (step), which turns time into progress and applies it (update). The manager asks
// isDone after each step and calls stop on completion. A stored action may be run again after
// it finished: each start resets it.
#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    Action() = default;
    ~Action() override = default;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called when the action completes (or its owner stops it); clears the target.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies progress t in [0, 1] (easings may pass values slightly outside).
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    // The node the action was started on; kept after stop().
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

  protected:
    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a duration in seconds (0 for instants).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

  protected:
    float _duration = 0.0f;
};

class ActionInterval;

// Steps an inner action with dt multiplied by a factor that may change while it runs.
class Speed : public Action {
  public:
    static Speed* create(ActionInterval* action, float speed);
    ~Speed() override;
    bool initWithAction(ActionInterval* action, float speed);

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner; }
    void setInnerAction(ActionInterval* action);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

  protected:
    float _speed = 1.0f;
    ActionInterval* _inner = nullptr;
};

} // namespace engine
