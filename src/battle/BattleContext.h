// BattleContext: the running battle as units and projectiles see it. Enemies, barriers,
// towers, heroes, pickups and bullets reach the battle only through this interface, which
// `GameLayer::activeGameLayer()` returns while a battle runs (null between battles); tests
// install a double with `GameLayer::setActiveGameLayer`.
//
// Lists are engine arrays of nodes in battle order, each retained by its list; a unit casts
// the nodes to its own classes. Units put themselves on the dead lists when they die or leave
// the map; the battle's frame logic takes them out of the live lists at the start of the next
// running frame, so a list may be walked while units report their deaths. Every map position
// is in the tiled map's coordinates.
#pragma once

#include <map>

#include "base/Geometry.h"
#include "battle/EMapEffect.h"
#include "battle/EffectData.h"

namespace engine {
class Array;
class Dictionary;
class Layer;
class Node;
class TMXTiledMap;
} // namespace engine

class TowerPlace;
class WayPoint;
class WaySegment;

// The map's draw order for a unit whose foot stands at y: lower on the map is drawn over higher.
inline int footZOrderAt(float y) {
    return static_cast<int>(10000.0f - y);
}

class BattleContext {
  public:
    virtual ~BattleContext() = default;

    // ---- lists and the map ------------------------------------------------------------------
    virtual engine::Array* getEnemys() = 0;
    virtual engine::Array* getDeadEnemys() = 0;
    // Destructible barriers and those that fell.
    virtual engine::Array* getBarriers() = 0;
    virtual engine::Array* getDeadBarriers() = 0;
    virtual engine::Array* getTowers() = 0;
    virtual engine::Array* getHeroHouses() = 0;
    // The enemy routes of the level, each an array of WayPoints.
    virtual engine::Array* getRoutes() const = 0;
    // The map every unit stands on; its node space is the battle's map space.
    virtual engine::TMXTiledMap* getTiledMap() = 0;
    // The battle layer itself, for effects drawn over the whole screen.
    virtual engine::Layer* getBattleLayer() = 0;

    // ---- state ------------------------------------------------------------------------------
    // 0 ready, 1 running, 2 over, 4 paused, 6 player skill, 7 tutorial skill.
    virtual int getGameState() = 0;
    // True in the states 2 to 7.
    virtual bool gameIsStop() = 0;
    // The controlled hero's node, or null.
    virtual engine::Node* currentHero() = 0;
    // The enemy table's record of a type, or null.
    virtual engine::Dictionary* getEnemyInfoByTag(int type) = 0;

    // ---- gold, castle, damage -----------------------------------------------------------------
    virtual int getGold() = 0;
    virtual void addGold(int gold) = 0;
    virtual void reduceGold(int gold) = 0;
    // Kill gold: raised by an active coin rain, then added.
    virtual void enemyDropGold(int gold) = 0;
    virtual int getCastleHp() = 0;
    // Castle points lost (an enemy reached the end of its route).
    virtual void reduceHp(int points) = 0;
    // An enemy reached this castle point (after lowering its castle hp).
    virtual void updateCastle(WayPoint* point) = 0;
    // An enemy died: its gold and collection drop.
    virtual void enemyDeath(engine::Node* enemy) = 0;
    // Adds a hit's damage to the total of its source.
    virtual void addDamageRecord(int damage, int source) = 0;

    // ---- selection ----------------------------------------------------------------------------
    // The enemy or barrier the player picked (towers shoot it first), or null.
    virtual engine::Node* getSelectedTarget() = 0;
    virtual void setSelectedTarget(engine::Node* target) = 0;
    virtual void showSelectSprite(engine::Node* target) = 0;
    virtual void hideSelectSprite() = 0;

    // ---- hero routes ----------------------------------------------------------------------------
    // A new array of WayPoints from start to destination; empty when there is no way.
    virtual engine::Array* findWay(const engine::Vec2& start, const engine::Vec2& destination) = 0;
    // The hero points of the map, in point order.
    virtual engine::Array* getHeroPoints() = 0;
    // The hero point of that index, or null.
    virtual WayPoint* getHeroPointByIndex(int index) = 0;
    virtual engine::Array* getWaySegments() = 0;
    // The first way segment holding the point, or null.
    virtual WaySegment* getTouchedWaySegment(const engine::Vec2& point) = 0;
    virtual bool inWaySegment(const engine::Vec2& point) = 0;
    // The point moved onto the middle line of the segment (the one under it when null).
    virtual engine::Vec2 getCenterOfSegmentWithPt(const engine::Vec2& point, WaySegment* segment) = 0;

    // ---- map effects -----------------------------------------------------------------------------
    virtual void sernEffectShow(float value, float time) = 0;
    virtual void sernEffectHide() = 0;
    virtual void hsnEffectShow(float value, float time) = 0;
    virtual void hsnEffectHide() = 0;
    virtual void qmEffectShow(float value, float time) = 0;
    virtual void qmEffectHide() = 0;
    virtual void equipAttackEffect(float value, float time) = 0;
    virtual void equipAttackHide() = 0;
    virtual void equipAttackSpeedEffect(float value, float time) = 0;
    virtual void equipAttackSpeedHide() = 0;
    // Every effect ever shown, by EMapEffect key (ended ones at time and value 0).
    virtual const std::map<int, EffectData>& getMapEffects() = 0;

    // ---- gain icons and pickups -------------------------------------------------------------------
    virtual void showCoinGainAt(const engine::Vec2& position, int gold) = 0;
    virtual void showMerGainAt(const engine::Vec2& position, int honour) = 0;
    virtual void showBuffGainAt(const engine::Vec2& position, int type, float value) = 0;
    virtual void showGatherGainAt(const engine::Vec2& position, int piece) = 0;
    virtual void showTowerBuildEffect(TowerPlace* place) = 0;
    virtual void getHornorPro(engine::Node* pickup) = 0;
    virtual void getGoldPro(engine::Node* pickup) = 0;
    virtual void getBlessingStonePro(engine::Node* pickup) = 0;

    // ---- tutorial and prompts ---------------------------------------------------------------------
    // The tutorial step, -1 without a tutorial.
    virtual int shouldShowTutorialIndex() = 0;
    virtual bool isInTutorial() = 0;
    // The arrow tower's tutorial step: it found this enemy.
    virtual void tutorialAttackEnemy(engine::Node* enemy) = 0;
    // The earth tower's tutorial step: its shell landed.
    virtual void tutorialBuildTower4() = 0;
    virtual void showHeroSkillAlert(const char* text) = 0;
    virtual void hideHeroSkillAlert() = 0;
};
