// GameLayer: the running battle. One layer that owns the tiled map (its child, the camera) and
// every list of the battle (routes, hero points, places, segments, waves, enemies, barriers,
// towers, hero houses), the controlled hero, gold, castle points, damage records, map effects
// and the game state. It implements BattleContext, the interface units reach it through.
//
// The code is split by topic: GameLayer.cpp (scene, state machine, lifecycle, intro and
// count-down), GameLayerLoading.cpp (level, map, units at the start), GameLayerLogic.cpp (the
// frame logic, waves and spawning), GameLayerTouch.cpp (touch, camera, selection, way
// segments), GameLayerEconomy.cpp (gold, castle, damage records, drops, gain icons, map
// effects) and GameLayerTutorial.cpp (the tutorial's set-up and script steps).
//
// Time comes only from the director's dt, random draws only from CommonUtiles::myRand and
// myRand_0_1, input only from the layer's touch listener and the pinch gesture; no unordered
// container decides a result, so a battle replays exactly from the same inputs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "battle/BattleContext.h"
#include "battle/GameSkillProtocol.h"
#include "battle/MovePlaceHandle.h"
#include "scene/Layer.h"
#include "ui/UIWidget.h"

namespace engine {
class Array;
class Dictionary;
class Event;
class Scene;
class Sprite;
class TMXTiledMap;
class Touch;
} // namespace engine

class AStar;
class AStarNode;
class BattleBuildMenu;
class BattleEnemy;
class BattleHero;
class BattleHud;
class BattleLevel;
class BattleTutorial;
class GameTutorialLayer;
class MovePlace;
class SellAndUpLayer;
class TowerShowLayer;
class ScaleGesture;
class TowerPlace;
class Wave;
class WayPoint;
class WaySegment;

// The battle's game state. 2 to 7 count as stopped; 3 and 5 are not used.
enum _QXGameState {
    kGameStateReady = 0,
    kGameStateRunning = 1,
    kGameStateOver = 2,
    kGameStatePaused = 4,
    kGameStatePlayerSkill = 6,
    kGameStateTutorialSkill = 7,
};

class GameLayer : public engine::Layer,
                  public MovePlaceHandle,
                  public GameSkillProtocol,
                  public BattleContext {
  public:
    // Tag of the count-down digit; name of the boss-music timer; name of the upgrade menu.
    static constexpr int kCountTag = 555;
    static constexpr const char* kBossMusicKey = "boss-bgm";
    static constexpr const char* kSellAndUpName = "sell_and_up_layer";
    // Draw order on the map: castle layers, menus, effects and pickups; flags and particles.
    static constexpr int kTopZOrder = 10000;
    static constexpr int kFlagZOrder = 20;

    // ---- construction and the current battle ----------------------------------------------
    // The battle scene: the layer, then (tutorial battles) the tutorial overlay at z 10000 and
    // the HUD above the map. Null when the level does not load.
    static engine::Scene* scene();
    // The same around a layer made by the caller (a subclass); null for a null layer.
    static engine::Scene* sceneWithLayer(GameLayer* layer);
    // A new battle layer for the selected battle (autoreleased), or null when it does not load.
    static GameLayer* create();
    // The running battle as units see it; null between battles.
    static BattleContext* activeGameLayer();
    // The running battle layer (null between battles and while a double is installed).
    static GameLayer* currentLayer();
    // Installs the running battle (a layer's init does; tests install doubles).
    static void setActiveGameLayer(BattleContext* battle);
    // Chapter map 0 at difficulty 0 in the campaign: the scripted tutorial runs.
    static bool isTutorialMap();

    ~GameLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- state machine ----------------------------------------------------------------------
    virtual int getGameState() override { return _gameState; }
    // Keeps the old state as the previous one only when the state changes.
    virtual void setGameState(int state);
    bool gameIsStop() override;
    int getPreviousGameState() const { return _previousGameState; }
    engine::Node* currentHero() override;
    BattleHero* currentHeroPort() const { return _hero; }

    // ---- intro, count-down and flow ---------------------------------------------------------
    void beginAnimation();
    void beginCount();
    void count();
    void countDown();
    int getCountNum() const { return _countNum; }
    void pauseGame();
    void resumeGame();
    void gameOver();
    void gameWin();
    void gameFailure();

    // ---- access -----------------------------------------------------------------------------
    BattleHud* getHud() const { return _hud; }
    void setHud(BattleHud* hud) { _hud = hud; }
    BattleTutorial* getTutorialLayer() const { return _tutorial; }
    // The tower build menu, made on first use and retained (null without a maker).
    BattleBuildMenu* getTowerBuildLayer();
    // Adds the hero-house menu of the place's house at the centre of the layer.
    void showHeroBuildLayer(TowerPlace* place);
    // The hero of the first hero house whose hero has the type, or null.
    engine::Node* getDefenseHeroById(int type);
    float getHeroHouseCD() const { return 180.0f; }
    float getHeroHouseCurTime() const { return _heroHouseTime; }
    void setHeroHouseCurTime(float seconds) { _heroHouseTime = seconds; }
    engine::Dictionary* getEnemyInfoByTag(int type) override;
    void playerSkillIntoCooling();
    void showHeroSkillAlert(const char* text) override;
    void hideHeroSkillAlert() override;
    // Kept for the moving platform and the old operation hints: they do nothing.
    void initMovePlace() {}
    void showOperateIntroduce() {}
    void shiZhongJianEffectShow() {}
    void shiZhongJIanEffectHide() {}

    int getMapTag() const { return _mapTag; }
    int getDifficulty() const { return _difficulty; }
    int getMaxCastleHp() const { return _maxCastleHp; }
    float getEnemyScale() const { return _enemyScale; }
    int getWaveCount() const { return _waveCount; }
    int getWaveIndex() const { return _waveIndex; }
    bool isWaitingNextWave() const { return _waitingNextWave; }
    const std::vector<int>& getAttackHeroTypes() const { return _attackHeroTypes; }
    const std::vector<int>& getDefenseHeroTypes() const { return _defenseHeroTypes; }
    engine::Dictionary* getLevelDictionary() const;
    engine::Array* getRoutes() const override { return _routes; }
    engine::Array* getTowerPlaces() const { return _towerPlaces; }
    engine::Array* getWaves() const { return _waves; }
    engine::Array* getActiveWaves() const { return _activeWaves; }
    engine::Array* getCastleLayers() const { return _castleLayers; }
    ScaleGesture* getScaleGesture() const { return _scaleGesture; }
    engine::Sprite* getSelSprite() const { return _selSprite; }

    // BattleContext lists and map.
    engine::Array* getEnemys() override { return _enemys; }
    engine::Array* getDeadEnemys() override { return _deadEnemys; }
    engine::Array* getBarriers() override { return _barriers; }
    engine::Array* getDeadBarriers() override { return _deadBarriers; }
    engine::Array* getTowers() override { return _towers; }
    engine::Array* getHeroHouses() override { return _heroHouses; }
    engine::TMXTiledMap* getTiledMap() override { return _tiledMap; }
    engine::Layer* getBattleLayer() override { return this; }

    // ---- loading (GameLayerLoading.cpp), in the order init runs them ------------------------
    // Reads the selection from the save data and loads the level file and its map; false
    // (with the cause logged) when the level does not load.
    bool initData();
    void loadParticles();
    void loadSpriteFrames();
    void loadMap();
    void loadWayPoints();
    void showFlags();
    void loadTowerPlace();
    void loadWaySegment();
    void loadWaves();
    void loadBarrir();
    void loadInitTower();
    // False when no controlled hero can be made.
    bool loadHero();
    void initSelSprite();
    // The place at index id, else the first named "tower<id>", else null.
    TowerPlace* getTowerPlaceById(int id);
    // Why the level did not load ("" when it did).
    const std::string& getLoadError() const { return _loadError; }

    // ---- frame logic (GameLayerLogic.cpp) ---------------------------------------------------
    void gameLogic(float dt);
    void spawnEnemy(float dt);
    void addWave();
    Wave* getCurWave();
    Wave* getNextWave();
    bool nextWaveCanBegin();
    void showPrewalk(Wave* wave);
    void reorderZOrder();
    float getDifficultScale() const;
    float getEnemyDifficultScale() const;
    int getQuickSpawnReward() const { return 100; }

    // ---- touch, camera and selection (GameLayerTouch.cpp) -----------------------------------
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void panGameLayer(engine::Touch* touch);
    // Clamps the map's position so that the map covers the window, and sets it.
    void boundMapPosition(const engine::Vec2& position);
    // Zoom, at most Config::maxinumScale and at least the scale that covers the layer.
    void updateScale(float scale);
    void scaleGestureCallback(ScaleGesture* gesture);
    TowerPlace* towerPlaceForTouch(engine::Touch* touch);
    engine::Node* enemyForTouch(engine::Touch* touch);
    engine::Node* staticEnemyForTouch(engine::Touch* touch);
    void showSelectSprite(engine::Node* target) override;
    void hideSelectSprite() override;
    engine::Node* getSelectedTarget() override { return _selectedTarget; }
    void setSelectedTarget(engine::Node* target) override;
    // The tap feedback: "yes-" where the hero can go, "no-" where it cannot.
    void addTouchSignal(bool ok, const engine::Vec2& point);
    void signalCallBack();
    engine::Sprite* getTouchSignal() const { return _touchSignal; }
    void selectHeroWithType(int type);
    WaySegment* getTouchedWaySegment(const engine::Vec2& point) override;
    bool inWaySegment(const engine::Vec2& point) override;
    engine::Vec2 getCenterOfSegmentWithPt(const engine::Vec2& point, WaySegment* segment) override;
    // Into the tiled map's space (not the layer's).
    engine::Vec2 convertTouchToNodeSpace(engine::Touch* touch) const override;
    engine::Vec2 convertToNodeSpace(const engine::Vec2& worldPoint) const override;
    bool isTouchActive() const { return _touchActive; }
    void setTouchActive(bool active) { _touchActive = active; }

    // ---- hero path finding ------------------------------------------------------------------
    engine::Array* findWay(const engine::Vec2& start, const engine::Vec2& destination) override;
    engine::Array* adjacentPoint(AStarNode* node);
    void addAStarNodeInOpenLish(AStarNode* node);
    int listContainAStarNode(engine::Array* list, AStarNode* node);
    engine::Array* getHeroPoints() override { return _heroPoints; }
    WayPoint* getHeroPointByIndex(int index) override;
    engine::Array* getWaySegments() override { return _waySegments; }
    AStar* getAStar() const { return _astar.get(); }

    // ---- gold, castle, damage, drops, gains (GameLayerEconomy.cpp) --------------------------
    int getGold() override { return _gold; }
    void addGold(int gold) override;
    void reduceGold(int gold) override;
    void enemyDropGold(int gold) override;
    int getCastleHp() override { return _castleHp; }
    void reduceHp(int points) override;
    void updateCastle(WayPoint* point) override;
    void addDamageRecord(int damage, int source) override;
    int getHeroDamage(int type) const;
    int getBestDamageHero() const;
    int getTotalHeroDamage() const;
    int getTotalDamage() const;
    const std::map<int, int>& getDamageRecords() const { return _damageRecords; }
    void enemyDeath(engine::Node* enemy) override;
    void dropGatherProWithId(int piece, const engine::Vec2& position);
    void getHornorPro(engine::Node* pickup) override;
    void getGoldPro(engine::Node* pickup) override;
    void getBlessingStonePro(engine::Node*) override {}
    void showGainAt(engine::Node* icon);
    void showCoinGainAt(const engine::Vec2& position, int gold) override;
    void showMerGainAt(const engine::Vec2& position, int honour) override;
    void showBuffGainAt(const engine::Vec2& position, int type, float value) override;
    void showGatherGainAt(const engine::Vec2& position, int piece) override;
    void showTowerBuildEffect(TowerPlace* place) override;
    void sernEffectShow(float value, float time) override;
    void sernEffectHide() override;
    void hsnEffectShow(float value, float time) override;
    void hsnEffectHide() override;
    void qmEffectShow(float value, float time) override;
    void qmEffectHide() override;
    void equipAttackEffect(float value, float time) override;
    void equipAttackHide() override;
    void equipAttackSpeedEffect(float value, float time) override;
    void equipAttackSpeedHide() override;
    const std::map<int, EffectData>& getMapEffects() override { return _mapEffects; }
    // The player skill ended after `taps` drum beats: taps x 200 to every enemy.
    void gameSkillEnd(GameLayerSkill* skill, int taps) override;

    // ---- tutorial (GameLayerTutorial.cpp) ---------------------------------------------------
    int shouldShowTutorialIndex() override;
    bool isInTutorial() override;
    // The tutorial's fixed line-up (attack 25, defence 5 and 24) and no pinch zoom.
    void tutorialInit();
    // Script steps reached from the frame logic and the towers.
    virtual void tutorialStart();
    virtual void tutorialUpGrade();
    virtual void tutorialStaticEnemy0();
    virtual void tutorialBuildHeroHouse0();
    virtual void tutorialBuildTower3();
    virtual void tutorialBuildTower2();
    virtual void tutorial4FlyEnemy();
    virtual void tutorial4HideEnemy();
    virtual void tutorialWuxingAlert();
    virtual void tutorialEnd();
    virtual void tutorial3End_0();
    virtual void tutorial2End();
    void tutorialAttackEnemy(engine::Node* enemy) override;
    void tutorialBuildTower4() override;
    // Script steps reached from the menus, the HUD, the hero house and earlier steps' taps.
    void tutorialBuildTower0();
    void tutorialTower0BuildEnd();
    void tutorialStaticEnemy1();
    void tutorialUpGrade1();
    void tutorialStaticEnemy3();
    void tutorialStaticEnemy4();
    void tutorialAttackEnemy1(engine::Node* enemy);
    void tutorialAttackEnemy2(engine::Node* enemy);
    void tutorialHeroSkill0();
    void tutorialCallHero();
    void tutorialBuildSecondHeroHouse();
    void tutorialBuildTower1();
    void tutorialWuxingAlert2();
    void tutorial3End_1();
    void tutorial4BuildTower0();
    void tutorial4Upgrade();
    void tutorial4BuildTower5();
    // A general step: the finger on a place, whose tap opens the build menu there for `kind`;
    // after the build `next` gets the finger's touch.
    void tutorialBuildTower(int kind, int placeId, const engine::ui::Widget::ccWidgetTouchCallback& next);

    // ---- moving platforms (MovePlaceHandle) -------------------------------------------------
    // Arrived: its path area joins the hero routes (not for kind 1).
    void placeLaunched(MovePlace* place) override;
    // Set off: its path area leaves them; a hero that can no longer reach its stand point stands.
    void placeMoved(MovePlace* place) override;

  protected:
    GameLayer();

  private:
    // ---- the tutorial script's helpers (GameLayerTutorial.cpp) --------------------------------
    GameTutorialLayer* tutorialLayer() const;
    // Takes the build menu off the battle layer.
    void closeBuildMenu();
    // The build menu at the place with that id, added to the layer; null without either.
    TowerShowLayer* openBuildMenuAt(int placeId);
    // The upgrade menu of the place, named and centred on the layer; null without either.
    SellAndUpLayer* openUpgradeMenuAt(int placeId);
    // The finger at the place; `onTap` runs when a tap on it ends. False without the place.
    bool fingerAtPlace(int placeId, const std::function<void()>& onTap);
    // The finger at the place, whose tap opens a menu there (`open`: the build or the upgrade
    // menu) and hands it to `then`; without the place or the menu the step is given up.
    template <class Menu>
    void fingerToMenu(int placeId, Menu* (GameLayer::*open)(int), const std::function<void(Menu*)>& then);
    // The next line with a blocker whose tap clears the overlay and goes on as fingerToMenu.
    template <class Menu>
    void lineThenMenu(int placeId, Menu* (GameLayer::*open)(int), const std::function<void(Menu*)>& then);
    // A step whose place, house or barrier is missing: the overlay clears and the battle goes on.
    void abandonTutorialStep();
    // A battle's last line (on the right) with a blocker whose tap clears the overlay and wins;
    // the step moves on at once, or with the tap when `stepOnTap`.
    void lastLineThenWin(GameTutorialLayer* t, bool stepOnTap);
    // The tutorial hooks after spawning and around the next-wave offer.
    void runSpawnHooks(Wave* last);
    void runNextWaveHooks();
    void runNoNextWaveHooks();
    void showFlag(const std::string& frame, const engine::Vec2& point, uint8_t opacity);
    void showParticle(const std::string& file, const engine::Vec2& point, int z);
    // A gain icon with its text to the right, added to the map and animated.
    void showGainIcon(engine::Sprite* icon, const std::string& text, const engine::Vec2& position, int z);
    // Ends a map effect: time and value to 0.
    void clearMapEffect(int key);
    // Runs `hide` on the layer after `time` seconds.
    void startEffectTimer(float time, void (GameLayer::*hide)());

    int _gameState = kGameStateReady;
    int _previousGameState = kGameStateReady;
    std::unique_ptr<AStar> _astar;
    int _countNum = 0;
    BattleHero* _hero = nullptr; // its node is a child of the map
    int _castleHp = 0;
    int _maxCastleHp = 0;
    int _gold = 10000;
    int _waveCount = 0;
    int _waveIndex = 0;
    int _mapTag = 0;
    int _difficulty = 0;
    int _gameMode = 0;
    bool _tutorialBattle = false;
    float _enemyScale = 1.0f;
    bool _touchActive = false;
    bool _pan = false;
    bool _waitingNextWave = false;
    engine::Node* _selectedTarget = nullptr; // retained
    engine::Array* _activeWaves = nullptr;
    std::map<int, EffectData> _mapEffects;
    // Ascending by source id, so ties and sums never depend on hashing.
    std::map<int, int> _damageRecords;
    std::vector<int> _attackHeroTypes;
    std::vector<int> _defenseHeroTypes;
    float _heroHouseTime = 0.0f;
    BattleBuildMenu* _towerBuildLayer = nullptr; // retained through its node
    BattleLevel* _level = nullptr;               // retained
    std::string _loadError;
    engine::TMXTiledMap* _tiledMap = nullptr; // child
    engine::Array* _routes = nullptr;
    engine::Array* _heroPoints = nullptr;
    engine::Array* _towerPlaces = nullptr;
    engine::Array* _waySegments = nullptr;
    engine::Array* _waves = nullptr;
    engine::Array* _castleLayers = nullptr;
    bool _firstEntry = true;
    BattleHud* _hud = nullptr;
    engine::Sprite* _touchSignal = nullptr;
    engine::Sprite* _selSprite = nullptr;  // retained
    ScaleGesture* _scaleGesture = nullptr; // child
    engine::Array* _enemys = nullptr;
    engine::Array* _deadEnemys = nullptr;
    engine::Array* _barriers = nullptr;
    engine::Array* _deadBarriers = nullptr;
    engine::Array* _towers = nullptr;
    engine::Array* _heroHouses = nullptr;
    BattleTutorial* _tutorial = nullptr;
    engine::Array* _enemyTable = nullptr; // retained, fetched on first use
};
