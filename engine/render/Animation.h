// Frame animations: Animation is a list of sprite frames with delay units, a delay per unit,
// a loop count and a restore-original-frame flag; Animate plays one on a sprite. Frame change
// times are fractions of the action's duration, so setting another duration later rescales
// every frame time proportionally.
#pragma once

#include <string>
#include <vector>

#include "actions/ActionInterval.h"
#include "base/Ref.h"
#include "render/SpriteFrame.h"

namespace engine {

class Sprite;

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    void setSpriteFrame(SpriteFrame* frame) { _frame = frame; }
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float units) { _delayUnits = units; }

private:
    RefPtr<SpriteFrame> _frame;
    float _delayUnits = 1;
};

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned int loops = 1);
    bool init() { return true; }

    // Null frames are skipped with a log.
    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    void addFrame(AnimationFrame* frame);

    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    float getTotalDelayUnits() const;
    // units x delay per unit x loops
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit * float(_loops); }
    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return _frames; }

private:
    std::vector<RefPtr<AnimationFrame>> _frames;
    float _delayPerUnit = 0;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);
    Animation* getAnimation() const { return _animation.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // With restore-original-frame on, the frame shown at start comes back.
    void stop() override;
    // Index of the frame last shown in the current loop (-1 before the first).
    int getCurrentFrameIndex() const { return _currentFrame; }

private:
    RefPtr<Animation> _animation;
    std::vector<float> _splitTimes;  // start of each frame as a fraction of one loop
    RefPtr<SpriteFrame> _originalFrame;
    std::size_t _nextFrame = 0;
    unsigned int _executedLoops = 0;
    int _currentFrame = -1;
    // The target as a sprite, found at each start and again only if the target changes (a frame
    // that shows no new picture does not read the sprite at all).
    Node* _spriteOf = nullptr;
    Sprite* _sprite = nullptr;
};

}  // namespace engine
