// Animations and the Animate action.
#include "render/Animation.h"

#include <cmath>

#include "base/Log.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    if (!frame) return nullptr;
    auto* f = new AnimationFrame();
    f->_frame = frame;
    f->_delayUnits = delayUnits;
    f->autorelease();
    return f;
}

Animation* Animation::create() { return createAndInit<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->_delayPerUnit = delayPerUnit;
    a->_loops = loops;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log(LogLevel::Warning, "animation", "skipping a null animation frame");
        return;
    }
    addFrame(AnimationFrame::create(frame, 1));
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return;
    addSpriteFrame(SpriteFrame::createWithTexture(tex, Rect(Vec2::ZERO, tex->getContentSize())));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::addFrame(AnimationFrame* frame) {
    if (frame) _frames.emplace_back(frame);
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const auto& f : _frames) total += f->getDelayUnits();
    return total;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log(LogLevel::Warning, "animation", "Animate of a null animation");
        return nullptr;
    }
    auto* a = new Animate();
    a->initWithAnimation(animation);
    a->autorelease();
    return a;
}

// Turns delay units into start fractions within a single loop, while the duration passed on covers
// all loops. Units 1, 1, 2 give 0, 0.25 and 0.5, because acc grows after the push. update indexes
// _splitTimes by frame, so the frame list must not grow afterwards. The animation must not be
// null.
bool Animate::initWithAnimation(Animation* animation) {
    _animation = animation;
    _splitTimes.clear();
    float total = animation->getTotalDelayUnits(), acc = 0;
    for (const auto& f : animation->getFrames()) {
        _splitTimes.push_back(total > 0 ? acc / total : 0);
        acc += f->getDelayUnits();
    }
    return ActionInterval::initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Found afresh at every start: a new target may sit where a freed one was.
    _spriteOf = target;
    _sprite = dynamic_cast<Sprite*>(target);
    _originalFrame.reset();
    // The flag is read only here; switching it on mid-run brings nothing back at stop.
    if (_sprite && _animation->getRestoreOriginalFrame()) _originalFrame = _sprite->getSpriteFrame();
    _nextFrame = 0;
    _executedLoops = 0;
    _currentFrame = -1;
}

void Animate::update(float t) {
    if (_spriteOf != _target) {
        _spriteOf = _target;
        _sprite = dynamic_cast<Sprite*>(_target);
    }
    Sprite* sprite = _sprite;
    const auto& frames = _animation->getFrames();
    if (!sprite || frames.empty()) return;
    // At t = 1 the folding below is skipped, as it would wrap to 0 and the first frame; left at 1,
    // t lets the remaining frames through and the last one stays.
    if (t < 1.0f) {
        // t spans all loops and is folded into the current one: with 2 loops, 0.6 becomes 1.2,
        // which is loop 1 at 0.2. A loop count of 0 counts as 1.
        unsigned int loops = std::max(1u, _animation->getLoops());
        t *= float(loops);
        unsigned int loop = static_cast<unsigned int>(t);
        if (loop > _executedLoops) {
            _nextFrame = 0;
            ++_executedLoops;
        }
        t = std::fmod(t, 1.0f);
    }
    // One long step may pass several frames; they are set in turn and the last one due stays.
    for (std::size_t i = _nextFrame; i < frames.size(); ++i) {
        if (_splitTimes[i] > t) break;
        sprite->setSpriteFrame(frames[i]->getSpriteFrame());
        _currentFrame = int(i);
        _nextFrame = i + 1;
    }
}

// The restore needs _target, so it comes before the base class's stop. Dropping the saved frame
// makes a second stop restore nothing.
void Animate::stop() {
    if (_originalFrame && _target)
        if (auto* s = dynamic_cast<Sprite*>(_target)) s->setSpriteFrame(_originalFrame.get());
    _originalFrame.reset();
    ActionInterval::stop();
}

}  // namespace engine
