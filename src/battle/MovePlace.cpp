// MovePlace: the legs, the waits, the path area and the carried hero.
#include "battle/MovePlace.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "battle/MovePlaceHandle.h"
#include "battle/WaySegment.h"

// Drives a platform along its stops with chained actions: onEnter calls beginMove, legTo runs one
// leg and then calls move, and move picks the next leg or a wait that leads back to beginMove.
// Stops must be set before the node enters the scene, or beginMove returns at once and has to be
// called again. The caller owns the returned reference.
MovePlace* MovePlace::create(BattleContext* battle) {
    auto* place = new MovePlace();
    if (!place->init()) {
        delete place;
        return nullptr;
    }
    place->_battle = battle;
    return place;
}

MovePlace::~MovePlace() {
    ENGINE_SAFE_RELEASE(_points);
    ENGINE_SAFE_RELEASE(_segment);
}

bool MovePlace::init() {
    if (!Sprite::init()) return false;
    scheduleUpdate();
    return true;
}

void MovePlace::onEnter() {
    Sprite::onEnter();
    beginMove();
}

void MovePlace::setPoints(engine::Array* points) {
    // Retaining first keeps the array alive when the same one is set again.
    ENGINE_SAFE_RETAIN(points);
    ENGINE_SAFE_RELEASE(_points);
    _points = points;
}

void MovePlace::legTo(void (MovePlace::*then)()) {
    auto* stop = _points ? dynamic_cast<engine::Node*>(_points->objectAtIndex(_index)) : nullptr;
    if (!stop) return;
    // 300 px at speed 200 takes 1.5 s; a speed of 0 or less makes the leg instant.
    const float duration = _moveSpeed > 0 ? getPosition().distance(stop->getPosition()) / _moveSpeed : 0.0f;
    auto* leg = engine::Sequence::create(engine::MoveTo::create(duration, stop->getPosition()),
                                         engine::CallFunc::create([this, then] { (this->*then)(); }));
    // Legs and waits share this tag, so stopMove cancels whichever is running.
    leg->setTag(kMoveTag);
    runAction(leg);
}

void MovePlace::beginMove() {
    // Without stops the platform stays where it is.
    if (!_points || _points->count() == 0) return;
    stopActionByTag(kMoveTag);
    legTo(&MovePlace::move);
    if (_state == kWaitFirst)
        _state = kForward;
    else if (_state == kWaitLast)
        _state = kBack;
    if (_handler) _handler->placeMoved(this);
}

// With three stops, going forward from index 2 gives 3, which is clamped to 2 and starts the wait;
// beginMove then turns the state to back and the next call steps to 1.
void MovePlace::move() {
    if (!_points || _points->count() == 0) return;
    if (_state == kForward) ++_index;
    if (_state == kBack) --_index;
    const int count = static_cast<int>(_points->count());
    if (_index >= count) {
        _index = count - 1;
        _state = kWaitLast;
    } else if (_index < 0) {
        _index = 0;
        _state = kWaitFirst;
    }
    if (_state == kForward || _state == kBack) {
        legTo(&MovePlace::move);
        return;
    }
    auto* wait = engine::Sequence::create(engine::DelayTime::create(_moveDelay),
                                          engine::CallFunc::create([this] { beginMove(); }));
    wait->setTag(kMoveTag);
    runAction(wait);
    if (_handler) _handler->placeLaunched(this);
}

void MovePlace::stopMove() {
    stopActionByTag(kMoveTag);
}

engine::Vec2 MovePlace::segmentOrigin(const engine::Vec2& position) {
    return position - getAnchorPointInPoints();
}

WaySegment* MovePlace::getSegment() {
    if (!_segment) {
        _segment = WaySegment::create();
        _segment->retain();
        _segment->setPosition(segmentOrigin(getPosition()));
        _segment->setContentSize(getContentSize());
    }
    return _segment;
}

void MovePlace::setPosition(const engine::Vec2& position) {
    if (_placeType != kMovePlaceNoCarry && _battle) {
        engine::Node* hero = _battle->currentHero();
        // The hero is tested against the area's old place, so this must come before the segment
        // and the sprite move.
        if (hero && getSegment()->getBoundingBox().containsPoint(hero->getPosition()))
            hero->setPosition(hero->getPosition() + (position - getPosition()));
    }
    if (_segment) _segment->setPosition(segmentOrigin(position));
    Sprite::setPosition(position);
}
