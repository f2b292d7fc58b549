// HitRules: how a hit becomes lost hit points, apart from any node. An ordinary hit may get the
// random spread of a hero's hit, kill outright, ignore defence or land critically; status damage
// only meets defence; a hit's elements roll their effects. Every draw is
// CommonUtiles::myRand_0_1, made in the order the rules name them, so a scripted random source
// replays a fight exactly. Enemy applies the results (numbers, hit points, statuses).
#pragma once

#include <vector>

#include "units/HurtProperty.h"

class HitRules {
  public:
    // What the enemy knows of itself when a hit lands.
    struct Target {
        bool boss = false;
        float curHp = 0.0f;
        // The enemy's defence as its statuses leave it.
        float defence = 0.0f;
        // Armour break in force: ordinary hits ignore defence.
        bool armourBroken = false;
    };
    struct Hit {
        float damage = 0.0f;
        // Sources 0 or more (heroes) show the damage as a number.
        bool showNumber = false;
        bool instantKill = false;
        bool critical = false;
    };
    // One element effect rolled by a hit, to be started on the enemy.
    struct ElementEffect {
        enum Kind { kBurn, kArmourBreak, kPoison };
        Kind kind = kBurn;
        float time = 0.0f;
        float value = 0.0f;
        // Status bit and source the effect is started with.
        int bit = 0;
        int source = -1;
    };

    // An ordinary hit of `value` from `source` with the property's chances.
    static Hit ordinaryHit(float value, int source, const HurtProperty& property, const Target& target);
    // value x 100 / (defence + 100), in double precision.
    static float afterDefence(float value, float defence);
    // Damage of a status tick of `bit`: the element poisons and burns ignore defence.
    static float statusDamage(float value, float defence, int bit);
    // The effects a hit's elements start, in the order metal, wood, water, fire, earth (one
    // draw per element whose value is not 0; none at all when no element is above 0).
    // `any` tells whether the property had an element.
    static std::vector<ElementEffect> elementRolls(float value, const WuXingProperty& elements, int source,
                                                   bool* any = nullptr);
};
