// HeroControl: a hero's control state machine apart from any node. It holds the control and
// motion states, the one-frame order flags (move, skill, deliver, return), the re-path and
// attack timers and the stand, commanded and deliver points, and runs one frame of the hero's
// logic (the motion gate, then the step of the control state, with the fight step of states
// 2 and 4) against a HeroWorld that answers for the target and carries out the actions.
//
// Each flag is set by switchState and cleared by the first frame that acts on it, so an order
// starts its path search, skill or fade once.
#pragma once

#include "base/Geometry.h"

class HeroWorld;

class HeroControl {
  public:
    enum ControlState {
        kStand = 0,
        kReturn = 1,
        kFight = 2,
        kMove = 3,
        kKill = 4,
        kSkill = 5,
        kDeliver = 6,
    };
    enum MotionState {
        kIdle = 0,
        kWalking = 1,
        kDelivering = 2,
        kPlacing = 3,
        kAttacking = 4,
        kSkillAnimation = 6,
    };
    // A re-path timer above this searches the chase path again.
    static constexpr float kRepathInterval = 0.5f;
    // Timer values that make the first chase step (9.0) and the first attack (10.0) come at once.
    static constexpr float kRepathAtOnce = 9.0f;
    static constexpr float kAttackAtOnce = 10.0f;

    explicit HeroControl(HeroWorld& world) : _world(world) {}

    // Stores the current state as the previous one and enters `state` with its entry action.
    void switchState(int state);
    // The hero's position becomes the stand point; state 0.
    void standCurrentPoint();
    // The frame's logic after the buffs: timers, the motion gate and the state's step.
    void step(float dt);
    // The end of an attack animation: idle again, the hit dealt, and without a target back
    // to the stand point (fight) or standing where the hero is (kill).
    void attackCallBack();
    bool attackCoolDown() const;

    int controlState = kStand;
    int previousControlState = kStand;
    int motionState = kIdle;
    float repathTimer = 0.0f;
    float attackTimer = kAttackAtOnce;
    engine::Vec2 standPoint;
    engine::Vec2 commandedPoint;
    engine::Vec2 deliverPoint;
    bool returnFlag = false;
    bool moveFlag = false;
    bool skillFlag = false;
    bool deliverFlag = false;

  private:
    // Whether the motion lets the state's step run this frame (it may cut a deliver short).
    bool gateOpen();
    void fightStep();

    HeroWorld& _world;
};
