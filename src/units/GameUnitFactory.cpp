// GameUnitFactory: enemies, towers and heroes for the battle.
#include "units/GameUnitFactory.h"

#include "battle/BattleParts.h"
#include "units/BuffPro.h"
#include "units/Enemy.h"
#include "units/StaticEnemy.h"
#include "units/Tower.h"
#include "units/heroes/Hero.h"

// Gives the battle one shared factory whose creators forward to the static creators of the unit
// classes, so a null from one of those reaches the caller unchanged. install() has to run before
// the battle asks BattleParts for a unit.
GameUnitFactory* GameUnitFactory::getInstance() {
    // A function-local static lives until the program ends, so the pointer install() hands out
    // stays valid.
    static GameUnitFactory factory;
    return &factory;
}

void GameUnitFactory::install() {
    BattleParts::setUnitFactory(getInstance());
    BuffPro::install();
}

BattleBarrier* GameUnitFactory::createBarrier(int id) {
    return StaticEnemy::create(id);
}

BattleEnemy* GameUnitFactory::creatWithType(int type) {
    return Enemy::creatWithType(type);
}

BattleTower* GameUnitFactory::createTower(int id, int lv) {
    return Tower::create(id, lv);
}

BattleHero* GameUnitFactory::createHero(int type) {
    return Hero::create(type);
}

void GameUnitFactory::loadHeroImage(int type) {
    Hero::loadHeroImage(type);
}
