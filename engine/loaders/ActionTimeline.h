// ActionTimeline: the animation a layout file carries, as an ordinary action run on the
// layout's root. Key frames per node (found by name or tag below the root) drive position,
// scale, rotation, opacity, visibility, colour and sprite frame; numeric properties are
// interpolated linearly between key frames (unless a key frame turns tweening off), while
// visibility and frames change in steps. The timeline plays from frame 0 looping unless told
// otherwise, can play a named range, and reports frame events and reaching the last frame.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "actions/Action.h"
#include "base/Geometry.h"
#include "scene/Node.h"

namespace engine {

struct TimelineKeyFrame {
    int frame = 0;
    bool tween = true;
    // position / scale: x,y; rotation / opacity: x; colour: x,y,z = r,g,b; visible: x != 0.
    float x = 0, y = 0, z = 0;
    std::string text; // sprite frame name
};

struct TimelineTrack {
    enum class Property { POSITION, SCALE, ROTATION, OPACITY, VISIBLE, COLOR, FRAME };
    std::string nodeName; // empty: address by tag
    int nodeTag = -1;
    Property property = Property::POSITION;
    std::vector<TimelineKeyFrame> frames; // sorted by frame
};

struct TimelineFrameEvent {
    int frame = 0;
    std::string name;
};

class ActionTimeline : public Action {
  public:
    using FrameEventCallback = std::function<void(const TimelineFrameEvent&)>;
    using LastFrameCallback = std::function<void()>;

    static ActionTimeline* create();
    bool init() { return true; }

    // ---- Content (filled by the layout loader) -------------------------------------------------
    void setFrameRate(float framesPerSecond) { _frameRate = framesPerSecond > 0 ? framesPerSecond : 60.0f; }
    float getFrameRate() const { return _frameRate; }
    void setDuration(int frames) { _duration = frames > 0 ? frames : 0; }
    int getDuration() const { return _duration; }
    void addTrack(const TimelineTrack& track);
    const std::vector<TimelineTrack>& getTracks() const { return _tracks; }
    void addFrameEvent(const TimelineFrameEvent& event);
    void addAnimationInfo(const std::string& name, int startFrame, int endFrame);
    bool hasAnimationInfo(const std::string& name) const { return _animations.count(name) != 0; }

    // ---- Playback --------------------------------------------------------------------------------
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    void gotoFrameAndPause(int frame);
    // Plays a named range; false when the name is unknown.
    bool play(const std::string& animationName, bool loop);
    void pause() { _playing = false; }
    void resume() { _playing = true; }
    bool isPlaying() const { return _playing; }
    int getCurrentFrame() const { return _currentFrame; }
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    void setTimeSpeed(float speed) { _timeSpeed = speed; }
    float getTimeSpeed() const { return _timeSpeed; }

    void setFrameEventCallFunc(const FrameEventCallback& callback) { _frameEventCallback = callback; }
    void clearFrameEventCallFunc() { _frameEventCallback = nullptr; }
    // Called each time the playhead reaches the end frame (every pass when looping).
    void setLastFrameCallFunc(const LastFrameCallback& callback) { _lastFrameCallback = callback; }
    void clearLastFrameCallFunc() { _lastFrameCallback = nullptr; }

    // ---- Action ----------------------------------------------------------------------------------
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Never done while looping; done after the end frame otherwise.
    bool isDone() const override;

  protected:
    ActionTimeline() = default;
    struct Bound {
        std::size_t track;
        RefPtr<Node> node; // kept alive while the timeline runs on it
    };
    void bindTracks();
    // Applies every track at a fractional frame position.
    void applyAt(double framePosition);
    void applyTrack(const TimelineTrack& track, Node* node, double framePosition);
    // Fires events with frames in (from, to].
    void fireEvents(int from, int to);

    float _frameRate = 60.0f;
    int _duration = 0;
    std::vector<TimelineTrack> _tracks;
    std::vector<TimelineFrameEvent> _events; // sorted by frame
    std::map<std::string, std::pair<int, int>> _animations;
    std::vector<Bound> _bound;

    bool _playing = true;
    bool _loop = true;
    bool _finished = false;
    bool _needsStartEvents = true;
    int _startFrame = 0;
    int _endFrame = -1; // -1: the last frame of the duration
    int _currentFrame = 0;
    int _lastEventFrame = -1;
    double _time = 0.0; // seconds since the start frame
    float _timeSpeed = 1.0f;
    FrameEventCallback _frameEventCallback;
    LastFrameCallback _lastFrameCallback;
};

} // namespace engine
