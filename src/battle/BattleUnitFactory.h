// BattleUnitFactory: how the battle layer makes units without naming a unit class. The units'
// module registers the real factory in BattleParts; tests register doubles. A null result is
// a unit that cannot be made: the battle skips it (or, for the controlled hero, refuses the
// level).
#pragma once

class BattleBarrier;
class BattleEnemy;
class BattleHero;
class BattleTower;

class BattleUnitFactory {
  public:
    virtual ~BattleUnitFactory() = default;

    // An enemy of type 0-16 (autoreleased), or null.
    virtual BattleEnemy* creatWithType(int type) = 0;
    // The arrow that runs ahead of a wave along one of its routes.
    virtual BattleEnemy* createPreWalk() = 0;
    // A destructible barrier of the barrier table's kind, or null.
    virtual BattleBarrier* createBarrier(int id) = 0;
    // A tower of kind 0-7 at upgrade level 0-2, or null.
    virtual BattleTower* createTower(int id, int lv) = 0;
    // A hero of type 0-25, or null.
    virtual BattleHero* createHero(int type) = 0;
    // Adds the hero type's sprite sheets to the frame cache.
    virtual void loadHeroImage(int type) = 0;
};
