// Hero_18: the certain-kill strike.
#include "units/heroes/Hero_18.h"

#include <vector>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "render/Sprite.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/heroes/HeroSkillTable.h"

bool Hero_18::init() {
    if (!initAsType(18)) return false;
    listenForTouches([this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); }, nullptr,
                     [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); });
    return true;
}

float Hero_18::getSkillCD() {
    // The table works on the base class's cool-down: 60 s at level 4 becomes 48 s.
    return HeroSkillTable::skillCD(18, Hero::getSkillCD(), skillLevel());
}

void Hero_18::skillBegin() {
    putStateBack();
    stand();
    waiting = true;
    // Closes the window if no tap comes; a tap gets there first through onTouchEnded, and end()
    // then cancels this timer.
    scheduleOnce([this](float) { end(); }, HeroSkillTable::row(18).window, "skill_window");
    showLocationPrompt();
}

bool Hero_18::onTouchBegan(engine::Touch*, engine::Event*) {
    // Only a touch that begins inside the window and outside a pause is taken, so one cast gives
    // at most one strike.
    return waiting && !gameIsPaused();
}

void Hero_18::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // strike() reads the member, so the point has to be set first.
    point = snappedTouch(touch);
    strike();
    end();
}

void Hero_18::end() {
    unschedule("skill_window");
    waiting = false;
    hideSkillAlert();
}

void Hero_18::strike() {
    // The flash and the damage are independent: without a parent the enemies are still hit, and
    // without a battle the flash still plays.
    if (engine::Node* parent = getParent()) {
        engine::Sprite* flash = effectSprite("rxq-s-0.png");
        flash->setScale(2.0f);
        flash->setAnchorPoint(engine::Vec2(0.5f, 0.128f));
        flash->setPosition(point);
        parent->addChild(flash, footZOrderAt(point.y));
        flash->runAction(
            engine::Sequence::create(frameAnimate("rxq-s-", 7, 0.1f), engine::RemoveSelf::create(), nullptr));
    }
    if (BattleContext* battle = activeGameLayer()) {
        const HeroSkillTable::Row& row = HeroSkillTable::row(18);
        // beAttacked takes the hero's own property record, so the certain kill is written into it
        // for this strike and the old value put back after the loop. An early return in between
        // would leave normal attacks deadly.
        const float deadly = hurtProperty.deadlyAttack;
        hurtProperty.deadlyAttack = 1.0f;
        const float damage = HeroSkillTable::skillDamage(18, getDamage(), skillLevel());
        std::vector<Enemy*> near;
        // Collects the candidates first, so the hits below walk this separate list and not the
        // battle's own.
        EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), point, row.radius, near);
        for (Enemy* enemy : near) {
            // The exact test, on squares to save the root: with a radius of 100 the limit is
            // 10000, so an enemy at 99 is hit and one at exactly 100 is not.
            if (point.distanceSquared(enemy->getPosition()) >= row.radius * row.radius) continue;
            enemy->hurtEffect();
            enemy->beAttacked(damage, heroType, hurtProperty);
        }
        hurtProperty.deadlyAttack = deadly;
    }
    playSkillSound("rxqSkill");
}

void Hero_18::onExit() {
    // Takes the prompt away when the hero leaves with the window still open.
    hideSkillAlert();
    Hero::onExit();
}
