// The hero's control logic without nodes: each case sets a control state, a motion, the order
// flags, the facts about the target and the timers, runs one frame and compares the world
// calls made, the state and the motion after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "units/heroes/HeroControl.h"
#include "units/heroes/HeroWorld.h"

namespace {

// Stands in for the game around HeroControl. Questions are answered from the public fields and
// leave no trace, while commands add a word to calls, so a test can compare both which commands
// were given and their order.
class RecordingWorld : public HeroWorld {
  public:
    bool hasTarget() override { return target; }
    bool targetOnField() override { return onField; }
    bool targetCanBeFound() override { return canBeFound; }
    bool targetAttackable() override { return attackable; }
    bool targetInAttackRange() override { return inRange; }
    // A fixed place, which shows up in the expected calls as "way 300,40" whenever the hero
    // chases.
    engine::Vec2 targetPosition() override { return {300, 40}; }
    // The result replaces the held target, so a search that finds nobody also loses the enemy the
    // hero had.
    bool chooseClosestTarget() override {
        log("choose");
        target = closestFinds;
        return target;
    }
    // Differs from the points the tests put into the control, so a stand point of (10, 20) can
    // only have been taken from the hero's position.
    engine::Vec2 heroPosition() override { return {10, 20}; }
    float attackInterval() override { return interval; }
    void findWay(const engine::Vec2& p) override { log("way " + point(p)); }
    // Changes the motion as well as logging, because the control's later steps in the same frame
    // depend on it. The control pointer must be set before this can be called.
    void stand() override {
        log("stand");
        control->motionState = HeroControl::kIdle;
    }
    void attack() override {
        log("attack");
        control->motionState = HeroControl::kAttacking;
    }
    // With targetLeavesOnHit the target is gone as soon as the hit is dealt, which lets a test
    // reach the branch for an enemy killed by the blow.
    void dealAttack() override {
        log("deal");
        if (targetLeavesOnHit) target = false;
    }
    void skillBegin() override { log("skill"); }
    void deliverWithFadeToPoint(const engine::Vec2& p) override { log("fade " + point(p)); }
    void clearTarget() override {
        log("clear");
        target = false;
    }
    void hideSelectSprite() override { log("hide"); }

    // %g drops trailing zeros, so (5, 6) becomes "5,6" and the expected strings stay short.
    static std::string point(const engine::Vec2& p) {
        char s[64];
        std::snprintf(s, sizeof s, "%g,%g", p.x, p.y);
        return s;
    }
    // Calls are joined by single spaces with none at the start, so a frame without commands
    // compares equal to "".
    void log(const std::string& call) { calls += (calls.empty() ? "" : " ") + call; }

    // Set after construction, since the control takes the world in its constructor and the world
    // needs the control in turn. Not owned.
    HeroControl* control = nullptr;
    bool target = false, onField = true, canBeFound = true, attackable = true, inRange = false;
    bool closestFinds = false, targetLeavesOnHit = false;
    float interval = 1.0f;
    std::string calls;
};

// What the world will answer in one case. By default there is no target and a search finds nobody,
// but a target, once there, is on the field, visible and attackable.
struct Facts {
    bool target = false, onField = true, canBeFound = true, attackable = true, inRange = false;
    bool closestFinds = false;
};

Facts none() {
    return {};
}
// No target yet, but the next search gives one.
Facts found() {
    Facts f;
    f.closestFinds = true;
    return f;
}
Facts inReach() {
    Facts f;
    f.target = true;
    f.inRange = true;
    return f;
}
// A target that is valid but out of attack range, the starting point for the chase cases and for
// the hidden and dead ones.
Facts away() {
    Facts f;
    f.target = true;
    return f;
}
Facts awayNoOther() {
    Facts f = away();
    f.closestFinds = false;
    return f;
}
Facts awayWithOther() {
    Facts f = away();
    f.closestFinds = true;
    return f;
}
Facts hidden() {
    Facts f = away();
    f.canBeFound = false;
    return f;
}
Facts dead() {
    Facts f = away();
    f.onField = false;
    return f;
}
// In range but not attackable, so being in range is not enough for a strike. The search succeeds,
// which keeps the hero chasing.
Facts flyingInReach() {
    Facts f = inReach();
    f.attackable = false;
    f.closestFinds = true;
    return f;
}

// The order matters, as the cases fill these by position: return, move, skill, deliver.
struct Flags {
    bool ret = false, move = false, skill = false, deliver = false;
};

struct FrameCase {
    const char* name;
    int state;
    int motion;
    Flags flags;
    Facts facts;
    // Timer values before the frame. The step adds its 0.1 s first, so a case just below a limit
    // here may be past it when compared.
    float repath, attackTimer, interval;
    const char* calls;
    int stateAfter;
    int motionAfter;
};

// Short names keep a case of the table on one or two lines. F and K both chase and strike, but
// they differ in re-choosing the target and in the state they end in.
constexpr int S = HeroControl::kStand, R = HeroControl::kReturn, F = HeroControl::kFight,
              M = HeroControl::kMove, K = HeroControl::kKill, SK = HeroControl::kSkill,
              D = HeroControl::kDeliver;
constexpr int IDLE = HeroControl::kIdle, WALK = HeroControl::kWalking, DEL = HeroControl::kDelivering,
              PLACE = HeroControl::kPlacing, ATK = HeroControl::kAttacking,
              ANIM = HeroControl::kSkillAnimation;

TEST(HeroControlTest, OneFrameByStateMotionFlagsAndTarget) {
    const Flags no{};
    const Flags ret{true, false, false, false}, move{false, true, false, false},
        skill{false, false, true, false}, deliver{false, false, false, true};
    // The calls include those made by a state change within the frame. In "stand stand attack" the
    // first stand ends the deliver and the second belongs to the strike. In "choose stand" the
    // hero has just entered kReturn, and the walk to the stand point is left to a later frame.
    const FrameCase cases[] = {
        {"stand finds an enemy and fights", S, IDLE, no, found(), 0, 0, 1, "choose", F, IDLE},
        {"stand without enemies stays", S, IDLE, no, none(), 0, 0, 1, "choose", S, IDLE},
        {"return with its flag walks back once", R, IDLE, ret, none(), 0, 0, 1, "choose way 5,6", R, IDLE},
        {"return without its flag only searches", R, WALK, no, none(), 0, 0, 1, "choose", R, WALK},
        {"return meets an enemy", R, WALK, ret, found(), 0, 0, 1, "choose", F, WALK},
        {"a teleport jump runs nothing", S, PLACE, no, found(), 0, 0, 1, "", S, PLACE},
        {"a teleport jump holds even a prepared skill", SK, PLACE, skill, none(), 0, 0, 1, "", SK, PLACE},
        {"an attack animation holds the stand step", S, ATK, no, found(), 0, 0, 1, "", S, ATK},
        {"a skill animation holds the fight step", F, ANIM, no, inReach(), 0, 5, 1, "", F, ANIM},
        {"a prepared skill interrupts an attack", SK, ATK, skill, none(), 0, 0, 1, "skill", SK, ATK},
        {"a prepared skill interrupts a deliver", SK, DEL, skill, none(), 0, 0, 1, "skill", SK, DEL},
        {"state 5 without its flag waits during a deliver", SK, DEL, no, none(), 0, 0, 1, "", SK, DEL},
        {"state 5 without its flag does nothing while idle", SK, IDLE, no, none(), 0, 0, 1, "", SK, IDLE},
        {"a move order cuts a deliver short", M, DEL, move, none(), 0, 0, 1, "stand way 7,8", M, IDLE},
        {"a kill order cuts a deliver short", K, DEL, no, inReach(), 0, 5, 1, "stand stand attack", K, ATK},
        {"a deliver goes on in state 0", S, DEL, no, found(), 0, 0, 1, "", S, DEL},
        {"state 6 fades once", D, IDLE, deliver, none(), 0, 0, 1, "fade 1,2", D, IDLE},
        {"state 6 waits for an attack to end", D, ATK, deliver, none(), 0, 0, 1, "", D, ATK},
        {"move with its flag searches once", M, WALK, move, found(), 0, 0, 1, "way 7,8", M, WALK},
        {"move ignores enemies", M, WALK, no, found(), 0, 0, 1, "", M, WALK},
        {"in range and cooled: strike", F, IDLE, no, inReach(), 0, 1.5f, 1, "stand attack", F, ATK},
        {"in range, not cooled: wait", F, IDLE, no, inReach(), 0, 0.5f, 1, "", F, IDLE},
        {"attack speed 2: under 0.5 s after the last strike waits", F, IDLE, no, inReach(), 0, 0.39f, 0.5f,
         "", F, IDLE},
        {"attack speed 2: just over 0.5 s strikes", F, IDLE, no, inReach(), 0, 0.41f, 0.5f, "stand attack", F,
         ATK},
        {"chase re-chooses after 0.5 s", F, WALK, no, awayWithOther(), 0.45f, 0, 1, "choose way 300,40", F,
         WALK},
        {"chase waits within 0.5 s", F, WALK, no, awayWithOther(), 0.3f, 0, 1, "", F, WALK},
        {"chase finds nobody left: back to the stand point", F, WALK, no, awayNoOther(), 0.6f, 0, 1,
         "choose stand", R, IDLE},
        {"kill chases without re-choosing", K, WALK, no, awayNoOther(), 0.6f, 0, 1, "way 300,40", K, WALK},
        {"a flying enemy the hero cannot strike is followed", F, IDLE, no, flyingInReach(), 0.6f, 5, 1,
         "choose way 300,40", F, IDLE},
        {"kill on a hidden enemy hides the mark and stands here", K, WALK, no, hidden(), 0, 0, 1,
         "hide stand", S, IDLE},
        {"kill on a dead enemy stands here without the mark", K, WALK, no, dead(), 0, 0, 1, "stand", S, IDLE},
        {"fight on a dead enemy returns", F, WALK, no, dead(), 0, 0, 1, "stand", R, IDLE},
        {"fight on a hidden enemy returns", F, WALK, no, hidden(), 0, 0, 1, "stand", R, IDLE},
        {"kill without a target stands", K, IDLE, no, none(), 0, 0, 1, "stand", S, IDLE},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and control for each case, so no timer, flag or recorded call carries over.
        RecordingWorld world;
        HeroControl control(world);
        world.control = &control;
        control.controlState = c.state;
        control.previousControlState = -1;
        control.motionState = c.motion;
        control.returnFlag = c.flags.ret;
        control.moveFlag = c.flags.move;
        control.skillFlag = c.flags.skill;
        control.deliverFlag = c.flags.deliver;
        // Three different points, so the coordinates in calls tell which order was carried out:
        // 5,6 for return, 7,8 for move and 1,2 for deliver.
        control.standPoint = {5, 6};
        control.commandedPoint = {7, 8};
        control.deliverPoint = {1, 2};
        control.repathTimer = c.repath;
        control.attackTimer = c.attackTimer;
        world.interval = c.interval;
        world.target = c.facts.target;
        world.onField = c.facts.onField;
        world.canBeFound = c.facts.canBeFound;
        world.attackable = c.facts.attackable;
        world.inRange = c.facts.inRange;
        world.closestFinds = c.facts.closestFinds;

        // With an interval of 0.5, an attack timer of 0.39 reaches 0.49 and waits, while 0.41
        // reaches 0.51 and strikes. In the same way a repath timer of 0.45 reaches 0.55 and
        // searches, but 0.3 stops at 0.4.
        control.step(0.1f);

        EXPECT_EQ(world.calls, c.calls);
        EXPECT_EQ(control.controlState, c.stateAfter);
        EXPECT_EQ(control.motionState, c.motionAfter);
        // Flags are consumed by the frame that acts on them.
        const std::string calls = c.calls;
        // A substring search, because the move order may come after a "stand" that cuts a deliver
        // short.
        if (calls.find("way 7,8") != std::string::npos) {
            EXPECT_FALSE(control.moveFlag);
        }
        if (calls.find("skill") != std::string::npos) {
            EXPECT_FALSE(control.skillFlag);
        }
        if (calls.find("fade") != std::string::npos) {
            EXPECT_FALSE(control.deliverFlag);
        }
        if (calls == "choose way 5,6") {
            EXPECT_FALSE(control.returnFlag);
        }
        // A kill that ends makes the hero's own position the stand point.
        if (c.state == K && c.stateAfter == S) {
            // This keeps the hero where the kill ended; the old stand point (5, 6) would otherwise
            // remain the centre of its next search.
            EXPECT_EQ(control.standPoint, engine::Vec2(10, 20));
        }
    }
}

TEST(HeroControlTest, TimersGrowEveryFrameAndAStrikeResetsTheAttackTimer) {
    RecordingWorld world;
    HeroControl control(world);
    world.control = &control;
    // A new hero may strike at once.
    EXPECT_FLOAT_EQ(control.attackTimer, 10.0f);
    // A teleport jump holds back the hero's actions but not its timers, so both still grow by the
    // full 0.25 s.
    control.motionState = HeroControl::kPlacing;
    control.step(0.25f);
    EXPECT_FLOAT_EQ(control.repathTimer, 0.25f);
    EXPECT_FLOAT_EQ(control.attackTimer, 10.25f);
    control.motionState = HeroControl::kIdle;
    control.controlState = HeroControl::kFight;
    world.target = world.inRange = true;
    control.step(0.25f);
    // The log covers both steps, so this also shows that the jump frame made no calls.
    EXPECT_EQ(world.calls, "stand attack");
    // The reset comes after the frame's time is added: the timer ends at 0 and not at 0.25.
    EXPECT_FLOAT_EQ(control.attackTimer, 0.0f);
}

struct EntryCase {
    int state;
    const char* calls;
    bool ret, move, skill, deliver;
    // Starts at 0.2 in each case. A result of 9 means that entering the state has pushed the timer
    // far past the 0.5 s limit, so the first chase step searches at once.
    float repath;
};

// Entering a state sets at most its own flag, and the step that acts on the flag clears it later.
// Fight and kill set none, since they go by the target and the timers.
TEST(HeroControlTest, SwitchStateKeepsThePreviousStateAndRunsTheEntryAction) {
    const EntryCase cases[] = {
        {S, "stand", false, false, false, false, 0.2f}, {R, "stand", true, false, false, false, 0.2f},
        {F, "", false, false, false, false, 9.0f},      {M, "clear", false, true, false, false, 0.2f},
        {K, "", false, false, false, false, 9.0f},      {SK, "", false, false, true, false, 0.2f},
        {D, "", false, false, false, true, 0.2f},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.state);
        RecordingWorld world;
        HeroControl control(world);
        world.control = &control;
        // Moving is the one entry that logs "clear", which drops this target so that the hero does
        // not go on fighting it.
        world.target = true;
        // The case that enters kFight from kFight shows that switching to the current state is not
        // skipped: the previous state is written and the timer is raised all the same.
        control.controlState = HeroControl::kFight;
        control.repathTimer = 0.2f;
        control.switchState(c.state);
        EXPECT_EQ(control.previousControlState, HeroControl::kFight);
        EXPECT_EQ(control.controlState, c.state);
        EXPECT_EQ(world.calls, c.calls);
        EXPECT_EQ(control.returnFlag, c.ret);
        EXPECT_EQ(control.moveFlag, c.move);
        EXPECT_EQ(control.skillFlag, c.skill);
        EXPECT_EQ(control.deliverFlag, c.deliver);
        EXPECT_FLOAT_EQ(control.repathTimer, c.repath);
    }
}

struct CallBackCase {
    const char* name;
    int state;
    // Whether the hit removes the target, which decides if the callback changes the state.
    bool targetLeaves;
    const char* calls;
    int stateAfter;
};

// The hit is dealt before the target is looked at again, so an enemy killed by this very blow
// already counts as gone. Fight then goes to kReturn and kill to kStand, whose entry action logs
// the "stand"; a skill state is left alone even without a target.
TEST(HeroControlTest, AttackEndDealsTheHitThenReturnsOrStandsWithoutATarget) {
    const CallBackCase cases[] = {
        {"target lives on", F, false, "deal", F},
        {"fight target died: back to the stand point", F, true, "deal stand", R},
        {"kill target died: stand here", K, true, "deal stand", S},
        {"skill state keeps its state", SK, true, "deal", SK},
    };
    for (const CallBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWorld world;
        HeroControl control(world);
        world.control = &control;
        world.target = true;
        world.targetLeavesOnHit = c.targetLeaves;
        control.controlState = c.state;
        // Two of the cases log no "stand", yet the motion must be idle afterwards, so the callback
        // has to end the attack motion itself. Otherwise the hero would stay held by an animation
        // that is over.
        control.motionState = HeroControl::kAttacking;
        // Low enough that a chase would have to wait, so the 9 checked at the end must come from
        // the callback, also when the target lives on and the state does not change.
        control.repathTimer = 0.1f;
        control.attackCallBack();
        EXPECT_EQ(world.calls, c.calls);
        EXPECT_EQ(control.controlState, c.stateAfter);
        EXPECT_EQ(control.motionState, HeroControl::kIdle);
        // The next chase step searches at once.
        EXPECT_FLOAT_EQ(control.repathTimer, 9.0f);
    }
}

} // namespace
