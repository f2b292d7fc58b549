// PigeonSprite: wing pictures, flapping and the per-frame step.
#include "screens/campaign/PigeonSprite.h"

#include "base/Array.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"

// Builds a pigeon from three child pictures, one visible at a time, and flies it across the
// screen. The start is given in design pixels and scaled to the screen. Each run call flaps when
// due and takes one step; past the far edge the pigeon only marks itself kGone and leaves its
// removal to the owner.
PigeonSprite* PigeonSprite::create(float x, float y, float speed, int firstFrame, float wingKind,
                                   bool direction) {
    auto* pigeon = new PigeonSprite();
    return engine::finishCreate(pigeon, pigeon->init(x, y, speed, firstFrame, wingKind, direction));
}

PigeonSprite::~PigeonSprite() {
    ENGINE_SAFE_RELEASE_NULL(_frames);
}

float PigeonSprite::flapInterval(int wingKind) {
    switch (wingKind) {
    case 1:
        return 0.1f;
    case 2:
        return 0.09f;
    default:
        return 0.11f;
    }
}

bool PigeonSprite::init(float x, float y, float speed, int firstFrame, float wingKind, bool direction) {
    if (!Sprite::init()) return false;
    _direction = direction;
    _speed = speed;
    _currentFrame = firstFrame >= 0 && firstFrame < 3 ? firstFrame : 0;
    _wingKind = static_cast<int>(wingKind);
    _frames = engine::Array::createWithCapacity(3);
    _frames->retain();
    for (int i = 0; i < 3; ++i) {
        const std::string name = CommonUtiles::formatString("pigeon%d.png", i);
        engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(name);
        if (!frame) frame = engine::Sprite::createPlaceholder(name, engine::Size(32, 24));
        frame->setFlippedX(!direction);
        frame->setVisible(i == _currentFrame);
        addChild(frame);
        _frames->addObject(frame);
    }
    // Leftward flight mirrors the start: x = -100 becomes 1060, beyond the right edge of the 960
    // wide design.
    _x = (direction ? x : 960 - x) * Config::ratio_X();
    _y = y * (Config::ScreenSize().height / 640.0f);
    setPosition(_x, _y);
    return true;
}

void PigeonSprite::run(float dt) {
    _frameTimer += dt;
    // The due time advances from the last due time, not from the current time, so lateness does
    // not add up. A long frame still changes one picture, and later calls catch up.
    if (_frameTimer > _nextFrameTime) {
        _nextFrameTime += flapInterval(_wingKind);
        _currentFrame = (_currentFrame + 1) % 3;
        for (int i = 0; i < 3; ++i)
            static_cast<engine::Node*>(_frames->getObjectAtIndex(i))->setVisible(i == _currentFrame);
    }
    _x += (_direction ? _speed : -_speed) * Config::ratio_X();
    setPositionX(_x);
    // From 1060 at speed 4, the limit of -80 is reached after 1140 / 4 = 285 calls.
    if (_direction ? _x >= 1000 * Config::ratio_X() : _x <= -80 * Config::ratio_X()) _state = kGone;
}

// With both timers back at 0, the next run with a positive dt changes the picture at once; the
// position is kept.
void PigeonSprite::setState(int state) {
    _state = state;
    _frameTimer = 0;
    _nextFrameTime = 0;
    _unused = 1.0f;
}
