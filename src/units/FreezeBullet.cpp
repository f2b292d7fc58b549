// FreezeBullet: freeze splash of the water tower.
#include "units/FreezeBullet.h"

#include <vector>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "foundation/QXParticleManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/particles/ParticleSystemQuad.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/EnemyStatus.h"
#include "units/Tracking.h"

FreezeBullet* FreezeBullet::createWithSpriteFrameName(const std::string& frame) {
    auto* b = new FreezeBullet();
    if (!b->initWithSpriteFrameName(frame)) {
        delete b;
        return nullptr;
    }
    engine::Node* holder = engine::Node::create();
    holder->setPosition(engine::Vec2(b->getContentSize().width / 2.0f, b->getContentSize().height / 2.0f));
    b->addChild(holder, 0, kSplashTag);
    if (engine::ParticleSystemQuad* splash = QXParticleManager::getInstance()->getParticleNode("freeze-splash.plist"))
        holder->addChild(splash);
    b->autorelease();
    return b;
}

void FreezeBullet::update(float) {
    if (!tracking) {
        tracking = Tracking::create();
        addChild(tracking);
        tracking->beginTrack();
    }
    if (collided || !tracking->getTarget()) return;
    if (isPathCollision(tracking->getTowardPosition(), getPosition(), dynamic_cast<Enemy*>(tracking->getTarget())))
        collisioned();
}

void FreezeBullet::collisioned() {
    engine::RefPtr<FreezeBullet> keep(this);
    collided = true;
    frozen();
    removeChildByTag(kSplashTag, true);
    engine::Animation* burst = FrameAnimationHelper::animation("pj-", 5, 0.1f);
    if (engine::Animate* a = engine::Animate::create(burst))
        runAction(engine::Sequence::create(a, engine::RemoveSelf::create()));
    else
        removeFromParent();
}

void FreezeBullet::frozen() {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    const engine::Vec2 here = getPosition();
    const float limit = range * range;
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), here, range, near);
    for (Enemy* e : near) {
        if (!e->isOnField() || here.distanceSquared(e->getCenter()) >= limit) continue;
        e->freezeShow(remainTime, freezeValue, kEnemyStatusFreeze, hurtFrom);
        e->beAttacked(hurtValue, hurtFrom, hurtProperty);
        e->wuXingHurt(hurtValue, hurtProperty.wuXing, hurtFrom);
    }
    for (engine::Ref* r : *battle->getBarriers()) {
        auto* barrier = dynamic_cast<Enemy*>(r);
        if (barrier && here.distanceSquared(barrier->getCenter()) < limit)
            barrier->beAttacked(hurtValue, hurtFrom, hurtProperty);
    }
}
