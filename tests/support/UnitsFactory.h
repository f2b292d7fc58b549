// A unit factory for battles on the harness with the real units: enemies, towers and heroes come
// from GameUnitFactory, the rest (route arrows, barriers) from the doubles. Header-only; shared by
// the unit tests and the benchmarks.
#pragma once

#include "BattleDoubles.h"
#include "units/GameUnitFactory.h"

namespace battletest {

class UnitsFactory : public FakeUnitFactory {
  public:
    BattleEnemy* creatWithType(int type) override {
        return GameUnitFactory::getInstance()->creatWithType(type);
    }
    BattleTower* createTower(int id, int lv) override {
        return GameUnitFactory::getInstance()->createTower(id, lv);
    }
    BattleHero* createHero(int type) override { return GameUnitFactory::getInstance()->createHero(type); }
    void loadHeroImage(int type) override { GameUnitFactory::getInstance()->loadHeroImage(type); }
};

} // namespace battletest
