// Tower: the common base of the eight tower kinds Tower_0 ... Tower_7. A tower stands on a
// tower place, takes its stats from a TowerModel by kind and upgrade level (0-2), picks a target
// among the battle's enemies, runs its attack animation at its attack interval and fires at the
// end of it, can be upgraded twice and sold, shows its range rings while its menu is open, drops
// onto its place when built and fades out when sold. Five-element links between towers and the
// timed buffs that raise attack and attack speed (TowerBuffTable) show as icons above it.
//
// The battle is reached only through BattleContext (Tower::activeGameLayer); with no battle
// running, the tower's timers and hooks do nothing.
//
// Sources: Tower.cpp (stats, targeting, attack, upgrade, sell, rings), TowerBuffs.cpp (links,
// buffs and the icon row).
#pragma once

#include <functional>
#include <string>

#include "base/Ref.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "battle/BattleTower.h"
#include "foundation/TowerModel.h"
#include "scene/Node.h"
#include "units/HurtProperty.h"
#include "units/TowerBuffTable.h"

namespace engine {
class Animate;
class Sprite;
} // namespace engine

class BattleContext;
class Enemy;
class TowerPlace;

class Tower : public engine::Node, public BattleTower {
  public:
    static constexpr int kMaxLevel = 2;
    // Icon names in the row above the tower.
    static constexpr const char* kWxIconName = "wx_sprite";
    static constexpr const char* kQizhiIconName = "exten_qizhi";
    static constexpr const char* kCoinIconName = "extern_coin";

    // A tower of kind 0-7 at level lv (autoreleased); null for another kind or a failed init.
    static Tower* create(int type, int lv);
    static BattleContext* activeGameLayer();
    // The kind whose tower links this kind (source) and the kind this kind links (target); -1
    // for kinds without an element.
    static int getSrcWxTowerType(int kind);
    static int getDstWxTowerType(int kind);

    ~Tower() override;

    virtual TowerPlace* getPlace() { return place; }
    virtual void setPlace(TowerPlace* value) { place = value; }
    virtual Enemy* getTarget() { return target; }
    // Retains the new target, releases the old one.
    virtual void setTarget(Enemy* enemy);
    virtual bool getEnableHurtFly() { return enableHurtFly; }
    virtual void setEnableHurtFly(bool value) { enableHurtFly = value; }
    virtual float getWxEffectRange() { return wxEffectRange; }
    virtual void setWxEffectRange(float value) { wxEffectRange = value; }
    virtual Tower* getSrcWuxingTower() { return srcWuxingTower; }
    virtual void setSrcWuxingTower(Tower* tower) { srcWuxingTower = tower; }
    virtual bool init(int type, int lv);
    // Model attack at the attack level x (1 + the attack buffs on).
    virtual float getAttack();
    // Model range at the range level.
    virtual float getAtkRange();
    void showAvaliableRange(bool show) override;
    virtual void updateTowerProperty();

    // ---- buffs (TowerBuffs.cpp); `type` is a TowerBuffType bit ---------------------------------
    void externAttackShow(float value, float time, int type) override;
    void externAttackHide(int type) override;
    void extenAttackSpeedShow(float value, float time, int type) override;
    void extenAttackSpeedHide(int type) override;
    virtual void extenQizhiEffectShow(float attack, float speed, float time);
    virtual void extenQizhiEffectHide();
    // ---- links ------------------------------------------------------------------------------------
    virtual void wuxingPropertyBeEnabled(Tower* source);
    virtual void updateWxEffectShow(bool show);
    std::string getWxFlagSpriteFrameName() override { return ""; }

    virtual bool breakHidden() { return false; }
    virtual bool canHurtTarget(Enemy* enemy);
    virtual bool canFindTarget(Enemy* enemy);
    float getUpCost() override;
    float getSellValue() override;
    virtual float getDamage() { return getAttack(); }
    // The tower's and its display sprite's actions.
    virtual void stopAllActions();
    virtual void updateDisplay() {}
    // The nearest enemy in range that is on the field, can be found and can be hurt (ties keep the
    // earlier one), or null.
    virtual Enemy* getClosedEnemy();
    // Fires the shot at the end of the attack animation.
    virtual void attackAnimationDown();
    virtual void towerLogic(float dt);
    virtual void effectLogic(float dt);
    // The attack animation (played on the display sprite).
    virtual engine::Animate* getAnimation();

    const engine::Size& getContentSize() const override;
    void removeFromParentAndCleanup(bool cleanup) override;

    // ---- level, stats, build and sell --------------------------------------------------------------
    void setLv(int lv);
    void upAttackLv();
    void upRangeLv();
    void upTower() override;
    float attackSpeed() const { return model.attackSpeed(); }
    float attackInterval();
    bool isInAttackRange(Enemy* enemy);
    void enterWithEffect() override;
    void exitWithEffect() override;
    int getKind() const override { return kind; }
    int getLevel() const override { return model.level; }
    int getAttackLevel() const { return attackLv; }
    int getMaxLevel() const override { return maxLv; }
    bool isActive() const override { return active; }
    void setActive(bool value) override { active = value; }
    const TowerModel& getModel() const { return model; }
    HurtProperty& getHurtProperty() { return hurtProperty; }
    engine::Sprite* getDisplaySprite() const { return displaySprite; }
    float getAttackTime() const { return attackTime; }
    const TowerBuffTable& getBuffs() const { return buffs; }
    engine::Sprite* getAttackRangeRing() const { return attackRing.get(); }
    engine::Sprite* getElementRangeRing() const { return elementRing.get(); }

    // ---- links -----------------------------------------------------------------------------------
    void updateWxEffect();
    void makeWuxingEffect();
    void updateWxEffectOnEnter();
    void updateWxEffectOnExit();
    bool isSrcWxTowerDestroy(Tower* tower);
    bool isWxActived() const override;
    bool isElementKind() const { return getSrcWxTowerType(kind) != -1; }
    // ---- icon row --------------------------------------------------------------------------------
    float getQiZhiAttackValue() const override { return buffs.qizhiAttack(); }
    float getQizhiAttackSpeedValue() const override { return buffs.qizhiAttackSpeed(); }
    void moneySkillShow() override;
    void moneySkillHide() override;
    engine::Node* getBuffNode();
    void updateDisplayCallback();
    void updateBuffshow();
    static void runFlashAction(engine::Node* node);
    // A whole random number in [-half, half) (CommonUtiles::myRand), for the aim's scatter.
    static float randomOffset(int half);
    engine::Node* asNode() override { return this; }

  protected:
    Tower() = default;
    // The selected enemy when it is on the field and in range (the find test only when asked).
    Enemy* selectedTarget(bool testFind);
    // The selected enemy as above, else the nearest one (getClosedEnemy).
    Enemy* chooseTarget(bool testFind);
    // The nearest enemy in attack range for which `accept` holds, measured to its foot point or
    // to its centre; the earlier in the list keeps a tie. Null when none.
    Enemy* nearestEnemy(const std::function<bool(Enemy*)>& accept, bool toCentre);
    // The frames of `format` (a "%d" for the picture's level), restoring the first at the end.
    engine::Animate* levelAnimation(const char* format, int frames, float delay);
    // Runs the attack animation on the display sprite, then attackAnimationDown.
    void runAttack(engine::Animate* animation);
    // Stops the tower's actions, shows the frame with the anchor, schedules towerLogic (unless
    // told to keep an existing schedule) and places the icon row; false when the frame is missing.
    bool showFrame(const std::string& frame, const engine::Vec2& anchor, bool onlyIfUnscheduled = false);
    // The end of each kind's init: its picture is up.
    bool displayShown() const { return shown; }
    void scheduleTowerLogic();
    int displayLevel() const { return model.level < kMaxLevel ? model.level : kMaxLevel; }

    TowerPlace* place = nullptr;     // not retained
    Enemy* target = nullptr;         // retained
    bool enableHurtFly = true;
    float wxEffectRange = 150.0f;
    Tower* srcWuxingTower = nullptr; // not retained
    TowerBuffTable buffs;
    TowerModel model;
    int attackLv = 0;
    int rangeLv = 0;
    int maxLv = kMaxLevel;
    int kind = -1;
    float cachedInterval = 0.0f;
    bool active = true;
    HurtProperty hurtProperty;
    engine::Node* buffNode = nullptr;     // child
    // On the tower's parent; held here too, so that whoever removes them first leaves them valid.
    engine::RefPtr<engine::Sprite> elementRing;
    engine::RefPtr<engine::Sprite> attackRing;
    engine::Sprite* displaySprite = nullptr; // child
    float attackTime = 0.0f;
    bool shown = false;
};
