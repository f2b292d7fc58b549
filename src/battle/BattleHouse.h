// BattleHouse: what the battle layer calls on a hero house: its defending hero.
#pragma once

namespace engine {
class Node;
}

class BattleHouse {
  public:
    virtual ~BattleHouse() = default;

    virtual engine::Node* asNode() = 0;
    // The hero the house holds (a hero node), or null.
    virtual engine::Node* getHero() = 0;
    // The radius around the house within which its hero may be rallied and may fight.
    virtual float getRange() = 0;
};
