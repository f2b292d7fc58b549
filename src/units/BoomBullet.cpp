// BoomBullet: the earth tower's exploding shell.
#include "units/BoomBullet.h"

#include <vector>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/SpriteFrameCache.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"

BoomBullet* BoomBullet::createWithLv(int lv) {
    auto* b = new BoomBullet();
    if (!b->initWithLv(lv)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool BoomBullet::initWithLv(int level) {
    lv = level;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/tower/t3-k-animation.plist");
    return initWithSpriteFrameName(CommonUtiles::formatString("t3-ball-l%d.png", lv));
}

void BoomBullet::collision() {
    engine::RefPtr<BoomBullet> keep(this);
    setSpriteFrame(CommonUtiles::formatString("t3-k-l%d-0.png", lv));
    setAnchorPoint(engine::Vec2(0.5f, 0.293f));
    const std::string stem = CommonUtiles::formatString("t3-k-l%d-", lv);
    engine::Animate* rise = engine::Animate::create(FrameAnimationHelper::animation(stem, 4, 0.13f, 0));
    engine::Animate* fall = engine::Animate::create(FrameAnimationHelper::animation(stem, 2, 0.13f, 4));
    auto* blast = engine::CallFunc::create([this] { boom(); });
    if (rise && fall)
        runAction(engine::Sequence::create(rise, blast, fall, engine::RemoveSelf::create()));
    else
        runAction(engine::Sequence::create(blast, engine::RemoveSelf::create()));
}

void BoomBullet::boom() {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    const engine::Vec2 here = getPosition();
    const float limit = range * range;
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), here, range, near);
    // The blast does not look at the enemies' state.
    for (Enemy* e : near) {
        if (e->isFlying() || here.distanceSquared(e->getCenter()) >= limit) continue;
        e->beAttacked(hurtValue, -1, hurtProperty);
        e->wuXingHurt(hurtValue, hurtProperty.wuXing, hurtFrom);
    }
    for (engine::Ref* r : *battle->getBarriers()) {
        auto* barrier = dynamic_cast<Enemy*>(r);
        if (barrier && here.distanceSquared(barrier->getCenter()) < limit) barrier->beAttacked(hurtValue, -1, hurtProperty);
    }
}
