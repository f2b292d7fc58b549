// Hero_1: the ground slam.
#include "units/heroes/Hero_1.h"

#include <vector>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/tmx/TMXTiledMap.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

// Slams the ground ahead of the hero, then hurts and slows the ground enemies around that spot.
// skillBegin plays the cast, its callback dl shows the slam and shakes the map, and skillEnd deals
// the hit 0.2 s later. The spot is worked out once in dl and kept in slamPoint, so the hit falls
// where the slam was drawn even if the hero has moved on.
bool Hero_1::init() {
    if (!initAsType(1)) return false;
    makeSkillAnimate("lk-%s-", 4, getAttackFre() * 0.25f);
    return true;
}

float Hero_1::skillDamage() {
    return HeroSkillTable::skillDamage(1, getDamage(), skillLevel());
}

void Hero_1::skillBegin() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    // The skill frames need their own anchor; dl sets ownAnchor again once they are over.
    if (roleSprite) roleSprite->setAnchorPoint(engine::Vec2(0.5f, 0.281f));
    playSkillAnimation(getSkillAnimate(), std::min(minAttackAnimationDuration(), getAttackFre()),
                       [this] { dl(); });
}

void Hero_1::dl() {
    putStateBack();
    stand();
    showFirstFrame(getIdleAnimate());
    if (roleSprite) roleSprite->setAnchorPoint(ownAnchor);
    slamPoint = HeroSkillGeometry::slamPoint(getPosition(), direction);
    addSheets({"animation/hero/dl-animation.plist"});
    if (BattleContext* battle = activeGameLayer()) {
        if (engine::TMXTiledMap* map = battle->getTiledMap()) {
            engine::Sprite* slam = effectSprite("dl-0.png");
            slam->setPosition(slamPoint);
            map->addChild(slam, 20, 101);
            slam->runAction(engine::Sequence::create(frameAnimate("dl-", 4, 0.2f),
                                                     engine::RemoveSelf::create(), nullptr));
            // The map swells by 0.05 and returns to the scale read here, for example 1.0 to 1.05
            // and back, in 0.14 s altogether.
            const float scale = map->getScale();
            map->runAction(engine::Sequence::create(
                engine::EaseExponentialOut::create(engine::ScaleTo::create(0.04f, scale + 0.05f)),
                engine::EaseExponentialOut::create(engine::ScaleTo::create(0.1f, scale)), nullptr));
        }
    }
    playSkillSound("lkSkill");
    // The cast picks the Ref overload; a bare nullptr would fit the inherited Node one just as
    // well and not compile.
    scheduleOnce([this](float) { skillEnd(static_cast<engine::Ref*>(nullptr)); }, 0.2f, "slam_hit");
}

void Hero_1::skillEnd(engine::Ref*) {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    const HeroSkillTable::Row& row = HeroSkillTable::row(1);
    const float damage = skillDamage();
    const float slow = HeroSkillTable::skillValue(1, skillLevel());
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), slamPoint, row.radius, near);
    for (Enemy* enemy : near) {
        // Candidates from the index are measured again: one exactly at the radius is still hit,
        // and flying ones are passed over.
        if (enemy->isFlying() || enemy->getPosition().distance(slamPoint) > row.radius) continue;
        enemy->vertigoShow(row.statusTime, slow, 16, -1);
        enemy->beAttacked(damage, heroType, hurtProperty);
    }
}
