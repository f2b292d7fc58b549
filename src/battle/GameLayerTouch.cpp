// GameLayer: single-finger input on the map, the camera, the selection marker, the tap signal,
// swapping the controlled hero, the way-segment queries and the path finder's forwards.
//
// The camera is the tiled map itself, anchored at its centre: panning moves it and zooming
// scales it, always clamped so that the map covers the window. All hit tests are made in the
// map's space with the nodes' bounding boxes.
#include "battle/GameLayer.h"

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/AStar.h"
#include "battle/BattleBuildMenu.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleHero.h"
#include "battle/BattleParts.h"
#include "battle/BattleUnitFactory.h"
#include "battle/MovePlace.h"
#include "battle/TowerPlace.h"
#include "battle/WayPoint.h"
#include "battle/WaySegment.h"
#include "foundation/Config.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "foundation/ui/ScaleGesture.h"
#include "input/Touch.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/tmx/TMXTiledMap.h"
#include "scene/Director.h"

namespace {
// A finger that moves further than this (in map space, squared) pans instead of tapping.
constexpr float kPanDistanceSquared = 100.0f;

// The menus are children of the layer, not of the map, so they are placed in the layer's own
// space, which zooming and panning leave alone.
engine::Vec2 layerCentre(const engine::Node* layer) {
    return engine::Vec2(layer->getContentSize().width / 2, layer->getContentSize().height / 2);
}
} // namespace

// ---- touch --------------------------------------------------------------------------------------

bool GameLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // One finger owns the gesture. Returning false leaves a second touch unclaimed, so its moves
    // and its end do not reach this layer and cannot disturb _pan.
    if (_touchActive || gameIsStop()) return false;
    _pan = false;
    _touchActive = true;
    return true;
}

void GameLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Once set, _pan holds until the next touch begins, so a finger that wanders off and comes
    // back does not count as a tap. Both points are converted with the same map position, so the
    // map's own shift cancels out. A move of (6, 8) gives 100 and is still a tap; (8, 8) gives 128
    // and pans.
    if (!_pan) {
        const engine::Vec2 start = convertToNodeSpace(touch->getStartLocation());
        const engine::Vec2 now = convertToNodeSpace(touch->getLocation());
        if (start.distanceSquared(now) > kPanDistanceSquared) _pan = true;
    }
    // The map follows the finger even below the threshold; _pan just decides what the end of the
    // touch means.
    panGameLayer(touch);
}

void GameLayer::onTouchCancelled(engine::Touch*, engine::Event*) {
    // A cancelled touch does no tap action. It must still free the layer for the next finger, or
    // onTouchBegan would refuse every later touch.
    _touchActive = false;
}

// A tap is offered in turn to the tower places, the enemies, the barriers and the ground, and the
// first taker ends the search. An enemy standing over a tower place therefore cannot be picked by
// tapping there.
void GameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    _touchActive = false;
    if (_pan) {
        panGameLayer(touch);
        return;
    }
    // A place takes the tap in all three of its cases, even when no menu can be opened, so the
    // hero does not walk there.
    if (TowerPlace* place = towerPlaceForTouch(touch)) {
        if (!place->getBuild()) {
            if (BattleBuildMenu* menu = getTowerBuildLayer()) {
                menu->setTowerPlace(place);
                // The menu may still be open from an earlier tap. It then just gets the new place,
                // because a node that already has a parent must not be added again.
                if (!menu->asNode()->getParent()) addChild(menu->asNode());
            }
        } else if (place->getBuildType() != TowerPlace::kBuildBlocked) {
            if (BattleParts::upgradeMenuMaker()) {
                if (engine::Node* menu = BattleParts::upgradeMenuMaker()(place)) {
                    // The name is how tutorialUpGrade finds a menu opened here and removes it
                    // before opening its own.
                    menu->setName(kSellAndUpName);
                    menu->setPosition(layerCentre(this));
                    addChild(menu);
                }
            }
        } else {
            // The enemy of a blocked place becomes the target without the marker, so a marker left
            // on another unit has to go first.
            hideSelectSprite();
            setSelectedTarget(place->getEnemy());
        }
        return;
    }
    if (engine::Node* enemy = enemyForTouch(touch)) {
        auto* port = dynamic_cast<BattleEnemy*>(enemy);
        // An enemy that cannot be found takes no part: the tap falls through to the barriers and
        // then to the ground, as if nothing stood there.
        if (port && port->canBeFind()) {
            // Hidden here as well, since showSelectSprite returns before hiding anything when the
            // unit has no role sprite, and the marker would stay on the old unit.
            hideSelectSprite();
            // The hero is sent only if a way to the enemy exists. The marker and the target are
            // set either way.
            if (_hero && _hero->canFindWay(enemy->getPosition())) _hero->killTarget(enemy);
            showSelectSprite(enemy);
            setSelectedTarget(enemy);
            return;
        }
    }
    if (engine::Node* barrier = staticEnemyForTouch(touch)) {
        hideSelectSprite();
        setSelectedTarget(barrier);
        auto* port = dynamic_cast<BattleEnemy*>(barrier);
        // An undamaged barrier becomes the target but gets no marker.
        if (port && !port->isFullHp()) showSelectSprite(barrier);
        return;
    }
    // What is left is a tap on the ground. The signal appears at the point in both cases, and ok
    // picks its picture. A refused walk leaves the marker as it was, and neither outcome changes
    // the selected target.
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    const bool ok = _hero && _hero->canFindWay(point);
    if (ok) {
        _hero->goToPoint(point);
        hideSelectSprite();
    }
    addTouchSignal(ok, point);
}

void GameLayer::panGameLayer(engine::Touch* touch) {
    if (_gameState == kGameStateReady || !_tiledMap) return;
    // The finger's movement is added without dividing by the zoom, because the map's position is
    // not measured in the map's own scaled space.
    boundMapPosition(_tiledMap->getPosition() + touch->getDelta());
}

// ---- camera ---------------------------------------------------------------------------------------

void GameLayer::boundMapPosition(const engine::Vec2& position) {
    if (!_tiledMap) return;
    const engine::Size size = _tiledMap->getContentSize();
    const engine::Vec2 anchor = _tiledMap->getAnchorPoint();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float sx = _tiledMap->getScaleX(), sy = _tiledMap->getScaleY();
    // The limits suit the centred anchor. A map 2000 wide at scale 1 in a window 960 wide may have
    // x from 960 - 1000 = -40, where its right edge meets the window's, to 1000, where its left
    // edge is at 0. The upper limit is applied last, so a map narrower than the window would sit
    // against the left edge.
    float x = std::max(position.x, window.width - size.width * sx * anchor.x);
    x = std::min(x, size.width * sx * anchor.x);
    float y = std::max(position.y, window.height - size.height * sy * anchor.y);
    y = std::min(y, size.height * sy * anchor.y);
    _tiledMap->setPosition(x, y);
}

void GameLayer::updateScale(float scale) {
    if (!_tiledMap) return;
    const engine::Size size = _tiledMap->getContentSize();
    // The sizes are divisors below, so an empty map keeps its scale.
    if (size.width <= 0 || size.height <= 0) return;
    // A ratio that is not a number (a broken pinch) keeps the zoom.
    if (!std::isfinite(scale)) scale = _tiledMap->getScale();
    scale = std::min(scale, Config::maxinumScale);
    // The larger ratio is the smallest zoom that covers both directions. A layer of 960 x 640 over
    // a map of 1920 x 960 gives 0.5 and 0.67, so the zoom stops at 0.67. It is applied after the
    // cap, so covering the layer wins over the maximum scale.
    const float fit = std::max(getContentSize().width / size.width, getContentSize().height / size.height);
    _tiledMap->setScale(std::max(scale, fit));
    // The position limits depend on the scale, so a position that was valid before zooming out can
    // now show an empty border and must be clamped again.
    boundMapPosition(_tiledMap->getPosition());
}

void GameLayer::scaleGestureCallback(ScaleGesture* gesture) {
    if (!gesture || !_tiledMap) return;
    // The gesture's scale is a factor on the current zoom, not an absolute value: 1.1 on a map at
    // 0.8 asks for 0.88.
    updateScale(_tiledMap->getScale() * gesture->getScale());
}

engine::Vec2 GameLayer::convertTouchToNodeSpace(engine::Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

engine::Vec2 GameLayer::convertToNodeSpace(const engine::Vec2& worldPoint) const {
    // Without a map, the layer's own space stands in. The qualified call reaches the base class;
    // an unqualified one would call this method again.
    return _tiledMap ? _tiledMap->convertToNodeSpace(worldPoint) : Layer::convertToNodeSpace(worldPoint);
}

// ---- hit tests ------------------------------------------------------------------------------------

TowerPlace* GameLayer::towerPlaceForTouch(engine::Touch* touch) {
    if (!_towerPlaces) return nullptr;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    // Where places overlap, the first in the array wins.
    for (engine::Ref* r : *_towerPlaces) {
        auto* place = static_cast<TowerPlace*>(r);
        if (place->getBoundingBox().containsPoint(p)) return place;
    }
    return nullptr;
}

engine::Node* GameLayer::enemyForTouch(engine::Touch* touch) {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    // The search runs from the end, so of overlapping enemies the one latest in the array is
    // picked. The index has to be signed: an empty array starts at -1 and skips the loop.
    for (ssize_t i = _enemys->count() - 1; i >= 0; --i) {
        auto* enemy = dynamic_cast<BattleEnemy*>(_enemys->objectAtIndex(i));
        if (enemy && enemy->boundingBox().containsPoint(p)) return enemy->asNode();
    }
    return nullptr;
}

engine::Node* GameLayer::staticEnemyForTouch(engine::Touch* touch) {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    for (engine::Ref* r : *_barriers) {
        auto* barrier = dynamic_cast<BattleEnemy*>(r);
        if (barrier && barrier->boundingBox().containsPoint(p)) return barrier->asNode();
    }
    return nullptr;
}

// ---- selection and tap feedback ----------------------------------------------------------------

void GameLayer::showSelectSprite(engine::Node* target) {
    // A target that is no BattleEnemy, or null, gives no role sprite and leaves the marker
    // untouched.
    auto* unit = dynamic_cast<BattleEnemy*>(target);
    engine::Sprite* role = unit ? unit->getRoleSprite() : nullptr;
    if (!_selSprite || !role) return;
    // The marker is a single sprite moved from unit to unit, so it must leave its old parent
    // before it is added to the next one.
    hideSelectSprite();
    const engine::Size size = role->getContentSize();
    // As a child of the role sprite the marker moves with the unit. The position is in that
    // sprite's space: the middle of its top edge.
    _selSprite->setPosition(size.width / 2, size.height);
    role->addChild(_selSprite);
    if (engine::Animation* animation = FrameAnimationHelper::animation("selArray-", 4, 0.15f))
        _selSprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}

void GameLayer::hideSelectSprite() {
    // The cleanup also stops the endless animation; without it, each new showing would add another
    // one on the same sprite.
    if (_selSprite && _selSprite->getParent()) _selSprite->removeFromParentAndCleanup(true);
}

void GameLayer::setSelectedTarget(engine::Node* target) {
    if (target == _selectedTarget) return;
    // The new target is retained before the old one is released, in case the old one held the last
    // reference to it. The reference keeps the pointer usable after the unit has left the battle.
    // Null clears the selection.
    ENGINE_SAFE_RETAIN(target);
    ENGINE_SAFE_RELEASE(_selectedTarget);
    _selectedTarget = target;
}

void GameLayer::addTouchSignal(bool ok, const engine::Vec2& point) {
    // One signal exists at a time. Removing the old one also stops its sequence, so its callback
    // cannot fire later and take away the new signal.
    if (_touchSignal) {
        _touchSignal->removeFromParent();
        _touchSignal = nullptr;
    }
    engine::Sprite* signal = engine::Sprite::createWithSpriteFrameName(ok ? "yes-0.png" : "no-0.png");
    if (!signal || !_tiledMap) return;
    // The anchor lies a fifth of the way up, so most of the picture stands above the tapped point.
    signal->setAnchorPoint(engine::Vec2(0.5f, 0.2f));
    signal->setPosition(point);
    _tiledMap->addChild(signal, kTopZOrder);
    _touchSignal = signal;
    engine::FiniteTimeAction* play = nullptr;
    if (engine::Animation* animation = FrameAnimationHelper::animation(ok ? "yes-" : "no-", 2, 0.2f))
        play = engine::Repeat::create(engine::Animate::create(animation), 2);
    else
        play = engine::DelayTime::create(0.8f);
    // The sequence ends in signalCallBack whether the frames were found or the delay took their
    // place, so the signal goes away in both cases.
    signal->runAction(engine::Sequence::create(play, engine::CallFunc::create([this] { signalCallBack(); })));
}

void GameLayer::signalCallBack() {
    if (!_touchSignal) return;
    _touchSignal->removeFromParent();
    _touchSignal = nullptr;
}

// A type the factory cannot make keeps the current hero.
void GameLayer::selectHeroWithType(int type) {
    if (_hero && _hero->getType() == type) return;
    BattleUnitFactory* factory = BattleParts::unitFactory();
    BattleHero* next = factory ? factory->createHero(type) : nullptr;
    if (!next) return;
    hideSelectSprite();
    engine::Node* parent = _tiledMap;
    // The first hero has no predecessor to take a place from and starts at the map's origin.
    engine::Vec2 position;
    if (_hero) {
        engine::Node* old = _hero->asNode();
        position = old->getPosition();
        if (old->getParent()) parent = old->getParent();
        old->removeFromParent();
        // Gives back the reference taken below when this hero came in. The position and parent
        // were read before this, as the old hero may be freed here.
        old->release();
    }
    _hero = next;
    engine::Node* node = next->asNode();
    // The layer keeps its own reference to the hero, besides the parent's, until the next swap
    // releases it.
    node->retain();
    node->setPosition(position);
    parent->addChild(node);
    next->standCurrentPoint();
    node->setLocalZOrder(footZOrderAt(position.y));
    next->showFootCircle();
}

// ---- way segments and path finding ------------------------------------------------------------

WaySegment* GameLayer::getTouchedWaySegment(const engine::Vec2& point) {
    // The path finder's list comes first; the layer's own serves while there is no path finder.
    engine::Array* segments = _astar ? _astar->getSegments() : _waySegments;
    if (!segments) return nullptr;
    for (engine::Ref* r : *segments) {
        auto* segment = static_cast<WaySegment*>(r);
        if (segment->containsPoint(point)) return segment;
    }
    return nullptr;
}

bool GameLayer::inWaySegment(const engine::Vec2& point) {
    return getTouchedWaySegment(point) != nullptr;
}

engine::Vec2 GameLayer::getCenterOfSegmentWithPt(const engine::Vec2& point, WaySegment* segment) {
    // A segment given by the caller is used as it is, without testing that it contains the point.
    if (!segment) segment = getTouchedWaySegment(point);
    if (!segment) return point;
    const engine::Rect r = segment->getRect();
    // The point moves onto the segment's long axis and keeps its place along it. In a segment at
    // (100, 50) of 200 x 40, the point (130, 60) becomes (130, 70). A square counts as upright.
    if (r.size.width > r.size.height) return engine::Vec2(point.x, r.origin.y + r.size.height / 2);
    return engine::Vec2(r.origin.x + r.size.width / 2, point.y);
}

engine::Array* GameLayer::findWay(const engine::Vec2& start, const engine::Vec2& destination) {
    // Without a path finder the way is an empty array, not null, so a caller can loop over it
    // unchecked.
    return _astar ? _astar->findWay(start, destination) : engine::Array::create();
}

engine::Array* GameLayer::adjacentPoint(AStarNode* node) {
    return _astar ? _astar->adjacentPoint(node) : engine::Array::create();
}

void GameLayer::addAStarNodeInOpenLish(AStarNode* node) {
    if (_astar) _astar->addAStarNodeInOpenLish(node);
}

int GameLayer::listContainAStarNode(engine::Array* list, AStarNode* node) {
    // -1 is the answer without a path finder.
    return _astar ? _astar->listContainAStarNode(list, node) : -1;
}

WayPoint* GameLayer::getHeroPointByIndex(int index) {
    return _heroPoints ? static_cast<WayPoint*>(_heroPoints->objectAtIndex(index)) : nullptr;
}

// ---- moving platforms ------------------------------------------------------------------------------

void GameLayer::placeLaunched(MovePlace* place) {
    // A place that carries nobody adds no link between segments, so it is skipped here and in
    // placeMoved alike.
    if (!place || place->getPlaceType() == kMovePlaceNoCarry || !_astar) return;
    _astar->addWaySegRelation(place->getSegment());
}

void GameLayer::placeMoved(MovePlace* place) {
    if (!place || place->getPlaceType() == kMovePlaceNoCarry || !_astar) return;
    // The link is removed before the hero is asked for a way. If he can no longer reach the point
    // he stands for, he is put into state 0.
    _astar->removeWaySegRelation(place->getSegment());
    if (_hero && !_hero->canFindWay(_hero->getStandPoint())) _hero->switchState(0);
}
