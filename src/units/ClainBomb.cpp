// ClainBomb: hops between enemies.
#include "units/ClainBomb.h"

#include <vector>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/EnemyStatus.h"
#include "units/Tracking.h"

// Drives a chain of hops in which each arrival chooses the next target. beginClain sends the
// tracking to the first enemy, and its arrival callback calls arrived, which rolls the stun,
// counts the hop and either starts another leg or removes the bomb. The current target must be set
// before beginClain if the chain is to start at a given enemy. Enemies enter the hit list when a
// leg towards them begins, so the search prefers fresh ones.
ClainBomb* ClainBomb::create() {
    return engine::createAndInit<ClainBomb>();
}

ClainBomb::~ClainBomb() {
    ENGINE_SAFE_RELEASE(curTarget);
    ENGINE_SAFE_RELEASE(hitList);
}

bool ClainBomb::init() {
    if (!engine::Node::init()) return false;
    hopRange = 250.0f;
    stun = 0.0f;
    damage = 0.0f;
    maxHops = 4;
    hitList = engine::Array::create();
    hitList->retain();
    tracking = Tracking::create();
    tracking->arrivalCallback = [this](Tracking*) { arrived(); };
    addChild(tracking);
    return true;
}

void ClainBomb::setCurTarget(Enemy* enemy) {
    if (enemy == curTarget) return;
    // Retained before the release of the old one; null is allowed and clears the target.
    ENGINE_SAFE_RETAIN(enemy);
    ENGINE_SAFE_RELEASE(curTarget);
    curTarget = enemy;
}

Enemy* ClainBomb::nextEnemy() {
    BattleContext* battle = Enemy::activeGameLayer();
    if (!battle) return nullptr;
    // The search starts from the last enemy's position, or from the bomb's own when there is no
    // target yet.
    const engine::Vec2 from = curTarget ? curTarget->getPosition() : getPosition();
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), from, hopRange, near);
    Enemy* best = nullptr;
    // Starting the best at the squared range makes it the limit too: at 250 the bound is 62500,
    // and an enemy at exactly that distance is not chosen.
    float bestDistance = hopRange * hopRange;
    for (Enemy* e : near) {
        if (e == curTarget || hitList->containsObject(e)) continue;
        const float d = from.distanceSquared(e->getPosition());
        if (d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    // With no fresh enemy in range, the chain may return to one already hit. Two enemies A and B
    // alone are thus visited as A, B, A, B with four hops.
    if (best) return best;
    bestDistance = hopRange * hopRange;
    for (engine::Ref* r : *hitList) {
        auto* e = static_cast<Enemy*>(r);
        if (e == curTarget) continue;
        const float d = from.distanceSquared(e->getPosition());
        if (d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

void ClainBomb::trackTo(Enemy* enemy) {
    // A return visit adds the same enemy again, so the list may hold duplicates; they do not
    // change the nearest-enemy search.
    hitList->addObject(enemy);
    tracking->setTarget(enemy);
    tracking->acceleration = 2100.0f;
    tracking->initialSpeed = 200.0f;
    tracking->faceHeading = false;
    tracking->beginTrack();
}

void ClainBomb::beginClain() {
    // Removal from the parent may release the bomb before the method returns.
    engine::RefPtr<ClainBomb> keep(this);
    Enemy* first = curTarget ? curTarget : nextEnemy();
    if (!first) {
        removeFromParent();
        return;
    }
    setCurTarget(first);
    trackTo(first);
    // Started once for the whole chain: 180 degrees in 0.1 s is five turns a second, on the
    // tracking node and not on the bomb.
    tracking->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.1f, 180.0f)));
}

void ClainBomb::arrived() {
    engine::RefPtr<ClainBomb> keep(this);
    // curTarget is still the enemy just reached, so the stun must come before the target changes.
    // A chance of 0 skips the random draw.
    if (stun != 0 && stun > CommonUtiles::myRand_0_1() && curTarget)
        curTarget->vertigoShow(0.5f, 0.0f, kEnemyStatusVertigo, -1);
    ++hops;
    // Searched before setCurTarget, because the search measures from the enemy just reached and
    // leaves it out.
    Enemy* next = nextEnemy();
    setCurTarget(next);
    // hops counts arrivals: with maxHops 4, the third one still starts a leg (3 < 4) and the
    // fourth ends the chain.
    if (hops < maxHops && next) {
        trackTo(next);
    } else {
        tracking->stopTrack();
        removeFromParent();
    }
}
