// Hero: routes walked one straight step at a time, teleport and door steps, delivers and the
// orders that start them.
#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "battle/WayPoint.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "units/heroes/Hero.h"

namespace {

// A two-point route from `from` to `to` that skips the path search.
engine::Array* straightRoute(const engine::Vec2& from, const engine::Vec2& to) {
    engine::Array* route = engine::Array::create();
    for (const engine::Vec2& p : {from, to}) {
        WayPoint* point = WayPoint::create();
        point->setPosition(p);
        route->addObject(point);
    }
    return route;
}

} // namespace

void Hero::setWay(engine::Array* route) {
    keep(way, route);
}

// Runs the same search as findWay() but drops the route, so the current walk is left alone.
// Outside a battle the answer is false.
bool Hero::canFindWay(const engine::Vec2& point) {
    BattleContext* battle = activeGameLayer();
    if (!battle) return false;
    engine::Array* route = battle->findWay(getPosition(), point);
    return route && route->count() > 0;
}

// Both points are written before the switch, so whatever the state change reads already holds the
// new target.
void Hero::goToPoint(const engine::Vec2& point) {
    _control.commandedPoint = point;
    _control.standPoint = point;
    switchState(HeroControl::kMove);
}

void Hero::findWay(const engine::Vec2& point) {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    engine::Array* route = battle->findWay(getPosition(), point);
    // No way: the hero goes on with what it was doing.
    if (!route || route->count() == 0) return;
    // The old step ends in walkCallBack(); left running, it would advance routeIndex on the new
    // route.
    stopActionByTag(kStepTag);
    // A door step blinks the hero, so one cut off halfway may leave it hidden.
    setVisible(true);
    _control.motionState = HeroControl::kIdle;
    routeIndex = 0;
    setWay(route);
    run();
}

void Hero::forceMoveToPoint(const engine::Vec2& point) {
    stand();
    setWay(straightRoute(getPosition(), point));
    routeIndex = 0;
    run();
    // Set to kMove so that runEnd() switches to kStand on arrival.
    _control.controlState = HeroControl::kMove;
    _control.commandedPoint = point;
    _control.standPoint = point;
}

// Unlike forceMoveToPoint(), this leaves commandedPoint as it was. Under kReturn, runEnd()
// switches to kStand without looking for a door at the route's end.
void Hero::moveToPointWithFree(const engine::Vec2& point) {
    stand();
    _control.standPoint = point;
    _control.controlState = HeroControl::kReturn;
    setWay(straightRoute(getPosition(), point));
    routeIndex = 0;
    run();
}

// Starts just one leg, from routeIndex to the point after it. The leg's closing callback,
// walkCallBack(), moves the index on and calls run() again, so the route is walked as a chain of
// actions. With no route, or at its last point, nothing starts.
void Hero::run() {
    if (!way || routeIndex + 1 >= way->count()) return;
    auto* a = static_cast<WayPoint*>(way->objectAtIndex(routeIndex));
    auto* b = static_cast<WayPoint*>(way->objectAtIndex(routeIndex + 1));
    const engine::Vec2 to = b->getPosition();
    engine::FiniteTimeAction* step = nullptr;
    // The jump is taken only when the next point is the one this point's teleport number names;
    // otherwise even a door or teleport point is walked from like a normal one.
    const bool linked = a->getTeleport() == b->getFlag();
    if ((a->getType() == WPTypeNormal || a->getType() == WPTypeTeleport) && linked) {
        // A teleport point: placed at its target at once.
        stand();
        step = engine::Place::create(to);
        _control.motionState = HeroControl::kPlacing;
    } else if (a->getType() == WPTypeDoor && linked) {
        showTeleportEffect();
        _control.motionState = HeroControl::kPlacing;
        step = engine::Sequence::create(engine::Blink::create(0.3f, 4), engine::Place::create(to), nullptr);
    } else {
        _control.motionState = HeroControl::kWalking;
        // The length is taken between the way points, not from where the hero stands. A leg of 120
        // at getMoveSpeed() 60 lasts 2 s, and the outer Speed at 1.5 shortens that to about 1.33
        // s.
        const float length = a->getPosition().distance(to);
        step = engine::MoveTo::create(length / getMoveSpeed(), to);
        bool turned = false;
        // Two points in the same place give no usable angle, so the hero keeps its facing.
        if (length > 1e-6f) turned = setDirection((to - a->getPosition()).getAngle());
        // The walk loop carries over from leg to leg and is restarted only on a turn or when none
        // is playing; restarting it on each leg would jump back to the first frame.
        if (roleSprite && (turned || !roleSprite->getActionByTag(kWalkTag))) {
            roleSprite->stopActionByTag(kWalkTag);
            if (engine::Animate* walk = getWalkAnimate()) {
                engine::Speed* loop = engine::Speed::create(engine::RepeatForever::create(walk), moveSpeed());
                loop->setTag(kWalkTag);
                showWithAction(loop);
            }
        }
    }
    engine::Speed* action = engine::Speed::create(
        engine::Sequence::create(step, engine::CallFunc::create([this] { walkCallBack(); }), nullptr),
        moveSpeed());
    action->setTag(kStepTag);
    runAction(action);
}

// The index has to move before runEnd() tests it. With three points, index 1 still has a leg ahead
// (2 < 3) and run() goes on; index 2 has none (3 < 3 fails) and the route is over.
void Hero::walkCallBack() {
    ++routeIndex;
    _control.motionState = HeroControl::kIdle;
    if (!runEnd()) run();
}

// Returns true once no leg is left, which includes having no route, and rewinds routeIndex for the
// next one.
bool Hero::runEnd() {
    if (way && routeIndex + 1 < way->count()) return false;
    routeIndex = 0;
    if (roleSprite) roleSprite->stopActionByTag(kWalkTag);
    if (_control.controlState == HeroControl::kMove) {
        switchState(HeroControl::kStand);
        auto* last = way ? static_cast<WayPoint*>(way->getLastObject()) : nullptr;
        // A route that stops on a door has no next point to link to, so its teleport number is
        // used as an index into the hero points: number 2 delivers the hero to hero point 2.
        if (last && last->getTeleport() >= 0 && last->getType() == WPTypeDoor) {
            BattleContext* battle = activeGameLayer();
            // A door number outside the hero points leads nowhere.
            if (WayPoint* exit = battle ? battle->getHeroPointByIndex(last->getTeleport()) : nullptr)
                deliverToPoint(exit->getPosition());
        }
    } else if (_control.controlState == HeroControl::kReturn) {
        switchState(HeroControl::kStand);
    }
    return true;
}

void Hero::deliverToPoint(const engine::Vec2& point) {
    showTeleportEffect();
    _control.motionState = HeroControl::kDelivering;
    engine::Speed* action = engine::Speed::create(
        engine::Sequence::create(engine::Blink::create(0.3f, 4), engine::Place::create(point),
                                 engine::CallFunc::create([this] { deliverCallBack(); }), nullptr),
        moveSpeed());
    action->setTag(kDeliverTag);
    runAction(action);
}

// The move happens between the two fades, while the hero is transparent. The whole takes 0.4 s at
// a moveSpeed() of 1 and 0.2 s at 2.
void Hero::deliverWithFadeToPoint(const engine::Vec2& point) {
    _control.motionState = HeroControl::kDelivering;
    engine::Speed* action = engine::Speed::create(
        engine::Sequence::create(engine::FadeOut::create(0.2f), engine::Place::create(point),
                                 engine::FadeIn::create(0.2f),
                                 engine::CallFunc::create([this] { deliverCallBack(); }), nullptr),
        moveSpeed());
    action->setTag(kDeliverTag);
    runAction(action);
}

void Hero::deliverCallBack() {
    _control.motionState = HeroControl::kIdle;
    // Only a delivery made under kDeliver settles the hero here. One begun by runEnd() at a door
    // comes after the switch to kStand and just needs its motion state cleared.
    if (_control.controlState == HeroControl::kDeliver) standCurrentPoint();
}
