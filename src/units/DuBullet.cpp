// DuBullet: the poison splash.
#include "units/DuBullet.h"

#include <vector>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"

DuBullet* DuBullet::create() {
    return engine::createAndInit<DuBullet>();
}

bool DuBullet::init() {
    if (insideSpriteInit()) return BaseBullet::init();
    if (!initFrameInsideInit("t6-k-0.png")) return false;
    setAnchorPoint(engine::Vec2(0.779f, 0.55f));
    return true;
}

void DuBullet::collision() {
    engine::RefPtr<DuBullet> keep(this);
    takeEffect();
    QXAudioManager::getInstance()->playEffect("t6Attack", false, 1.0f, 0.0f, 1.0f);
    setSpriteFrame("t6-k-1.png");
    setAnchorPoint(engine::Vec2(0.518f, 0.205f));
    setRotation(0);
    if (engine::Animate* splash = engine::Animate::create(FrameAnimationHelper::animation("t6-k-", 6, 0.08f, 1)))
        runAction(engine::Sequence::create(splash, engine::RemoveSelf::create()));
    else
        removeFromParent();
}

void DuBullet::takeEffect() {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    const engine::Vec2 here = getPosition();
    const float limit = range * range;
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), here, range, near);
    // The splash does not look at the enemies' state.
    for (Enemy* e : near) {
        if (e->isFlying() && !canHurtFly) continue;
        if (here.distanceSquared(e->getCenter()) >= limit) continue;
        e->hurtEffect();
        e->beAttacked(hurtValue, hurtFrom, hurtProperty);
        e->wdDamageShow(remainTime, duHurt, effectType, hurtFrom);
        e->wuXingHurt(hurtValue, hurtProperty.wuXing, hurtFrom);
    }
    for (engine::Ref* r : *battle->getBarriers()) {
        auto* barrier = dynamic_cast<Enemy*>(r);
        if (!barrier || here.distanceSquared(barrier->getCenter()) >= limit) continue;
        barrier->hurtEffect();
        barrier->beAttacked(hurtValue, -1, hurtProperty);
    }
}
