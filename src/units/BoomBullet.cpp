// BoomBullet: the earth tower's exploding shell.
#include "units/BoomBullet.h"

#include <vector>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/SpriteFrameCache.h"
#include "units/Enemy.h"

// Builds the shell for a level and plays its end: collision swaps the picture, runs the blast
// frames and calls boom between them, and boom deals the damage. The level picks the frame names,
// so it must be set before either picture is looked up. The shell removes itself as the last step
// of the sequence.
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
    // The frames must be in the cache before the next line asks for one by name.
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
    // The rising part has four frames of 0.13 s, so the damage falls about 0.52 s after collision
    // is called.
    auto* blast = engine::CallFunc::create([this] { boom(); });
    // Without the frames the damage is still dealt, and the shell still goes.
    if (rise && fall)
        runAction(engine::Sequence::create(rise, blast, fall, engine::RemoveSelf::create()));
    else
        runAction(engine::Sequence::create(blast, engine::RemoveSelf::create()));
}

void BoomBullet::boom() {
    // The blast runs later than collision, so the battle may be gone by now.
    if (!activeGameLayer()) return;
    std::vector<Enemy*> hit;
    // The blast does not look at the enemies' state.
    enemiesWithin(range, hit);
    for (Enemy* e : hit) {
        if (e->isFlying()) continue;
        e->beAttacked(hurtValue, -1, hurtProperty);
        e->wuXingHurt(hurtValue, hurtProperty.wuXing, hurtFrom);
    }
    // The same vector is reused, as barriersWithin clears it first. Barriers take the plain hit
    // without wuXingHurt.
    barriersWithin(range, hit);
    for (Enemy* barrier : hit)
        barrier->beAttacked(hurtValue, -1, hurtProperty);
}
