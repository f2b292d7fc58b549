// GameUnitFactory: the battle's unit factory over the unit classes: enemies by type
// (Enemy::creatWithType), barriers by kind (StaticEnemy::create), towers by kind and level
// (Tower::create) and heroes by type (Hero::create). Kinds of units built elsewhere (route
// arrows) give null here until their classes are added.
// install() registers it as the battle's factory, and the pickups as the battle's drops.
#pragma once

#include "battle/BattleUnitFactory.h"

class GameUnitFactory : public BattleUnitFactory {
  public:
    static GameUnitFactory* getInstance();
    // Registers the factory in BattleParts.
    static void install();

    BattleEnemy* creatWithType(int type) override;
    BattleEnemy* createPreWalk() override { return nullptr; }
    BattleBarrier* createBarrier(int id) override;
    BattleTower* createTower(int id, int lv) override;
    BattleHero* createHero(int type) override;
    void loadHeroImage(int type) override;
};
