// HeroHouse: the building, its hero, the rally point, the drag, the idle wander and the
// tutorial's steps of the first house.
#include "battle/menus/HeroHouse.h"

#include <cmath>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleHero.h"
#include "battle/BattleParts.h"
#include "battle/BattleUnitFactory.h"
#include "battle/GameLayer.h"
#include "battle/TowerPlace.h"
#include "battle/WaySegment.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/menus/HeroHouseLayer.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "render/DrawNode.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "render/tmx/TMXTiledMap.h"
#include "scene/Director.h"

namespace {
// Stands for "nothing found yet" in the distance searches and is also the reach handed to the
// intersection tests. A candidate must be strictly nearer than this to be taken.
constexpr float kNoDistance = 10000.0f;
// Compared with a squared distance, which saves the square root: 100 here means a drag of 10
// units.
constexpr float kDragDistanceSquared = 100.0f;
constexpr int kLineZ = 20;
constexpr float kLineRadius = 4.0f;
// Upper limit of the step that setHero() takes past the edge of a path when the path's centre is
// out of range.
constexpr float kRallyStep = 20.0f;
const engine::Color4F kOnPath(0, 1, 0, 1);
const engine::Color4F kOffPath(1, 0, 0, 1);
constexpr float kTutorialFingerReach = 144.0f;

// The geometry below reads a result of exactly (0, 0) from getIntersectPoint as "no intersection".
bool isZero(const engine::Vec2& v) {
    return v.x == 0 && v.y == 0;
}

// Gives null without a battle and also when the battle's tutorial layer is missing or of another
// type; the tutorial steps then return without doing anything.
GameTutorialLayer* tutorialOf(GameLayer* battle) {
    return battle ? dynamic_cast<GameTutorialLayer*>(battle->getTutorialLayer()) : nullptr;
}
} // namespace

// ---- geometry ---------------------------------------------------------------------------------------

float disFromPointToSegment(const engine::Vec2& p, WaySegment* segment, engine::Vec2& nearest) {
    // `nearest` is left untouched here, so a caller must compare the distance before using the
    // point.
    if (!segment) return kNoDistance;
    // The segment's position is taken as its lower left corner: c0 to c1 is the bottom edge, c0 to
    // c2 the left edge, and c3 lies opposite c0. Scale and rotation of the segment play no part.
    const engine::Size size = segment->getContentSize();
    const engine::Vec2 c0 = segment->getPosition();
    const engine::Vec2 c1 = c0 + engine::Vec2(size.width, 0);
    const engine::Vec2 c2 = c0 + engine::Vec2(0, size.height);
    const engine::Vec2 c3 = c0 + engine::Vec2(size.width, size.height);
    auto cross = [&p](float reach, const engine::Vec2& a, const engine::Vec2& b) {
        return CommonUtiles::getIntersectPoint(p, reach, a, b);
    };
    // Without a foot on the diagonal c0-c3 just the four corners compete. For corners (10, 0),
    // (110, 0), (10, 40) and (110, 40) and p at (0, 0), this loop gives the distance 10 and the
    // corner (10, 0).
    if (isZero(cross(kNoDistance, c0, c3))) {
        float best = kNoDistance;
        for (const engine::Vec2& corner : {c0, c1, c2, c3}) {
            const float d = corner.distance(p);
            if (d < best) {
                best = d;
                nearest = corner;
            }
        }
        return best;
    }
    float best = kNoDistance;
    // Keeps the nearer point and its distance together. The strict comparison means that on a tie
    // the point offered first stays.
    auto offer = [&](const engine::Vec2& q) {
        const float d = q.distance(p);
        if (d < best) {
            best = d;
            nearest = q;
        }
    };
    // The top edge is parallel to the bottom one, so its foot is the bottom foot moved up by the
    // height and needs no second intersection test.
    engine::Vec2 q = cross(kNoDistance, c0, c1);
    if (!isZero(q)) {
        offer(q);
        offer(q + engine::Vec2(0, size.height));
    }
    // The reach is now the best distance so far instead of the full 10000. Without a hit the
    // vertical edges offer nothing and the result of the horizontal edges stands; with one, the
    // right edge's foot is the left one moved by the width.
    q = cross(best, c0, c2);
    if (isZero(q)) return best;
    offer(q);
    offer(q + engine::Vec2(size.width, 0));
    return best;
}

// A point outside the circle is pulled back along its own direction. With centre (0, 0), range 350
// and point (600, 800), the distance is 1000, the direction (0.6, 0.8) and the result (210, 280).
// For a range of zero or more, a point equal to the centre returns at the first check, so no zero
// vector is normalised.
engine::Vec2 HeroHouse::limitedPoint(const engine::Vec2& centre, float range, const engine::Vec2& point) {
    if (centre.distance(point) <= range) return point;
    return centre + (point - centre).getNormalized() * range;
}

// ---- the building -------------------------------------------------------------------------------------

HeroHouse* HeroHouse::create() {
    return engine::createAndInit<HeroHouse>();
}

GameLayer* HeroHouse::activeGameLayer() {
    return GameLayer::currentLayer();
}

HeroHouse::~HeroHouse() {
    // The tutorial listener's callbacks capture this house, so it goes first. The releases after
    // it pair with the retains in setHero(), init() and showRange().
    removeTutorialListener();
    if (_hero) _hero->asNode()->release();
    ENGINE_SAFE_RELEASE(_dragLine);
    ENGINE_SAFE_RELEASE(_rangeRing);
}

bool HeroHouse::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _battle = activeGameLayer();
    // The house has no parent yet, so the line can't join the map here; onEnter() adds it. Until
    // then the retain is what keeps it alive.
    _dragLine = engine::DrawNode::create();
    _dragLine->retain();
    _dragLine->setVisible(false);
    // The house takes the size of the tower place's frame, not of its own picture, and the
    // building is then centred in that size. Without the frame the content size is left as it was.
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("towerplace0.png"))
        setContentSize(frame->getOriginalSize());
    engine::Sprite* building = engine::Sprite::createWithSpriteFrameName("hud_hero_house.png");
    if (!building) building = engine::Sprite::createPlaceholder("hud_hero_house.png", engine::Size(90, 100));
    building->setAnchorPoint(engine::Vec2(0.5f, 0.343f));
    building->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(building);
    setTouchEnabel(true);
    schedule([this](float dt) { moveUpdate(dt); }, "moveUpdate");
    return true;
}

void HeroHouse::onEnter() {
    Node::onEnter();
    _battle = activeGameLayer();
    // The house can enter more than once. The parent check keeps a line that is already on the map
    // from being added a second time.
    if (!_dragLine->getParent() && getParent()) getParent()->addChild(_dragLine, kLineZ);
}

void HeroHouse::onExit() {
    // The tutorial's drag listener never outlives the house it talks to.
    removeTutorialListener();
    Node::onExit();
}

void HeroHouse::removeFromParentAndCleanup(bool cleanup) {
    // The ring and the line are children of the house's parent, not of the house, so removing the
    // house alone would leave both on the map.
    if (_rangeRing) _rangeRing->removeFromParent();
    _dragLine->removeFromParent();
    Node::removeFromParentAndCleanup(cleanup);
}

engine::Node* HeroHouse::getHero() {
    return _hero ? _hero->asNode() : nullptr;
}

void HeroHouse::setTowerPlace(TowerPlace* place) {
    // Must come before addHero(), which gives up without a place. The place is also the centre of
    // the range and the area that takes the touches.
    _place = place;
    if (place) setPosition(place->getPosition());
}

void HeroHouse::enterWithEffect() {
    // The current position is read as the landing point, so the house must be placed before this
    // call. It then starts one window height higher, hidden until the action shows it, and drops
    // in 0.2 seconds.
    const engine::Vec2 at = getPosition();
    setVisible(false);
    setPosition(at + engine::Vec2(0, engine::Director::getInstance()->getWinSize().height));
    runAction(engine::Sequence::create(
        engine::Show::create(), engine::MoveTo::create(0.2f, at), engine::CallFunc::create([this, at] {
            if (getParent()) {
                for (const char* name : {"flag-drop-1.plist", "flag-drop-2.plist"}) {
                    auto* p = QXParticleManager::getInstance()->getParticleNode(name);
                    if (!p) continue;
                    // Nothing here keeps hold of the particles, so they remove themselves once
                    // they have finished.
                    p->setAutoRemoveOnFinish(true);
                    p->setPosition(at);
                    getParent()->addChild(p, GameLayer::kTopZOrder);
                }
            }
            QXAudioManager::getInstance()->playEffect("flag-drop");
        })));
}

void HeroHouse::exitWithEffect() {
    // Fades for 0.2 seconds and then takes the house off its parent. sell() leaves that removal to
    // its caller, and the sell menu does it through this method.
    runAction(engine::Sequence::create(engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
}

// ---- the hero -------------------------------------------------------------------------------------------

void HeroHouse::addHero(int type) {
    BattleUnitFactory* factory = BattleParts::unitFactory();
    BattleHero* hero = factory ? factory->createHero(type) : nullptr;
    // A hero that cannot be made leaves the house empty.
    if (!hero || !_place || !_battle) return;
    // Turns on the idle timer in moveUpdate() and makes the picker leave out its list of heroes.
    setIsBuild(true);
    hero->setBehaver(1);
    hero->asNode()->setPosition(_place->getPosition());
    // The hero joins the map before setHero(), because setHero() may send it walking at once.
    _battle->getTiledMap()->addChild(hero->asNode(), footZOrderAt(_place->getPositionY()));
    setHero(hero);
}

void HeroHouse::setHero(BattleHero* hero) {
    // Retaining the new hero before releasing the old one matters when both are the same: the
    // other order could destroy the hero in between.
    if (hero) hero->asNode()->retain();
    if (_hero) _hero->asNode()->release();
    _hero = hero;
    if (!hero || !_place) return;
    const engine::Vec2 home = _place->getPosition();
    hero->asNode()->setPosition(home);
    const engine::Vec2 nearest = getNearestTargetPoint();
    const float a = home.distance(nearest);
    // With the nearest path point out of range the hero stays at the house and the rally point is
    // not changed.
    if (a > _range) return;
    // The middle of the path is preferred to its edge, so that the hero stands on the path and not
    // at its border.
    const engine::Vec2 centre = _battle ? _battle->getCenterOfSegmentWithPt(nearest, nullptr) : nearest;
    engine::Vec2 target = centre;
    // When the centre is out of range the hero goes a little past the edge point, away from the
    // house. With range 350 and the edge 340 away the step is min(10, 20) = 10, which ends at 350;
    // with the edge 300 away it is 20, which ends at 320. The return above ensures that a is at
    // most the range.
    if (centre.distance(home) > _range)
        target = nearest + (nearest - home).getNormalized() * std::min(std::fabs(_range - a), kRallyStep);
    forceMoveToPoint(target);
}

void HeroHouse::forceMoveToPoint(const engine::Vec2& point) {
    if (!_hero) return;
    // Kept as the centre of later wanders. There is no path or range check here; moveToPoint()
    // does the path check and convertToLimitedPoint() the range.
    _rallyPoint = point;
    _hero->forceMoveToPoint(point);
}

void HeroHouse::moveToPoint(const engine::Vec2& point) {
    // A point off the paths is dropped without a message, and the hero keeps its old rally point.
    if (_battle && _battle->inWaySegment(point)) forceMoveToPoint(point);
}

engine::Vec2 HeroHouse::convertToLimitedPoint(const engine::Vec2& point) const {
    // The circle is centred on the place; a house without one uses its own position.
    return limitedPoint(_place ? _place->getPosition() : getPosition(), _range, point);
}

engine::Vec2 HeroHouse::getNearestTargetPoint() const {
    engine::Vec2 best;
    float bestDistance = kNoDistance;
    if (!_battle || !_place || !_battle->getWaySegments()) return best;
    for (engine::Ref* r : *_battle->getWaySegments()) {
        // A fresh point for each segment, so a segment that loses can't overwrite the best one
        // found so far.
        engine::Vec2 point;
        const float d = disFromPointToSegment(_place->getPosition(), static_cast<WaySegment*>(r), point);
        if (d < bestDistance) {
            bestDistance = d;
            best = point;
        }
    }
    return best;
}

void HeroHouse::randomMove() {
    if (!_hero || !_battle) return;
    // The radius runs from 15 (remainder 0) to 50 (remainder 35), and the angle is a whole degree
    // from 0 to 359 turned into radians.
    const float radius = 15.0f + static_cast<float>(CommonUtiles::myRand() % 36);
    const float angle = static_cast<float>(CommonUtiles::myRand() % 360) * 3.14159265f / 180.0f;
    const engine::Vec2 point =
        convertToLimitedPoint(_rallyPoint + engine::Vec2(std::cos(angle), std::sin(angle)) * radius);
    // Calls the hero directly and not forceMoveToPoint(), which would store the target as the
    // rally point and let the wandering drift away from it. A point off the paths is skipped;
    // moveUpdate() has already reset its timer, so the next try comes after a full wait.
    if (_battle->inWaySegment(point)) _hero->moveToPointWithFree(point);
}

void HeroHouse::moveUpdate(float dt) {
    // Time counts just while the hosted hero is in motion state 0. In other states the counter is
    // paused, not reset, so earlier idle time still counts afterwards.
    if (!_hasHero || !_hero || _hero->getMotionState() != 0) return;
    _idleTime += dt;
    if (_idleTime <= _idleWait) return;
    // The remainder is 0 to 4, so the next wait is 5, 6, 7, 8 or 9 seconds.
    _idleWait = 5.0f + static_cast<float>(CommonUtiles::myRand() % 5);
    _idleTime = 0;
    randomMove();
}

void HeroHouse::sell() {
    // Leaving the battle's list below may drop a reference to this house. This one holds it until
    // the method has finished with its members.
    engine::RefPtr<HeroHouse> keep(this);
    if (_hero) {
        _hero->asNode()->removeFromParent();
        // Stops the idle wander. The hero's node stays retained by _hero until another hero is set
        // or the house is destroyed.
        _hasHero = false;
    }
    if (_battle) _battle->getHeroHouses()->removeObject(this);
    if (_place) _place->setHeroHouse(nullptr);
}

void HeroHouse::showHeroHouseLayer() {
    if (!_battle) return;
    HeroHouseLayer* picker = HeroHouseLayer::createWithHeroHouse(this);
    if (!picker) return;
    picker->setPosition(_battle->getContentSize().width / 2, _battle->getContentSize().height / 2);
    _battle->addChild(picker, GameLayer::kTopZOrder);
}

// ---- range ring and drag -------------------------------------------------------------------------------

void HeroHouse::showRange(bool show) {
    // Hiding never creates the ring; it is made the first time it has to be shown and the house
    // has a parent.
    if (!show) {
        if (_rangeRing) _rangeRing->setVisible(false);
        return;
    }
    if (!_rangeRing && getParent()) {
        _rangeRing = engine::Sprite::createWithSpriteFrameName("attackRange.png");
        if (!_rangeRing)
            _rangeRing = engine::Sprite::createPlaceholder("attackRange.png", engine::Size(200, 200));
        // The retain keeps the pointer valid after the ring has left its parent.
        _rangeRing->retain();
        _rangeRing->setPosition(getPosition());
        _rangeRing->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360)));
        getParent()->addChild(_rangeRing, kLineZ);
    }
    if (!_rangeRing) return;
    _rangeRing->setVisible(true);
    // The picture is scaled so that its width equals the diameter. With range 350 and the 200 wide
    // placeholder this gives 700 / 200 = 3.5. The check avoids a division by zero.
    if (_rangeRing->getContentSize().width > 0)
        _rangeRing->setScale(2 * _range / _rangeRing->getContentSize().width);
}

void HeroHouse::dragToPoint(const engine::Vec2& point) {
    const engine::Vec2 limited = convertToLimitedPoint(point);
    _dragLine->setVisible(true);
    // Drawn segments add up in a draw node, so the previous line is cleared before the new one is
    // drawn.
    _dragLine->clear();
    // The same test on the same limited point decides in dragEnd() whether the rally point moves,
    // so green means that letting go here will be accepted.
    _dragOnPath = _battle && _battle->inWaySegment(limited);
    // The line shares the house's parent, so the house's position is its starting point without
    // conversion.
    _dragLine->drawSegment(getPosition(), limited, kLineRadius, _dragOnPath ? kOnPath : kOffPath);
}

void HeroHouse::dragEnd(const engine::Vec2& point) {
    _dragLine->setVisible(false);
    // The raw touch point may lie outside the circle, so it is limited again before the path test.
    moveToPoint(convertToLimitedPoint(point));
}

// ---- touch
// --------------------------------------------------------------------------------------------------

engine::Vec2 HeroHouse::mapPoint(engine::Touch* touch) const {
    // Without a battle there is no map space to convert to, and the touch's own location is used.
    return _battle ? _battle->convertTouchToNodeSpace(touch) : touch->getLocation();
}

void HeroHouse::setTouchEnabel(bool enable) {
    // The listener is built and registered once; later calls just switch it on or off.
    if (enable && !_touchListener) {
        _touchListener = engine::EventListenerTouchOneByOne::create();
        _touchListener->setSwallowTouches(true);
        _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
            return onHouseTouchBegan(t, e);
        };
        _touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
            onHouseTouchMoved(t, e);
        };
        _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
            onHouseTouchEnded(t, e);
        };
        _touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
            onHouseTouchCancelled(t, e);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    }
    if (_touchListener) _touchListener->setEnabled(enable);
}

bool HeroHouse::onHouseTouchBegan(engine::Touch* touch, engine::Event*) {
    _dragging = false;
    // Returning false lets the touch go on to other listeners. The moved, ended and cancelled
    // handlers run just for touches that began on the place.
    if (!_place || !_place->getBoundingBox().containsPoint(mapPoint(touch))) return false;
    if (_hero) showRange(true);
    return true;
}

void HeroHouse::onHouseTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!_dragging && _battle) {
        const engine::Vec2 start = _battle->convertToNodeSpace(touch->getStartLocation());
        // A small shake of the finger is not a drag. An offset of (6, 8) gives exactly 100 and
        // still counts as a tap, while (7, 8) gives 113 and starts the drag. Once set, the flag
        // holds until the next touch begins, even if the finger comes back.
        if (start.distanceSquared(mapPoint(touch)) > kDragDistanceSquared) _dragging = true;
    }
    if (_dragging && _hero) dragToPoint(mapPoint(touch));
}

void HeroHouse::onHouseTouchEnded(engine::Touch* touch, engine::Event*) {
    // An empty house opens its picker even when the finger moved. After a tap on a house with a
    // hero, the ring stays visible behind the picker, which hides it when it closes.
    if (_hero && _dragging) {
        dragEnd(mapPoint(touch));
        showRange(false);
    } else {
        showHeroHouseLayer();
    }
}

void HeroHouse::onHouseTouchCancelled(engine::Touch* touch, engine::Event*) {
    showRange(false);
    // A cancelled drag still sets the rally point, but a cancelled tap doesn't open the picker.
    if (_hero && _dragging) dragEnd(mapPoint(touch));
}

// ---- tutorial
// ------------------------------------------------------------------------------------------------

void HeroHouse::tutorialCommandHero() {
    GameTutorialLayer* tutorial = tutorialOf(_battle);
    if (!tutorial) return;
    tutorial->updateTutorial(false);
    // The next step starts when the touch on the blocker ends, not when it begins.
    tutorial->setAsStuckWithCallback([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) tutorialCommmandHero1();
    });
}

void HeroHouse::tutorialCommmandHero1() {
    GameTutorialLayer* tutorial = tutorialOf(_battle);
    if (!tutorial) return;
    tutorial->clear();
    // If this step is started again, the earlier listener must go first, or its registration and
    // its retain would be left behind.
    removeTutorialListener();
    _tutorialListener = engine::EventListenerTouchOneByOne::create();
    _tutorialListener->retain();
    _tutorialListener->setSwallowTouches(true);
    _tutorialListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onHouseTouchBegan(t, e);
    };
    _tutorialListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onHouseTouchMoved(t, e); };
    _tutorialListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        // Decided from the limited point, just as dragEnd() will do, so the step counts as done
        // exactly when the drag sets the rally point.
        const bool rallied =
            _hero && _dragging && _battle && _battle->inWaySegment(convertToLimitedPoint(mapPoint(t)));
        onHouseTouchEnded(t, e);
        // A tap or a drag that ends off the paths leaves the listener in place, so the player can
        // try again.
        if (!rallied) return;
        // Holds the house through the calls below, since the battle pointer is still read after
        // the listener is gone.
        engine::RefPtr<HeroHouse> keep(this);
        removeTutorialListener();
        GameTutorialLayer* layer = tutorialOf(_battle);
        if (!layer) return;
        layer->clear();
        layer->prepareNextTutorial();
        _battle->tutorialBuildSecondHeroHouse();
    };
    _tutorialListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        onHouseTouchCancelled(t, e);
    };
    // A negative fixed priority is served before the listeners of the scene graph, so this one
    // gets the touch ahead of the house's own listener and swallows it.
    getEventDispatcher()->addEventListenerWithFixedPriority(_tutorialListener, -1);
    tutorial->setAsStuckWithCallback(nullptr);
    engine::Sprite* finger = engine::Sprite::createWithSpriteFrameName("finger0.png");
    if (!finger) finger = engine::Sprite::createPlaceholder("finger0.png", engine::Size(60, 80));
    finger->setAnchorPoint(engine::Vec2(0.315f, 0.816f));
    finger->setScale(Config::ratio());
    // The house's position is in its parent's space; it goes through world space into the tutorial
    // layer's, where the finger is placed. The finger then moves 144 units to the right and back,
    // once a second.
    const engine::Vec2 from = tutorial->convertToNodeSpace(getParent()->convertToWorldSpace(getPosition()));
    const engine::Vec2 to = from + engine::Vec2(kTutorialFingerReach, 0);
    finger->setPosition(from);
    tutorial->addChild(finger);
    finger->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(0.5f, to), engine::MoveTo::create(0.5f, from))));
}

void HeroHouse::removeTutorialListener() {
    // Called from the start and the end of the step, from onExit() and from the destructor, so a
    // call without a listener must do nothing.
    if (!_tutorialListener) return;
    // There may be no director left when a house is destroyed late. Then there is no dispatcher to
    // tell, and just the reference is given up.
    if (engine::Director* director = engine::Director::peekInstance())
        director->getEventDispatcher()->removeEventListener(_tutorialListener);
    _tutorialListener->release();
    _tutorialListener = nullptr;
}
