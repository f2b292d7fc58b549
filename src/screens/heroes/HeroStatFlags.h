// HeroStatFlags: the four main stats of a hero (attack, attack speed, range, move speed) as
// title-less stat flags in one value colour, the attack flag marked for far-attacking heroes.
// The line-up cards and the hero head widgets show them at their own places.
#pragma once

#include "base/Geometry.h"

namespace engine {
class Node;
}
class HeroModel;

class HeroStatFlags {
  public:
    struct Places {
        engine::Vec2 attack, attackSpeed, attackRange, moveSpeed;
    };
    static void add(engine::Node* parent, const HeroModel& model, const Places& at,
                    const engine::Color3B& value);
};
