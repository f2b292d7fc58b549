// BattleHero: what the battle layer calls on a hero: standing, orders from the player's taps,
// pause notices and the foot ring of the controlled hero. The HUD and hero houses add theirs.
#pragma once

#include "base/Geometry.h"

namespace engine {
class Node;
}

class BattleHero {
  public:
    virtual ~BattleHero() = default;

    virtual engine::Node* asNode() = 0;

    // Hero type 0-25, also the source id of its damage.
    virtual int getType() = 0;
    // The hero's position becomes its stand point; control state 0.
    virtual void standCurrentPoint() = 0;
    virtual void showFootCircle() = 0;
    virtual void gamePaused() = 0;
    virtual void gameResumed() = 0;
    // Whether the hero route graph leads from the hero to the map point.
    virtual bool canFindWay(const engine::Vec2& point) = 0;
    // Chase and attack the enemy (an enemy node).
    virtual void killTarget(engine::Node* enemy) = 0;
    // Walk to the map point.
    virtual void goToPoint(const engine::Vec2& point) = 0;
    // Control state 0 stand, 1 return, 2 fight, 3 move, 4 kill, 5 skill, 6 deliver.
    virtual void switchState(int state) = 0;

    // The skill button: the hero's skill starts on its next frame.
    virtual void prepareSkill() = 0;
    // Seconds the skill button cools down for after a skill.
    virtual float getSkillCD() = 0;
    // 1 marks the defence hero of a hero house, 0 the controlled hero.
    virtual void setBehaver(int behaver) = 0;
    // Walks straight to the map point without a path search (a house's rally point), which
    // becomes the stand point.
    virtual void forceMoveToPoint(const engine::Vec2& point) = 0;
    // Walks straight to the map point as a return walk (a house's idle wander).
    virtual void moveToPointWithFree(const engine::Vec2& point) = 0;
    // 0 idle, 1 walking, 2 delivering, 3 teleport jump, 4 attacking, 6 skill animation.
    virtual int getMotionState() = 0;
    // Where the hero stands guard (a moving platform that leaves may cut its way back).
    virtual const engine::Vec2& getStandPoint() const = 0;
};
