// Hero: the hero unit of a battle, the base of the 26 types Hero_0 ... Hero_25 (each adds its
// skill and, for some, a changed attack). It holds what the types share: the factory, the stats
// of the hero model, the hurt property its hits carry, the walk, attack and idle animations in
// three drawn directions (left is right mirrored), the role sprite with its row of buff icons,
// the foot ring of the controlled hero, the equipment bonus every tower gets while the hero is on
// the map, the attack sounds, and the control state machine (HeroControl) that its per-frame
// logic drives: it looks for the nearest enemy, chases and strikes it, walks back to its stand
// point, carries out the player's orders and starts the prepared skill.
//
// Heroes take no damage. A battle holds one controlled hero and a defence hero per hero house
// (behaver 1), which only takes enemies within its attack range. The battle is reached only
// through BattleContext (Hero::activeGameLayer); with no battle running, the hero's logic,
// timers and touches do nothing. The statics loadHeroImage / unloadHeroImage work without one.
//
// Sources: Hero.cpp (creation, data, animations, display, lifecycle), HeroLogic.cpp (targeting,
// attack, buffs), HeroMovement.cpp (routes, teleports, orders), HeroSkillFrame.cpp (what the
// skills share: prompts, touch windows, looped sounds, skill animations).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "battle/BattleHero.h"
#include "battle/EffectData.h"
#include "foundation/HeroModel.h"
#include "render/Animation.h"
#include "units/BaseRole.h"
#include "units/BuffType.h"
#include "units/Enemy.h"
#include "units/HurtProperty.h"
#include "units/heroes/HeroControl.h"
#include "units/heroes/HeroWorld.h"

namespace engine {
class Action;
class Array;
class Event;
class Sprite;
class Touch;
} // namespace engine

class BattleContext;
class BattleHouse;

class Hero : public BaseRole, public BattleHero, protected HeroWorld {
  public:
    using ControlState = HeroControl::ControlState;
    using MotionState = HeroControl::MotionState;
    // Actions on the role sprite: walk loop, attack, skill animation, idle loop.
    static constexpr int kWalkTag = 1;
    static constexpr int kAttackTag = 3;
    static constexpr int kSkillTag = 4;
    static constexpr int kIdleTag = 5;
    // Actions on the hero node: the route step being walked, a deliver.
    static constexpr int kStepTag = 0;
    static constexpr int kDeliverTag = 2;
    static constexpr const char* kAnimationFile = "ui_config/HeroAnimationInfo.json";
    // Seconds of the equipment bonus: the whole battle.
    static constexpr float kWholeBattle = 2147483648.0f;

    // A hero of type 0-25 (autoreleased); null for another type or when its animation entry,
    // frame counts or role frame are missing.
    static Hero* create(int type);
    // The hero's sheet files, in the order its entry lists them (comma separated); empty for a
    // hero without an entry.
    static std::vector<std::string> heroImageSheets(int hero);
    // Adds the hero's sheets to the frame cache (each load is counted by the cache).
    static void loadHeroImage(int hero);
    // Takes one load of each of the hero's sheets back; a sheet's frames and texture go once no
    // load is left.
    static void unloadHeroImage(int hero);
    // The running battle, or null.
    static BattleContext* activeGameLayer();
    // True while the battle counts as stopped (game states 2 to 7) or when there is none.
    static bool gameIsPaused();
    // A sprite of the named frame, or an empty sprite when the frame is missing.
    static engine::Sprite* effectSprite(const std::string& frame);
    // An animation of numbered frames from the frame cache, restoring the sprite's frame when it
    // ends; without frames it lasts as long as its frames would (so its call-backs still fire).
    static engine::Animate* frameAnimate(const std::string& prefix, int count, float delay, int start = 0);
    // The same, repeated for ever.
    static engine::Action* frameLoop(const std::string& prefix, int count, float delay, int start = 0);

    ~Hero() override;
    bool init() override;

    // ---- BattleHero ----------------------------------------------------------------------------
    engine::Node* asNode() override { return this; }
    int getType() override { return heroType; }
    void standCurrentPoint() override;
    void showFootCircle() override;
    void gamePaused() override { paused = true; }
    void gameResumed() override { paused = false; }
    bool canFindWay(const engine::Vec2& point) override;
    void killTarget(engine::Node* enemy) override;
    void goToPoint(const engine::Vec2& point) override;
    void switchState(int state) override { _control.switchState(state); }
    void prepareSkill() override;
    float getSkillCD() override;
    void setBehaver(int value) override { behaver = value; }
    void forceMoveToPoint(const engine::Vec2& point) override;
    void moveToPointWithFree(const engine::Vec2& point) override;
    int getMotionState() override { return _control.motionState; }

    // ---- animations, targets and links -----------------------------------------------------------
    virtual engine::Animate* getLeftWalk() { return leftWalk; }
    virtual void setLeftWalk(engine::Animate* a) { keep(leftWalk, a); }
    virtual engine::Animate* getRightWalk() { return rightWalk; }
    virtual void setRightWalk(engine::Animate* a) { keep(rightWalk, a); }
    virtual engine::Animate* getUpWalk() { return upWalk; }
    virtual void setUpWalk(engine::Animate* a) { keep(upWalk, a); }
    virtual engine::Animate* getDownWalk() { return downWalk; }
    virtual void setDownWalk(engine::Animate* a) { keep(downWalk, a); }
    virtual engine::Animate* getLeftAttack() { return leftAttack; }
    virtual void setLeftAttack(engine::Animate* a) { keep(leftAttack, a); }
    virtual engine::Animate* getRightAttack() { return rightAttack; }
    virtual void setRightAttack(engine::Animate* a) { keep(rightAttack, a); }
    virtual engine::Animate* getUpAttack() { return upAttack; }
    virtual void setUpAttack(engine::Animate* a) { keep(upAttack, a); }
    virtual engine::Animate* getDownAttack() { return downAttack; }
    virtual void setDownAttack(engine::Animate* a) { keep(downAttack, a); }
    virtual engine::Animate* getUpIdle() { return upIdle; }
    virtual void setUpIdle(engine::Animate* a) { keep(upIdle, a); }
    virtual engine::Animate* getDownIdle() { return downIdle; }
    virtual void setDownIdle(engine::Animate* a) { keep(downIdle, a); }
    virtual engine::Animate* getLeftIdle() { return leftIdle; }
    virtual void setLeftIdle(engine::Animate* a) { keep(leftIdle, a); }
    virtual engine::Animate* getRightIdle() { return rightIdle; }
    virtual void setRightIdle(engine::Animate* a) { keep(rightIdle, a); }
    // The route being walked (WayPoints), retained.
    virtual engine::Array* getWay() { return way; }
    virtual void setWay(engine::Array* route);
    // The enemy the hero fights or was ordered to kill, retained.
    virtual Enemy* getTarget() { return target; }
    virtual void setTarget(Enemy* enemy) { keep(target, enemy); }
    // A retained slot no logic reads.
    virtual Enemy* getKillTarget() { return killTargetSlot; }
    virtual void setKillTarget(Enemy* enemy) { keep(killTargetSlot, enemy); }
    // The enemy of the attack in progress, retained.
    virtual Enemy* getAttackTarget() { return attackTarget; }
    virtual void setAttackTarget(Enemy* enemy) { keep(attackTarget, enemy); }
    virtual int getBehaver() { return behaver; }
    // The hosting house, not retained (no house sets it).
    virtual BattleHouse* getHouse() { return house; }
    virtual void setHouse(BattleHouse* value) { house = value; }
    // Relative to the hero's origin.
    virtual engine::Rect getCollisionRect() { return collisionRect; }
    virtual void setCollisionRect(const engine::Rect& rect) { collisionRect = rect; }
    // The value cut to a byte, on the role sprite and the foot ring.
    using BaseRole::setOpacity;
    virtual void setOpacity(float opacity);
    virtual bool canFindTarget(Enemy* enemy);

    // ---- stats ------------------------------------------------------------------------------------
    float getAttack() const override { return heroModel.attack(); }
    virtual float getAttackSpeed() { return heroModel.attackSpeed() * attackSpeed(); }
    virtual float getAttackRange() { return heroModel.attackRange(); }
    float getMoveSpeed() const override { return heroModel.moveSpeed(); }
    virtual float getdeadlyAttack() { return heroModel.deadlyAttack(); }
    virtual float getCrip() { return heroModel.crip(); }
    virtual float getIgnoreDefence() { return heroModel.ignoreDefence(); }
    virtual void loadDefenseDataWithType(int) {}
    // The battle's hero-skill prompt: the current one hidden, the text shown.
    virtual void showSkillAlert(const char* text);
    virtual void hideSkillAlert();
    // The type's skill (the base has none).
    void skillBegin() override {}
    virtual void skillEnd(engine::Node*) {}
    virtual bool loadDataWithType(int type);
    // False for a flying enemy unless the hero attacks from afar; else the enemy's canBeFind.
    virtual bool canAttack(Enemy* enemy);
    // The damage of a normal hit and the base of most skills: the attack.
    virtual float getDamage() { return getAttack(); }
    virtual float getAttackFre() { return 1.0f / getAttackSpeed(); }
    virtual float getFindRange();
    virtual engine::Animate* getWalkAnimate();
    virtual engine::Animate* getAttackAnimate();
    virtual engine::Animate* getIdleAnimate();
    // Runs the action on the role sprite unless one with its tag runs there already (then the
    // walk, attack, idle and skill actions stop first).
    virtual void showWithAction(engine::Action* action);
    virtual void attackEffect() {}
    // Deals the hit of the ended attack.
    virtual void privateAttack();
    virtual void playAttackSound();
    virtual void heroLogic(float dt);
    virtual void defenceLogic(float dt) { heroLogic(dt); }
    virtual float minAttackAnimationDuration() { return 0.6f; }
    float attackInterval() override { return 1.0f / getAttackSpeed(); }
    // Speed factor plus the move-speed buff: the rate of walking and delivering.
    virtual float moveSpeed();
    // Speed factor plus the attack-speed buff.
    virtual float attackSpeed();
    void attack() override;
    virtual bool isFarAttack();

    void setVisible(bool visible) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // A new speed factor, given at once to the running route step and walk loop.
    void setSpeed(float factor) override;

    // ---- display ------------------------------------------------------------------------------------
    // Turns toward an angle (radians); true when the direction changed.
    bool setDirection(float radians);
    void showIdleAnimate();
    void stopIdleAnimate();
    // Stops walking and delivering; full opacity, visible, idle.
    void stand() override;
    void hideFootCircle();
    void updateBuffShow();
    void showGetBuffEffect(bool on);
    void showTeleportEffect();

    // ---- control (HeroLogic.cpp) ------------------------------------------------------------------
    // Scheduled every frame from init.
    void logic(float dt);
    Enemy* getClosedTarget();
    bool inAttackRange(Enemy* enemy);
    bool inStandRange(Enemy* enemy);
    bool inHouseRange(Enemy* enemy);
    bool isDefence() { return behaver == 1; }
    bool attackCoolDown() { return _control.attackCoolDown(); }
    void attackCallBack() { _control.attackCallBack(); }
    void switchStateToDeliver(const engine::Vec2& point);
    // A pickup's buff: `value` on the speed factor for `seconds`; a second one of the kind
    // restarts the time.
    void getBuff(BuffType type, float value, float seconds);
    void removeBuff(BuffType type);

    // ---- movement (HeroMovement.cpp) -----------------------------------------------------------------
    void findWay(const engine::Vec2& point) override;
    void run();
    void walkCallBack();
    // True when the route has ended (and the hero acted on its end).
    bool runEnd();
    void deliverToPoint(const engine::Vec2& point);
    void deliverWithFadeToPoint(const engine::Vec2& point) override;
    void deliverCallBack();
    void setStandPonit(const engine::Vec2&) { _control.standPoint = getPosition(); }

    // ---- state, for the battle's callers and tests ---------------------------------------------------
    HeroControl& control() { return _control; }
    int getControlState() const { return _control.controlState; }
    int getPreviousControlState() const { return _control.previousControlState; }
    void setMotionState(int motion) { _control.motionState = motion; }
    const engine::Vec2& getStandPoint() const override { return _control.standPoint; }
    const HeroModel& getHeroModel() const { return heroModel; }
    HeroModel& heroModelForEdit() { return heroModel; }
    HurtProperty& getHurtProperty() { return hurtProperty; }
    int getBuffBits() const { return buffBits; }
    const std::map<int, EffectData>& getBuffs() const { return buffs; }
    engine::Node* getBuffRow() const { return buffRow; }
    engine::Sprite* getFootCircle() const { return footCircle; }
    int getRouteIndex() const { return routeIndex; }
    bool isPaused() const { return paused; }
    // The skill level.
    int skillLevel() const { return heroModel.slv; }

  protected:
    Hero() = default;
    // The type's init: the hero's own, its type number, then its data.
    bool initAsType(int type);

    // ---- HeroWorld ------------------------------------------------------------------------------------
    bool hasTarget() override { return target != nullptr; }
    bool targetOnField() override;
    bool targetCanBeFound() override { return target && canFindTarget(target); }
    bool targetAttackable() override { return target && canAttack(target); }
    bool targetInAttackRange() override { return target && inAttackRange(target); }
    engine::Vec2 targetPosition() override;
    bool chooseClosestTarget() override;
    engine::Vec2 heroPosition() override { return getPosition(); }
    void dealAttack() override;
    void clearTarget() override { setTarget(nullptr); }
    void hideSelectSprite() override;

    // ---- what the skills share (HeroSkillFrame.cpp) ------------------------------------------------
    // Back to the state before the skill was prepared, unless that was the skill state.
    void putStateBack();
    // The skill's looped sound (its id, -1 while the effect volume is 0) and its end.
    int playSkillSound(const std::string& name, bool loop = false);
    void stopSkillSound(int& id);
    // A one-by-one touch listener on the hero that swallows what it claims.
    void listenForTouches(std::function<bool(engine::Touch*, engine::Event*)> began,
                          std::function<void(engine::Touch*, engine::Event*)> moved,
                          std::function<void(engine::Touch*, engine::Event*)> ended,
                          std::function<void(engine::Touch*, engine::Event*)> cancelled = nullptr);
    // The touch point in the hero's parent's space (the tiled map).
    engine::Vec2 touchOnParent(engine::Touch* touch);
    // The touch point moved onto the middle line of the way segment under it.
    engine::Vec2 snappedTouch(engine::Touch* touch);
    // The localised prompt of a touch-placed skill.
    void showLocationPrompt(const char* key = "hero_skill_alert_select_location");
    // The skill animation of the direction from three animations (up, down, right; left uses
    // right, mirrored by the sprite's flip).
    engine::Animate* directionAnimate(engine::Animate* up, engine::Animate* down, engine::Animate* right);
    // Three animations from a format with one %s ("gs-%s-") filled with "u", "d" and "r" followed
    // by `kind` ("s" gives gs-us-, gs-ds-, gs-rs-).
    void makeSkillAnimations(const char* format, int count, float delay, engine::Animate** up,
                             engine::Animate** down, engine::Animate** right, const char* kind = "s");
    // Shows the first frame of an animation on the role sprite.
    void showFirstFrame(engine::Animate* animation);
    // Plays `animation` in `duration` on the role sprite (tag 4), then `then`; wrapped in a
    // speed action at the speed factor unless `plain`.
    void playSkillAnimation(engine::Animate* animation, float duration, const std::function<void()>& then,
                            bool plain = false);
    // An effect sprite on the role sprite that plays its frames, calls `then` and removes itself.
    engine::Sprite* playCastEffect(const std::string& stem, int count, float delay,
                                   const std::function<void()>& then, const engine::Vec2& position,
                                   int z = 0);
    // The centre of the role sprite in its own space.
    engine::Vec2 roleCentre();
    // Adds sprite sheets to the frame cache.
    static void addSheets(std::initializer_list<const char*> plists);

    template <class T> static void keep(T*& slot, T* value) {
        if (slot == value) return;
        if (value) value->retain();
        if (slot) slot->release();
        slot = value;
    }
    static void releaseAnimate(engine::Animate*& a);

    engine::Animate *leftWalk = nullptr, *rightWalk = nullptr, *upWalk = nullptr, *downWalk = nullptr;
    engine::Animate *leftAttack = nullptr, *rightAttack = nullptr, *upAttack = nullptr, *downAttack = nullptr;
    engine::Animate *upIdle = nullptr, *downIdle = nullptr, *leftIdle = nullptr, *rightIdle = nullptr;
    engine::Array* way = nullptr;
    Enemy* target = nullptr;
    Enemy* killTargetSlot = nullptr;
    Enemy* attackTarget = nullptr;
    int behaver = 0;
    BattleHouse* house = nullptr;
    engine::Rect collisionRect;
    HeroModel heroModel;
    HurtProperty hurtProperty;
    engine::Sprite* footCircle = nullptr; // retained
    int heroType = -1;
    int routeIndex = 0;
    bool paused = false;
    engine::Node* buffRow = nullptr; // a child of the hero
    int buffBits = 0;
    std::map<int, EffectData> buffs;
    // The role sprite's anchor as loaded.
    engine::Vec2 ownAnchor;

  private:
    HeroControl _control{*this};
};

// The icon of a buff in the head row.
engine::Sprite* buffSprite(BuffType type);
