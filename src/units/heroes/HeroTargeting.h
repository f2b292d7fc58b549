// HeroTargeting: the choice of the enemy a hero fights, over plain views of the enemies.
//
// The search area is centred on the hero's stand point (the find range around it), the
// nearness is measured from where the hero is. The kept target stays the candidate while it is
// on the field, can be found and lies in the area (a defence hero's also within its attack
// range or its house's), but it is never measured: any other eligible enemy strictly nearer
// than the find range replaces it, and a tie goes to the earlier entry of the list.
#pragma once

#include <vector>

#include "base/Geometry.h"

class HeroTargeting {
  public:
    struct Enemy {
        // Who it is (the caller's node); compared with the kept target, never read.
        const void* id = nullptr;
        engine::Vec2 position;
        // Neither dead nor arrived at the castle.
        bool onField = true;
        // Not hiding.
        bool canBeFind = true;
        // The hero may strike it.
        bool canAttack = true;
    };
    struct Seeker {
        engine::Vec2 position;
        engine::Vec2 standPoint;
        float findRange = 200.0f;
        float attackRange = 0.0f;
        // A defence hero takes only enemies within its attack range (or its house's range).
        bool defence = false;
        bool hasHouse = false;
        engine::Vec2 housePosition;
        float houseRange = 0.0f;
    };

    // The enemy to fight: an entry of `enemies` (in battle list order), the kept target, or
    // null. `kept` may be null.
    static const void* closest(const Seeker& seeker, const Enemy* kept, const std::vector<Enemy>& enemies);

    // The search radius around the stand point: the model's range when it exceeds the floor
    // (300 while fighting, 200 otherwise), else the floor.
    static float findRange(float modelRange, bool fighting) {
        const float floor = fighting ? 300.0f : 200.0f;
        return modelRange > floor ? modelRange : floor;
    }

    static bool inStandRange(const Seeker& seeker, const engine::Vec2& position) {
        return seeker.standPoint.distanceSquared(position) < seeker.findRange * seeker.findRange;
    }
    static bool inAttackRange(const Seeker& seeker, const engine::Vec2& position) {
        return seeker.position.distanceSquared(position) < seeker.attackRange * seeker.attackRange;
    }
    static bool inHouseRange(const Seeker& seeker, const engine::Vec2& position) {
        return seeker.hasHouse &&
               seeker.housePosition.distanceSquared(position) < seeker.houseRange * seeker.houseRange;
    }
};
