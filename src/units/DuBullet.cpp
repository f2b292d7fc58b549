// DuBullet: the poison splash.
#include "units/DuBullet.h"

#include <vector>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "units/Enemy.h"

DuBullet* DuBullet::create() {
    return engine::createAndInit<DuBullet>();
}

bool DuBullet::init() {
    // While insideSpriteInit() is true only BaseBullet::init() runs, so a nested init() does not
    // load the frame a second time.
    if (insideSpriteInit()) return BaseBullet::init();
    if (!initFrameInsideInit("t6-k-0.png")) return false;
    setAnchorPoint(engine::Vec2(0.779f, 0.55f));
    return true;
}

void DuBullet::collision() {
    // This reference keeps the bullet alive until the method returns, since removeFromParent()
    // below may drop the last other one.
    engine::RefPtr<DuBullet> keep(this);
    takeEffect();
    QXAudioManager::getInstance()->playEffect("t6Attack", false, 1.0f, 0.0f, 1.0f);
    setSpriteFrame("t6-k-1.png");
    setAnchorPoint(engine::Vec2(0.518f, 0.205f));
    setRotation(0);
    // RemoveSelf ends the sequence, so the bullet leaves the scene only after its splash has
    // played; without an animation it goes at once.
    if (engine::Animate* splash = engine::Animate::create(FrameAnimationHelper::animation("t6-k-", 6, 0.08f, 1)))
        runAction(engine::Sequence::create(splash, engine::RemoveSelf::create()));
    else
        removeFromParent();
}

void DuBullet::takeEffect() {
    if (!activeGameLayer()) return;
    std::vector<Enemy*> hit;
    // The splash does not look at the enemies' state.
    enemiesWithin(range, hit);
    for (Enemy* e : hit) {
        if (e->isFlying() && !canHurtFly) continue;
        e->hurtEffect();
        e->beAttacked(hurtValue, hurtFrom, hurtProperty);
        e->wdDamageShow(remainTime, duHurt, effectType, hurtFrom);
        e->wuXingHurt(hurtValue, hurtProperty.wuXing, hurtFrom);
    }
    barriersWithin(range, hit);
    for (Enemy* barrier : hit) {
        barrier->hurtEffect();
        // Barriers take the direct hit alone: no poison status, no element roll, and a source of
        // -1 in place of hurtFrom.
        barrier->beAttacked(hurtValue, -1, hurtProperty);
    }
}
