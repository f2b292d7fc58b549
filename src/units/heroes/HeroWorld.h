// HeroWorld: what a hero's control logic asks of the hero it drives: facts about its current
// target, the search for the nearest enemy, path walking, standing, attacking, the skill, the
// fading deliver and the battle's selection mark. Hero implements it over the battle; tests of
// HeroControl implement it with plain answers.
#pragma once

#include "base/Geometry.h"

class HeroWorld {
  public:
    virtual ~HeroWorld() = default;

    // ---- the current target --------------------------------------------------------------------
    virtual bool hasTarget() = 0;
    // Neither dead nor arrived at the castle.
    virtual bool targetOnField() = 0;
    // The hero may look for it (false while it hides).
    virtual bool targetCanBeFound() = 0;
    // The hero may strike it (a hero without far attack never strikes a flying enemy).
    virtual bool targetAttackable() = 0;
    virtual bool targetInAttackRange() = 0;
    virtual engine::Vec2 targetPosition() = 0;
    // Makes the nearest eligible enemy the target (or none); true when there is one.
    virtual bool chooseClosestTarget() = 0;

    // ---- the hero itself -----------------------------------------------------------------------
    virtual engine::Vec2 heroPosition() = 0;
    // Seconds between attacks.
    virtual float attackInterval() = 0;
    // Searches a route to the map point and walks it; nothing when there is none.
    virtual void findWay(const engine::Vec2& point) = 0;
    // Stops walking and delivering, shows the idle loop (motion back to idle).
    virtual void stand() = 0;
    // Starts one attack on the target (motion attacking).
    virtual void attack() = 0;
    // Deals the hit of the ended attack and lets go of a target that left the field.
    virtual void dealAttack() = 0;
    virtual void skillBegin() = 0;
    virtual void deliverWithFadeToPoint(const engine::Vec2& point) = 0;
    virtual void clearTarget() = 0;
    virtual void hideSelectSprite() = 0;
};
