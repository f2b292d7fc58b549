// Interval actions (they run over a duration) and the composites built from them.
//
// Timing: the first step after a start applies progress 0 and consumes no time; later steps
// add their dt to the elapsed time (kept in double) and apply t = elapsed / duration clamped
// to [0, 1]. A duration of 0 completes on its first step. Composites (Sequence, Spawn,
// Repeat) drive their children through update(t), so they work the same when wrapped in an
// easing or a Speed.
#pragma once

#include <cstdint>
#include <vector>

#include "actions/Action.h"
#include "base/Geometry.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
  public:
    // A negative or NaN duration counts as 0.
    bool initWithDuration(float duration);

    float getElapsed() const { return static_cast<float>(_elapsed); }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

  protected:
    double _elapsed = 0.0;
    bool _firstTick = true;
};

// Runs its children one after the other. One step that crosses several boundaries completes
// each crossed child (update(1), stop) and starts the next, in order, within that step; all
// instants at one time point run in the same step.
class Sequence : public ActionInterval {
  public:
    // Takes actions up to a trailing null (the terminator); a null before the last argument
    // (a factory that failed) is skipped with a log.
    template <class... Args> static Sequence* create(Args... actions) {
        std::vector<FiniteTimeAction*> list{static_cast<FiniteTimeAction*>(actions)...};
        return createWithList(list, true);
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions) {
        return createWithList(actions, false);
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
        return createWithList({one, two}, false);
    }
    ~Sequence() override;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::vector<FiniteTimeAction*> getActions() const;

  protected:
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions, bool terminated);

    // The children (retained) with their end times from the sequence's start, side by side: a
    // frame reads the running child's entry only.
    struct Step {
        FiniteTimeAction* action;
        double end;
    };
    std::vector<Step> _steps;
    std::size_t _next = 0;     // first child not completed yet
    bool _nextStarted = false;
    unsigned int _runId = 0; // bumped by each start, so an update notices a restart
};

// Runs its children in parallel; its duration is the longest child's.
class Spawn : public ActionInterval {
  public:
    template <class... Args> static Spawn* create(Args... actions) {
        std::vector<FiniteTimeAction*> list{static_cast<FiniteTimeAction*>(actions)...};
        return createWithList(list, true);
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions) {
        return createWithList(actions, false);
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
        return createWithList({one, two}, false);
    }
    ~Spawn() override;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    static Spawn* createWithList(const std::vector<FiniteTimeAction*>& actions, bool terminated);

    std::vector<FiniteTimeAction*> _actions;
    std::vector<bool> _completed;
};

// Runs its inner action `times` times in a row (instant inner actions too).
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

  protected:
    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 1;
    unsigned int _completed = 0;
    bool _innerStarted = false;
    unsigned int _runId = 0;
};

// Holds one interval action (retained), takes on its duration and starts and stops it along
// with itself. The common base of the easings and RepeatForever.
class IntervalWrapper : public ActionInterval {
  public:
    ~IntervalWrapper() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return _inner; }

  protected:
    // Takes `action` as the inner action; false (warning with `who`) when it is null.
    bool initWithInner(ActionInterval* action, const char* who);

    ActionInterval* _inner = nullptr;
};

// Restarts its inner action each time it completes, carrying the surplus time over. Never done.
class RepeatForever : public IntervalWrapper {
  public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);

    bool isDone() const override { return false; }
    void step(float dt) override;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float t) override;
};

// Moves by a delta. Moves are additive: each update adds the change of its own path since the
// previous update to the node's current position, so moves and direct changes combine.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    using ActionInterval::initWithDuration;
    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Moves to a point; the delta is computed from the position at start.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

  protected:
    using ActionInterval::initWithDuration;
    Vec2 _endPosition;
};

// Jumps by a delta with `jumps` parabolic hops of the given height (additive like MoveBy).
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    using ActionInterval::initWithDuration;
    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 1;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Cubic Bezier path relative to the start position (additive like MoveBy).
class BezierBy : public ActionInterval {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    using ActionInterval::initWithDuration;
    BezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Cubic Bezier path with absolute points, turned into a relative one at start.
class BezierTo : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;

  protected:
    using ActionInterval::initWithDuration;
    BezierConfig _toConfig;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    using ActionInterval::initWithDuration;
    float _endScaleX = 1.0f, _endScaleY = 1.0f;
    float _startScaleX = 1.0f, _startScaleY = 1.0f;
    float _deltaX = 0.0f, _deltaY = 0.0f;
};

// Multiplies the scale at start by the given factors.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
};

// Turns to an angle the shorter way (the difference is normalised to [-180, 180]).
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    using ActionInterval::initWithDuration;
    float _endAngle = 0.0f;
    float _startAngle = 0.0f;
    float _diffAngle = 0.0f;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool initWithDuration(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    using ActionInterval::initWithDuration;
    float _deltaAngle = 0.0f;
    float _startAngle = 0.0f;
};

// Fades from the opacity found at start to a target opacity (through the virtual setter).
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    using ActionInterval::initWithDuration;
    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
};

// Toggles visibility `blinks` times; restores the visibility it found when it is stopped.
class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, int blinks);
    bool initWithDuration(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    using ActionInterval::initWithDuration;
    int _times = 1;
    bool _originalVisible = true;
};

} // namespace engine
