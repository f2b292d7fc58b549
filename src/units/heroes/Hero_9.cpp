// Hero_9: the damage aura.
#include "units/heroes/Hero_9.h"

#include <vector>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "render/Sprite.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/heroes/HeroSkillTable.h"

// Damages the enemies around the hero in regular pulses for a limited time. skillBegin goes
// straight to xfz, which adds the aura sprite and the looped sound and starts two timers: one
// calls skillDamageUpdate for each pulse, the other calls skillEnd.
bool Hero_9::init() {
    if (!initAsType(9)) return false;
    radius = HeroSkillTable::row(9).radius;
    addSheets({"animation/hero/cj-s-animation.plist"});
    return true;
}

float Hero_9::skillDamage() {
    return HeroSkillTable::skillDamage(9, getDamage(), skillLevel());
}

void Hero_9::skillBegin() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    xfz();
}

void Hero_9::xfz() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    loopSound = playSkillSound("lzsSkill", true);
    engine::Sprite* aura = effectSprite("cj-s-0.png");
    aura->setAnchorPoint(engine::Vec2(0.487f, 0.31f));
    // The name is how skillEnd finds the aura again, as no pointer to it is kept.
    addChild(aura, -1, "sprite_skill");
    aura->runAction(frameLoop("cj-s-", 4, 0.1f));
    schedule([this](float dt) { skillDamageUpdate(dt); }, HeroSkillTable::row(9).period, "aura_pulse");
    scheduleOnce([this](float) { skillEnd(nullptr); }, HeroSkillTable::skillTime(9, skillLevel()),
                 "skill_end");
}

void Hero_9::skillDamageUpdate(float) {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    const float damage = skillDamage();
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), getPosition(), radius, near);
    for (Enemy* enemy : near) {
        // An enemy already dead this frame (a tower's kill) is neither hit nor paid again.
        if (!enemy->isOnField() || getPosition().distanceSquared(enemy->getPosition()) >= radius * radius)
            continue;
        enemy->beAttacked(damage, heroType, hurtProperty);
        enemy->hurtEffect();
        // The state is read after the hit, so gold drops only for an enemy that is dead once this
        // pulse has struck it.
        if (enemy->getState() == Enemy::kDead)
            battle->enemyDropGold(static_cast<int>(enemy->deathGold() * 1.0f));
    }
}

void Hero_9::skillEnd(engine::Node*) {
    removeChildByName("sprite_skill");
    unschedule("aura_pulse");
    stopSkillSound(loopSound);
}

void Hero_9::onExit() {
    stopSkillSound(loopSound);
    Hero::onExit();
}
