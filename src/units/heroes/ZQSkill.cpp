// ZQSkill: the storm.
#include "units/heroes/ZQSkill.h"

#include <vector>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "battle/GameLayer.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/heroes/Hero.h"

ZQSkill* ZQSkill::create() {
    auto* storm = new ZQSkill();
    if (!storm->init()) {
        delete storm;
        return nullptr;
    }
    storm->autorelease();
    return storm;
}

bool ZQSkill::init() {
    if (!engine::Node::init()) return false;
    // The frames must be loaded before fire asks for its sprite by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/hero/zq-s-animation.plist");
    hurtFrom = 23;
    return true;
}

// The sprite is a child of the storm, so it goes with it and the callbacks can hold a plain
// pointer to it. Damage, range and remain time must be set before the opening ends, since fire1
// uses them at once.
void ZQSkill::fire() {
    engine::Sprite* sprite = Hero::effectSprite("zq-s-0.png");
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.229f));
    sprite->setScale(2.0f);
    addChild(sprite);
    sprite->runAction(engine::Sequence::create(Hero::frameAnimate("zq-s-", 3, 0.1f),
                                               engine::CallFunc::create([this, sprite] { fire1(sprite); }),
                                               nullptr));
}

void ZQSkill::fire1(engine::Sprite* sprite) {
    sprite->runAction(Hero::frameLoop("zq-s-", 7, 0.1f, 3));
    // The close is timed from the end of the opening. With a remain time of 4.5 s the hits fall at
    // 0, 1, 2, 3 and 4 s, the first by the direct call below.
    scheduleOnce([this, sprite](float) { fire2(sprite); }, remainTime, "storm_close");
    damageLogic(0.0f);
    schedule([this](float dt) { damageLogic(dt); }, 1.0f, "storm_hits");
}

void ZQSkill::damageLogic(float) {
    BattleContext* battle = GameLayer::activeGameLayer();
    if (!battle) return;
    const engine::Vec2 centre = getPosition();
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), centre, hurtRange, near);
    for (Enemy* enemy : near) {
        // The test is strict, so an enemy exactly at the range is spared, and the default range of
        // 0 hits nobody.
        if (centre.distanceSquared(enemy->getPosition()) >= hurtRange * hurtRange) continue;
        enemy->beAttacked(damage, hurtFrom, hurtProperty);
        enemy->wuXingHurt(damage, hurtProperty.wuXing, hurtFrom);
        enemy->hurtEffect();
    }
}

void ZQSkill::fire2(engine::Sprite* sprite) {
    sprite->stopAllActions();
    // The three closing frames from number 10 take 0.33 s; the hits are unscheduled at their
    // start, so closing does no damage.
    sprite->runAction(engine::Sequence::create(Hero::frameAnimate("zq-s-", 3, 0.11f, 10),
                                               engine::CallFunc::create([this] { fireEnd(); }), nullptr));
    unschedule("storm_hits");
}

void ZQSkill::fireEnd() {
    // The parent may hold the last reference, so nothing may touch the storm after this call.
    removeFromParent();
}
