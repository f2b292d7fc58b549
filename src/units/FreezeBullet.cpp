// FreezeBullet: freeze splash of the water tower.
#include "units/FreezeBullet.h"

#include <vector>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/QXParticleManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/particles/ParticleSystemQuad.h"
#include "units/Enemy.h"
#include "units/EnemyStatus.h"
#include "units/Tracking.h"

// Carries one shot from creation to its burst. Creation hangs the splash particles on a holder
// child tagged kSplashTag, and the first update() adds the Tracking child whose target later
// updates test for a hit. On a hit, collisioned() marks the shot, lets frozen() act on what is in
// range, then replaces the splash with the burst animation. The damage, range and freeze values
// are read at that moment, so they must be set before the shot lands.
FreezeBullet* FreezeBullet::createWithSpriteFrameName(const std::string& frame) {
    auto* b = new FreezeBullet();
    if (!b->initWithSpriteFrameName(frame)) {
        delete b;
        return nullptr;
    }
    engine::Node* holder = engine::Node::create();
    holder->setPosition(engine::Vec2(b->getContentSize().width / 2.0f, b->getContentSize().height / 2.0f));
    b->addChild(holder, 0, kSplashTag);
    // Without the particles the holder stays empty and the shot works as usual.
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
    // The node can still be updated while its burst plays; collided keeps the splash from being
    // applied a second time.
    if (collided || !tracking->getTarget()) return;
    if (isPathCollision(tracking->getTowardPosition(), getPosition(), dynamic_cast<Enemy*>(tracking->getTarget())))
        collisioned();
}

void FreezeBullet::collisioned() {
    // Removal from the parent may drop the last reference, so this one keeps the object alive
    // until the method returns.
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
    if (!activeGameLayer()) return;
    std::vector<Enemy*> hit;
    enemiesWithin(range, hit);
    for (Enemy* e : hit) {
        // Asked at each enemy's turn rather than when the list was filled, so an enemy that has
        // left the field meanwhile is passed over.
        if (!e->isOnField()) continue;
        e->freezeShow(remainTime, freezeValue, kEnemyStatusFreeze, hurtFrom);
        e->beAttacked(hurtValue, hurtFrom, hurtProperty);
        e->wuXingHurt(hurtValue, hurtProperty.wuXing, hurtFrom);
    }
    barriersWithin(range, hit);
    for (Enemy* barrier : hit)
        barrier->beAttacked(hurtValue, hurtFrom, hurtProperty);
}
