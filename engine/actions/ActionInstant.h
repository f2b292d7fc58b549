// Instant actions: they act once, on their first step, and are done at once.
#pragma once

#include <functional>

#include "actions/Action.h"
#include "base/Geometry.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    // Runs update(1) and marks the action done.
    void step(float dt) override;

  protected:
    bool _done = false;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;
};

// Sets the target's position (through its virtual setter).
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    bool initWithPosition(const Vec2& position);
    void update(float t) override;

  protected:
    Vec2 _position;
};

// Removes the target from its parent through the node's virtual removeFromParentAndCleanup.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;

  protected:
    bool _cleanup = true;
};

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(const std::function<void()>& func);
    bool initWithFunction(const std::function<void()>& func);
    void update(float t) override;

  protected:
    std::function<void()> _function;
};

// Calls back with the target node.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    bool initWithFunction(const std::function<void(Node*)>& func);
    void update(float t) override;

  protected:
    std::function<void(Node*)> _function;
};

} // namespace engine
