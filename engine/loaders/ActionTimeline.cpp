// ActionTimeline: playhead, key-frame interpolation and frame / last-frame notifications.
#include "loaders/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "render/Sprite.h"

namespace engine {

namespace {
// Plays key-framed tracks onto a node tree. Tracks and events are kept sorted by frame,
// startWithTarget resolves each track to a node, and step advances the time, applies the pose and
// then fires the events that were passed. The playhead is derived as _startFrame + _time *
// _frameRate, so _time counts from the start of the current range. User callbacks run inside step
// and may stop or restart the timeline, which is why state is checked again after them.
Node* findByTag(Node* root, int tag) {
    if (!root) return nullptr;
    for (Node* child : root->getChildren()) {
        if (child->getTag() == tag) return child;
        if (Node* deeper = findByTag(child, tag)) return deeper;
    }
    return nullptr;
}

// Rounds to nearest and clamps, so 127.6 gives 128, -3 gives 0 and 300 gives 255 instead of
// wrapping.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
} // namespace

ActionTimeline* ActionTimeline::create() {
    auto* t = new ActionTimeline();
    t->autorelease();
    return t;
}

void ActionTimeline::addTrack(const TimelineTrack& track) {
    TimelineTrack sorted = track;
    // applyTrack scans forward and relies on this order. The stable sort keeps key frames with
    // equal numbers in the order given, and the scan then settles on the last of them.
    std::stable_sort(sorted.frames.begin(), sorted.frames.end(),
                     [](const TimelineKeyFrame& a, const TimelineKeyFrame& b) { return a.frame < b.frame; });
    _tracks.push_back(std::move(sorted));
}

void ActionTimeline::addFrameEvent(const TimelineFrameEvent& event) {
    // upper_bound places the event after others on the same frame, so they fire in the order they
    // were added.
    auto pos = std::upper_bound(
        _events.begin(), _events.end(), event,
        [](const TimelineFrameEvent& a, const TimelineFrameEvent& b) { return a.frame < b.frame; });
    _events.insert(pos, event);
}

void ActionTimeline::addAnimationInfo(const std::string& name, int startFrame, int endFrame) {
    _animations[name] = {startFrame, endFrame};
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
    gotoFrameAndPlay(startFrame, _duration, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    // The inner max calls keep each clamp's upper bound from falling below its lower one. With a
    // duration of 60, a request for 70 to 50 becomes 60 to 60.
    _startFrame = std::clamp(startFrame, 0, std::max(0, _duration));
    _endFrame = std::clamp(endFrame, _startFrame, std::max(_startFrame, _duration));
    _loop = loop;
    _playing = true;
    _finished = false;
    _time = 0.0;
    _currentFrame = _startFrame;
    // fireEvents excludes its lower bound, so starting one frame earlier lets events on the start
    // frame fire.
    _lastEventFrame = _startFrame - 1;
    if (_target) applyAt(_startFrame);
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    _currentFrame = std::clamp(frame, 0, std::max(0, _duration));
    _playing = false;
    _time = (_currentFrame - _startFrame) / _frameRate;
    // Events up to and including the paused frame count as already passed.
    _lastEventFrame = _currentFrame;
    if (_target) applyAt(_currentFrame);
}

bool ActionTimeline::play(const std::string& animationName, bool loop) {
    auto it = _animations.find(animationName);
    if (it == _animations.end()) return false;
    gotoFrameAndPlay(it->second.first, it->second.second, loop);
    return true;
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // gotoFrameAndPlay stores an end frame of at least 0, so a negative one means no range was
    // chosen; the whole timeline then loops.
    if (_endFrame < 0) gotoFrameAndPlay(0, _duration, true);
    // Binding must come before applyAt, which writes only to bound nodes.
    bindTracks();
    applyAt(_startFrame + _time * _frameRate);
}

void ActionTimeline::bindTracks() {
    _bound.clear();
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        const TimelineTrack& track = _tracks[i];
        Node* node = nullptr;
        // A node name takes precedence over a tag. Either way the target itself is tested first,
        // since findByTag looks only at descendants.
        if (!track.nodeName.empty()) {
            node = _target->getName() == track.nodeName ? _target
                                                        : _target->findChildByNameRecursive(track.nodeName);
        } else {
            node = _target->getTag() == track.nodeTag ? _target : findByTag(_target, track.nodeTag);
        }
        // A track without a matching node is skipped. The index, unlike a pointer, stays valid
        // when addTrack makes _tracks reallocate.
        if (node) _bound.push_back(Bound{i, node});
    }
}

bool ActionTimeline::isDone() const {
    return _finished;
}

void ActionTimeline::step(float dt) {
    if (!_playing || !_target || _finished) return;
    // A callback may drop the last outside reference to this timeline while step is still using
    // it.
    RefPtr<ActionTimeline> keep(this);
    _time += static_cast<double>(dt) * _timeSpeed;
    // Each round plays at most one pass, so a long dt still fires the events of each pass it
    // covers. For a looping range 0 to 10 at 10 frames per second, 2.5 seconds gives positions 25,
    // 15 and 5: two full passes, then a stop at frame 5. The round limit bounds the work of one
    // step.
    for (int rounds = 0; rounds < 10000; ++rounds) {
        const double pos = _startFrame + _time * _frameRate;
        if (pos < _endFrame) {
            applyAt(pos);
            // The small offset makes a position that falls just short of a whole frame through
            // rounding count as that frame.
            const int frame = static_cast<int>(std::floor(pos + 1e-9));
            fireEvents(_lastEventFrame, frame);
            // The max stops a playhead moving backwards from lowering this mark and firing the
            // same events again.
            _lastEventFrame = std::max(_lastEventFrame, frame);
            _currentFrame = frame;
            return;
        }
        applyAt(_endFrame);
        fireEvents(_lastEventFrame, _endFrame);
        _currentFrame = _endFrame;
        if (_lastFrameCallback) {
            // The copy keeps the function alive if the callback replaces or clears
            // _lastFrameCallback.
            LastFrameCallback cb = _lastFrameCallback;
            cb();
            // The callback may have stopped the timeline or replayed it.
            if (!_target || !_playing || _currentFrame != _endFrame) return;
        }
        if (!_loop) {
            _playing = false;
            _finished = true;
            return;
        }
        const double pass = (_endFrame - _startFrame) / static_cast<double>(_frameRate);
        _lastEventFrame = _startFrame - 1;
        // A range of zero length would never use up any time, so it is limited to one pass per
        // step.
        if (pass <= 0) {
            _time = 0;
            return;
        }
        // The time left over carries into the next pass, so looping does not drift.
        _time -= pass;
    }
    _time = 0;
}

void ActionTimeline::fireEvents(int from, int to) {
    if (!_frameEventCallback || to <= from) return;
    // Iterates over a copy because a callback may add events. The range excludes from and includes
    // to: from 4 to 7 fires frames 5, 6 and 7, so consecutive steps neither repeat nor miss one.
    for (const TimelineFrameEvent& e : std::vector<TimelineFrameEvent>(_events)) {
        if (e.frame > from && e.frame <= to) {
            FrameEventCallback cb = _frameEventCallback;
            cb(e);
            if (!_target) return;
        }
    }
}

void ActionTimeline::applyAt(double framePosition) {
    for (const Bound& b : _bound)
        applyTrack(_tracks[b.track], b.node.get(), framePosition);
}

void ActionTimeline::applyTrack(const TimelineTrack& track, Node* node, double pos) {
    if (track.frames.empty() || !node) return;
    // k0: the last key frame at or before pos (the first one before any key frame).
    std::size_t i0 = 0;
    while (i0 + 1 < track.frames.size() && track.frames[i0 + 1].frame <= pos)
        ++i0;
    const TimelineKeyFrame& k0 = track.frames[i0];
    // k1 stays null before the first key frame, exactly on a key frame and after the last one;
    // k0's value is then used as it is.
    const TimelineKeyFrame* k1 =
        i0 + 1 < track.frames.size() && pos > k0.frame ? &track.frames[i0 + 1] : nullptr;
    float t = 0;
    // With key frames at 10 (x 0) and 20 (x 100), position 15 gives t 0.5 and x 50. Without tween,
    // t stays 0 and k0's value holds until the next key frame.
    if (k1 && k0.tween && k1->frame > k0.frame)
        t = static_cast<float>((pos - k0.frame) / (k1->frame - k0.frame));
    if (!k1 || !k0.tween) t = 0;
    auto lerp = [&](float a, float b) { return k1 ? a + (b - a) * t : a; };
    using P = TimelineTrack::Property;
    switch (track.property) {
    case P::POSITION:
        node->setPosition(Vec2(lerp(k0.x, k1 ? k1->x : 0), lerp(k0.y, k1 ? k1->y : 0)));
        break;
    case P::SCALE:
        node->setScaleX(lerp(k0.x, k1 ? k1->x : 0));
        node->setScaleY(lerp(k0.y, k1 ? k1->y : 0));
        break;
    case P::ROTATION:
        node->setRotation(lerp(k0.x, k1 ? k1->x : 0));
        break;
    case P::OPACITY:
        node->setOpacity(toByte(lerp(k0.x, k1 ? k1->x : 0)));
        break;
    case P::VISIBLE:
        // Visibility and sprite frames cannot be blended, so they switch when the key frame is
        // reached.
        node->setVisible(k0.x != 0);
        break;
    case P::COLOR:
        node->setColor(Color3B(toByte(lerp(k0.x, k1 ? k1->x : 0)), toByte(lerp(k0.y, k1 ? k1->y : 0)),
                               toByte(lerp(k0.z, k1 ? k1->z : 0))));
        break;
    case P::FRAME:
        // Comparing names first avoids setting the same sprite frame again on each step; nodes
        // that are not sprites are left alone.
        if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && sprite->getSpriteFrameName() != k0.text)
            sprite->setSpriteFrame(k0.text);
        break;
    }
}

} // namespace engine
