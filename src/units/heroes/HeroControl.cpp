// HeroControl: the per-frame state machine of a hero.
#include "units/heroes/HeroControl.h"

#include "units/heroes/HeroWorld.h"

// Entering a state only records the order and runs its entry action. Path searches, the skill and
// the fade wait for step(), once the motion gate opens. Entering the current state again makes
// previousControlState equal to it.
void HeroControl::switchState(int state) {
    previousControlState = controlState;
    controlState = state;
    switch (state) {
    case kStand:
        _world.stand();
        break;
    case kReturn:
        _world.stand();
        returnFlag = true;
        break;
    case kFight:
    case kKill:
        // 9.0 is above the 0.5 s interval, so the first fight step the gate lets through may
        // search a path without waiting.
        repathTimer = kRepathAtOnce;
        break;
    case kMove:
        moveFlag = true;
        _world.clearTarget();
        break;
    case kSkill:
        skillFlag = true;
        break;
    case kDeliver:
        deliverFlag = true;
        break;
    default:
        break;
    }
}

void HeroControl::standCurrentPoint() {
    // This point is also the centre of getClosedTarget()'s search and the place kReturn walks back
    // to, so moving it moves the area the hero guards.
    standPoint = _world.heroPosition();
    switchState(kStand);
}

bool HeroControl::attackCoolDown() const {
    return attackTimer > _world.attackInterval();
}

// The order of the tests matters: placing blocks even a fresh skill, while a fresh skill passes
// every other motion. Once its flag is cleared, the skill state waits like the others.
bool HeroControl::gateOpen() {
    const bool busy = motionState == kAttacking || motionState == kSkillAnimation;
    if (motionState == kPlacing) return false;
    // A prepared skill interrupts walking, attacking and delivering.
    if (controlState == kSkill && skillFlag) return true;
    if (controlState == kSkill) return !(busy || motionState == kDelivering);
    if (motionState == kDelivering) {
        // Only a new move or kill order cuts a deliver short.
        if (controlState != kMove && controlState != kKill) return false;
        // The running deliver has to stop before the new order's step starts a route of its own.
        _world.stand();
        motionState = kIdle;
        return true;
    }
    return !busy;
}

void HeroControl::step(float dt) {
    // Both timers run before the gate, so the cooldown also counts during the attack animation:
    // with a 1.0 s interval and a 0.6 s animation, 0.4 s remain after the hit.
    repathTimer += dt;
    attackTimer += dt;
    if (!gateOpen()) return;
    switch (controlState) {
    case kStand:
        if (_world.chooseClosestTarget()) switchState(kFight);
        break;
    case kReturn:
        if (_world.chooseClosestTarget()) {
            switchState(kFight);
        } else if (returnFlag) {
            // The walk back starts once, but walking leaves the gate open, so later frames still
            // look for enemies on the way.
            returnFlag = false;
            _world.findWay(standPoint);
        }
        break;
    case kFight:
    case kKill:
        fightStep();
        break;
    case kMove:
        if (moveFlag) {
            moveFlag = false;
            _world.findWay(commandedPoint);
        }
        break;
    case kSkill:
        if (skillFlag) {
            skillFlag = false;
            _world.skillBegin();
        }
        break;
    case kDeliver:
        if (deliverFlag) {
            deliverFlag = false;
            _world.deliverWithFadeToPoint(deliverPoint);
        }
        break;
    default:
        break;
    }
}

void HeroControl::fightStep() {
    if (_world.hasTarget() && _world.targetOnField() && _world.targetCanBeFound()) {
        if (_world.targetAttackable() && _world.targetInAttackRange()) {
            if (attackCoolDown()) {
                attackTimer = 0.0f;
                _world.stand();
                _world.attack();
            }
            // In reach but still cooling down, the hero neither searches a path nor changes
            // target.
            return;
        }
        if (repathTimer <= kRepathInterval) return;
        repathTimer = 0.0f;
        // A fight may move to a closer enemy at each new path search; a kill order skips the
        // choice and keeps its enemy.
        if (controlState == kFight && !_world.chooseClosestTarget()) {
            switchState(kReturn);
            return;
        }
        _world.findWay(_world.targetPosition());
        return;
    }
    // No usable target: an ordered kill of an enemy that hid lets go of the selection mark.
    if (controlState == kKill && _world.hasTarget() && !_world.targetCanBeFound()) _world.hideSelectSprite();
    if (controlState == kKill)
        standCurrentPoint();
    else
        switchState(kReturn);
}

void HeroControl::attackCallBack() {
    motionState = kIdle;
    repathTimer = kRepathAtOnce;
    _world.dealAttack();
    if (_world.hasTarget()) return;
    // An order given during the animation has already changed the state; then neither branch
    // applies and the order goes on.
    if (controlState == kFight)
        switchState(kReturn);
    else if (controlState == kKill)
        standCurrentPoint();
}
