// Interval actions: timing, composites (Sequence, Spawn, Repeat, RepeatForever) and the
// move, jump, Bezier, scale, rotate, fade and blink actions.
#include "actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionSupport.h"
#include "scene/Node.h"

namespace engine {

using actions_detail::finishCreate;

namespace {

// Slack for elapsed-time comparisons: float frame times summed in double may land a hair
// below a duration they should reach.
constexpr double kTimeEpsilon = 1e-6;

} // namespace

// ---- ActionInterval ---------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    // Negative and NaN durations become 0, so later divisions and comparisons see a usable number.
    // A duration of 0 means the action completes on its first step.
    _duration = (std::isnan(duration) || duration < 0.0f) ? 0.0f : duration;
    _elapsed = 0.0;
    _firstTick = true;
    return true;
}

bool ActionInterval::isDone() const {
    // Requires at least one step, so even an action of length 0 gets its update before it counts
    // as done.
    return !_firstTick && (_duration <= 0.0f || _elapsed >= static_cast<double>(_duration) - kTimeEpsilon);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _firstTick = true;
}

// Turns frame time into progress. The first step after a start ignores dt and counts as time 0, so
// a long frame before the start does not skip the beginning. With duration 1 and steps of 0.25, t
// runs 0, 0.25, 0.5, 0.75, 1.
void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0;
    } else {
        _elapsed += dt;
    }
    float t;
    if (_duration <= 0.0f || _elapsed >= static_cast<double>(_duration) - kTimeEpsilon) {
        // Exactly 1, however far the time ran over; composites rely on this to finish all their
        // children.
        t = 1.0f;
    } else {
        // The lower bound matters when a negative dt has taken the elapsed time below 0.
        t = static_cast<float>(std::max(0.0, _elapsed / _duration));
    }
    update(t);
}

// ---- Sequence ---------------------------------------------------------------------------

namespace {

// Collects the non-null actions; a null is the terminator when it is the last argument of a
// terminated list, otherwise a failed factory, which is logged and skipped.
std::vector<FiniteTimeAction*> collect(const std::vector<FiniteTimeAction*>& actions, bool terminated,
                                       const char* what) {
    std::vector<FiniteTimeAction*> out;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]) {
            out.push_back(actions[i]);
        } else if (!(terminated && i + 1 == actions.size())) {
            actions_detail::warn(std::string(what) + ": null action skipped");
        }
    }
    return out;
}

// Takes one reference per entry, so an action listed twice is retained twice and must be released
// twice.
void retainAll(const std::vector<FiniteTimeAction*>& actions) {
    for (auto* a : actions)
        a->retain();
}

// Gives up one reference per entry and empties the list, so a second call does nothing.
void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (auto* a : actions)
        a->release();
    actions.clear();
}

} // namespace

// Pass terminated as true when the list ends in a null marker; that null is then dropped without a
// warning.
Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions, bool terminated) {
    auto* obj = new Sequence();
    return finishCreate(obj, obj->initWithActions(collect(actions, terminated, "Sequence")));
}

Sequence::~Sequence() {
    for (const Step& s : _steps)
        s.action->release();
}

// The returned pointers carry no extra reference; they stay valid only while the sequence or
// someone else holds the actions.
std::vector<FiniteTimeAction*> Sequence::getActions() const {
    std::vector<FiniteTimeAction*> out;
    out.reserve(_steps.size());
    for (const Step& s : _steps)
        out.push_back(s.action);
    return out;
}

// Builds the timeline from the children's durations and takes a reference to each. An empty list
// fails and leaves the existing steps untouched.
bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    for (auto* a : actions) {
        if (a) list.push_back(a);
    }
    if (list.empty()) {
        actions_detail::warn("Sequence: no actions");
        return false;
    }
    // The new list is retained before the old steps are released, so an action present in both
    // survives the swap.
    retainAll(list);
    for (const Step& s : _steps)
        s.action->release();
    _steps.clear();
    double end = 0.0;
    for (auto* a : list) {
        // Each step stores its end as a running total: durations 1, 0 and 2 give ends 1, 1 and 3.
        // Durations are read here only, so changing a child's duration later does not move the
        // timeline.
        end += a->getDuration();
        _steps.push_back({a, end});
    }
    ActionInterval::initWithDuration(static_cast<float>(end));
    _next = 0;
    _nextStarted = false;
    return true;
}

// Rewinds to the first child without starting it; update starts each child when its turn comes, so
// it sees the state the earlier ones left.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _next = 0;
    _nextStarted = false;
    // Lets an update still on the call stack notice that a child restarted this sequence.
    ++_runId;
}

void Sequence::stop() {
    // Only the child in progress needs stopping: finished ones were stopped in update and later
    // ones have not started.
    if (_next < _steps.size() && _nextStarted) _steps[_next].action->stop();
    _nextStarted = false;
    ActionInterval::stop();
}

// Finishes every child whose end has been passed, then gives the current one its local progress.
// With durations 1 and 3, t = 0.5 means now = 2: the first child gets update(1) and stop, the
// second starts and gets (2 - 1) / 3. One long frame can thus run through several children, none
// of which is skipped.
void Sequence::update(float t) {
    // At t = 1 the children are completed without comparing times, so rounding between the float
    // duration and the double ends cannot leave the last one unfinished.
    const bool finishAll = t >= 1.0f;
    const double now = static_cast<double>(t) * _duration;
    const unsigned int run = _runId;
    // The target may be removed or cleaned up by a child; later children still run with it.
    Node* target = _target ? _target : _originalTarget;
    while (_next < _steps.size()) {
        FiniteTimeAction* child = _steps[_next].action;
        if (!_nextStarted) {
            // Set before the call, so that a stop made from inside the child's start also reaches
            // the child.
            _nextStarted = true;
            child->startWithTarget(target);
            // After a restart _next and _nextStarted belong to the new run, so this older call
            // must leave without changing them. The same test follows the child's update and stop.
            if (run != _runId) return; // restarted from inside the child
        }
        const double start = _next == 0 ? 0.0 : _steps[_next - 1].end;
        const double end = _steps[_next].end;
        // A child of length 0 has start equal to end, so once the child before it has passed that
        // time it completes here and does not reach the division below.
        if (finishAll || now >= end) {
            child->update(1.0f);
            if (run != _runId) return;
            child->stop();
            if (run != _runId) return;
            ++_next;
            _nextStarted = false;
            continue;
        }
        child->update(static_cast<float>((now - start) / (end - start)));
        return;
    }
}

// ---- Spawn ------------------------------------------------------------------------------

Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions, bool terminated) {
    auto* obj = new Spawn();
    return finishCreate(obj, obj->initWithActions(collect(actions, terminated, "Spawn")));
}

Spawn::~Spawn() {
    releaseAll(_actions);
}

// Takes references to the children and uses the longest duration as its own. With an empty list it
// fails and keeps the children it had.
bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    for (auto* a : actions) {
        if (a) list.push_back(a);
    }
    if (list.empty()) {
        actions_detail::warn("Spawn: no actions");
        return false;
    }
    // Retained before the old children are released, since both lists may share actions. The move
    // below then hands these references to _actions.
    retainAll(list);
    releaseAll(_actions);
    _actions = std::move(list);
    float longest = 0.0f;
    for (auto* a : _actions)
        longest = std::max(longest, a->getDuration());
    ActionInterval::initWithDuration(longest);
    // One flag per child, kept the same length as _actions, because stop and update index both
    // together.
    _completed.assign(_actions.size(), false);
    return true;
}

// Starts all children at once, so each takes its starting values from the same moment, unlike in
// Sequence.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed.assign(_actions.size(), false);
    for (auto* a : _actions)
        a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        // Children that finished early were already stopped in update; the flag prevents a second
        // stop.
        if (!_completed[i]) {
            _completed[i] = true;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

// Gives each child progress over its own duration. With durations 1 and 3, t = 0.5 means now =
// 1.5: the first child is completed and stopped, the second gets 0.5. Completed children are
// skipped from then on.
void Spawn::update(float t) {
    const bool finishAll = t >= 1.0f;
    const double now = static_cast<double>(t) * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_completed[i]) continue;
        FiniteTimeAction* child = _actions[i];
        const double d = child->getDuration();
        if (finishAll || now >= d) {
            // Marked before the child runs, so a callback that stops this spawn does not stop the
            // same child a second time.
            _completed[i] = true;
            child->update(1.0f);
            child->stop();
        } else {
            child->update(static_cast<float>(now / d));
        }
    }
}

// ---- Repeat -----------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* obj = new Repeat();
    return finishCreate(obj, obj->initWithAction(action, times));
}

Repeat::~Repeat() {
    ENGINE_SAFE_RELEASE(_inner);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    // The new inner action has to be accepted before its duration is read below.
    if (!actions_detail::adoptInner(_inner, action, "Repeat")) return false;
    _times = times;
    // Multiplied in double and narrowed once, which limits rounding for large counts. With times 0
    // the duration is 0 and update runs no round.
    ActionInterval::initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerStarted = false;
    // Serves the same purpose as in Sequence: an update in progress sees that the inner action
    // restarted this repeat.
    ++_runId;
}

void Repeat::stop() {
    // Between rounds _innerStarted is false, so a round already stopped by update is not stopped
    // again.
    if (_innerStarted && _completed < _times) _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

// Plays the rounds one after another, restarting the inner action for each. With an inner duration
// of 0.5 and 3 rounds, t = 0.5 means now = 0.75: round one completes at 0.5 and round two gets
// (0.75 - 0.5) / 0.5 = 0.5. At t = 1 all remaining rounds are completed in this call.
void Repeat::update(float t) {
    const bool finishAll = t >= 1.0f;
    const double each = _inner->getDuration();
    const double now = static_cast<double>(t) * each * _times;
    const unsigned int run = _runId;
    Node* target = _target ? _target : _originalTarget;
    while (_completed < _times) {
        if (!_innerStarted) {
            _innerStarted = true;
            _inner->startWithTarget(target);
            if (run != _runId) return;
        }
        // An inner action of length 0 has all its round ends at 0, so its rounds complete here,
        // one per pass of the loop.
        if (finishAll || now >= each * (_completed + 1)) {
            _inner->update(1.0f);
            if (run != _runId) return;
            _inner->stop();
            if (run != _runId) return;
            ++_completed;
            _innerStarted = false;
            continue;
        }
        _inner->update(static_cast<float>((now - each * _completed) / each));
        return;
    }
}

// ---- IntervalWrapper ---------------------------------------------------------------------

IntervalWrapper::~IntervalWrapper() {
    ENGINE_SAFE_RELEASE(_inner);
}

// Copies the inner action's duration once; a later change to the inner action does not reach the
// wrapper. The other methods use _inner unchecked, so they may only run after this has returned
// true.
bool IntervalWrapper::initWithInner(ActionInterval* action, const char* who) {
    if (!actions_detail::adoptInner(_inner, action, who)) return false;
    ActionInterval::initWithDuration(action->getDuration());
    return true;
}

void IntervalWrapper::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void IntervalWrapper::stop() {
    // Stopped first, while the wrapper still has its own target.
    _inner->stop();
    ActionInterval::stop();
}

// ---- RepeatForever ----------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* obj = new RepeatForever();
    return finishCreate(obj, obj->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    return initWithInner(action, "RepeatForever");
}

// Steps the inner action directly instead of measuring its own progress, and begins a new round
// whenever the inner one is done.
void RepeatForever::step(float dt) {
    Node* target = _target;
    _inner->step(dt);
    if (_inner->isDone() && target) {
        const double each = _inner->getDuration();
        if (each <= 0.0) {
            // A round that takes no time runs once per frame, from the next step on.
            _inner->startWithTarget(target);
            return;
        }
        // Start the next round at once and hand it the time that ran past the end.
        double surplus = static_cast<double>(_inner->getElapsed()) - each;
        // Time for whole rounds is dropped, not replayed: with rounds of 1 second and 2.5 seconds
        // left over, the new round begins at 0.5.
        if (surplus > each) surplus = std::fmod(surplus, each);
        // The inner action may report done a hair before its duration, which would make the
        // surplus slightly negative.
        if (surplus < 0.0) surplus = 0.0;
        _inner->startWithTarget(target);
        // The first step after a start ignores its dt, so this empty one uses it up; otherwise the
        // surplus passed next would be lost and the loop would drift.
        _inner->step(0.0f);
        _inner->step(static_cast<float>(surplus));
    }
}

// ---- DelayTime --------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* obj = new DelayTime();
    return finishCreate(obj, obj->initWithDuration(duration));
}

// Has no effect on the target; only the elapsed time matters, for instance as a gap in a Sequence.
void DelayTime::update(float) {}

// ---- MoveBy / MoveTo --------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* obj = new MoveBy();
    return finishCreate(obj, obj->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both are set to the current position, so the first update finds no outside movement.
    if (target) _startPosition = _previousPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Take in whatever moved the node since our last update, then add our own path.
    const Vec2 current = _target->getPosition();
    // If the node was at 50 after our last update and is now at 60, the start shifts by 10 and the
    // path goes on from there. This lets several move actions on one node add up instead of
    // overwriting each other.
    _startPosition += current - _previousPosition;
    const Vec2 next = _startPosition + _delta * t;
    _target->setPosition(next);
    // Must hold what was just written, or the next update would take our own movement for an
    // outside one.
    _previousPosition = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* obj = new MoveTo();
    return finishCreate(obj, obj->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The offset is worked out at each start, so a rerun from another place still aims at the same
    // position. Movement from outside during the run shifts the end point too.
    if (target) _delta = _endPosition - target->getPosition();
}

// ---- JumpBy -----------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* obj = new JumpBy();
    return finishCreate(obj, obj->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _startPosition = _previousPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // The fraction within the current jump. With 2 jumps, t = 0.25 gives 0.5, the top of the first
    // one.
    const float phase = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    // The parabola 4p(1 - p) is 0 at both ends of a jump and 1 in the middle, so _height is the
    // peak above the straight path. At t = 1 the phase wraps to 0 and only the full delta remains.
    const float y = _height * 4.0f * phase * (1.0f - phase) + _delta.y * t;
    const float x = _delta.x * t;
    const Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    const Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPosition = next;
}

// ---- BezierBy / BezierTo ----------------------------------------------------------------

namespace {

// Cubic Bezier for one coordinate: a is reached at t = 0 and d at t = 1, while b and c only pull
// the curve towards them.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

} // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* obj = new BezierBy();
    return finishCreate(obj, obj->initWithDuration(duration, config));
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    _config = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _startPosition = _previousPosition = target->getPosition();
}

void BezierBy::update(float t) {
    if (!_target) return;
    // The curve starts at 0 because the control points and the end are offsets from the start
    // position.
    const float x =
        bezierAt(0.0f, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, t);
    const float y =
        bezierAt(0.0f, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, t);
    const Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    const Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPosition = next;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* obj = new BezierTo();
    return finishCreate(obj, obj->initWithDuration(duration, config));
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    // The absolute points are kept apart from _config, which each start overwrites, so the action
    // can be run again from another position.
    _toConfig = config;
    return true;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    if (!target) return;
    // Turns absolute points into offsets. The base start must have run first, since it sets
    // _startPosition.
    _config.controlPoint_1 = _toConfig.controlPoint_1 - _startPosition;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

// ---- ScaleTo / ScaleBy ------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* obj = new ScaleTo();
    return finishCreate(obj, obj->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    // Computed afresh at each start, so the action ends at the requested scale wherever the node
    // began.
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // The two axes are set separately, so each follows its own range.
    _target->setScaleX(_startScaleX + _deltaX * t);
    _target->setScaleY(_startScaleY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* obj = new ScaleBy();
    return finishCreate(obj, obj->initWithDuration(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
    // Records the start scales; the deltas it computes treat the factors as absolute scales, so
    // they are replaced below.
    ScaleTo::startWithTarget(target);
    if (!target) return;
    // The stored end scale holds the factors here.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    // Start scale 2 with factor 3 gives a delta of 4, ending at 6.
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
}

// ---- RotateTo / RotateBy ----------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* obj = new RotateTo();
    return finishCreate(obj, obj->initWithDuration(duration, degrees));
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    _endAngle = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Work from the start angle reduced into (-360, 360) and turn by the shorter way.
    _startAngle = std::fmod(target->getRotation(), 360.0f);
    // From 350 to 10 the raw difference is -340; adding 360 below gives 20, so the node turns
    // forward through 360 and ends at 370, the same direction as 10. A difference of exactly 180
    // either way keeps its sign.
    float diff = std::fmod(_endAngle - _startAngle, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    _diffAngle = diff;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_startAngle + _diffAngle * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* obj = new RotateBy();
    return finishCreate(obj, obj->initWithDuration(duration, deltaDegrees));
}

bool RotateBy::initWithDuration(float duration, float deltaDegrees) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = deltaDegrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike in RotateTo the angle is not reduced, so a delta of 720 makes two full turns.
    if (target) _startAngle = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_startAngle + _deltaAngle * t);
}

// ---- FadeTo / FadeIn / FadeOut ----------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* obj = new FadeTo();
    return finishCreate(obj, obj->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Fades begin at the node's present opacity, so FadeIn on a half-visible node does not first
    // jump to 0.
    if (target) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // Easings can overshoot; keep the value inside the byte range.
    const float value =
        static_cast<float>(_fromOpacity) + (static_cast<float>(_toOpacity) - _fromOpacity) * t;
    // The cast drops the fraction: going from 0 to 255, t = 0.5 gives 127. Without the clamp, a
    // value outside the byte range would make the conversion undefined.
    _target->setOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
}

FadeIn* FadeIn::create(float duration) {
    auto* obj = new FadeIn();
    return finishCreate(obj, obj->initWithDuration(duration, 255));
}

FadeOut* FadeOut::create(float duration) {
    auto* obj = new FadeOut();
    return finishCreate(obj, obj->initWithDuration(duration, 0));
}

// ---- Blink ------------------------------------------------------------------------------

Blink* Blink::create(float duration, int blinks) {
    auto* obj = new Blink();
    return finishCreate(obj, obj->initWithDuration(duration, blinks));
}

bool Blink::initWithDuration(float duration, int blinks) {
    ActionInterval::initWithDuration(duration);
    _times = blinks;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Remembered so that stop can put it back, whatever phase the blinking was in.
    if (target) _originalVisible = target->isVisible();
}

void Blink::stop() {
    // Has to come before the base stop, which clears _target.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    // Rejecting counts of 0 or less also protects the division below. At t = 1 the visibility is
    // left alone, as stop restores it.
    if (!_target || _times <= 0 || t >= 1.0f) return;
    // Each blink is one slice of the duration: hidden in its first half, shown in its second.
    const float slice = 1.0f / static_cast<float>(_times);
    const float m = std::fmod(t, slice);
    // With 2 blinks a slice is 0.5: t = 0.1 hides the node, t = 0.3 shows it and t = 0.6 hides it
    // again.
    _target->setVisible(m > slice / 2.0f);
}

} // namespace engine
