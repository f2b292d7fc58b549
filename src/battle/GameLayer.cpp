// GameLayer: the battle scene, the current battle, the state machine, the lifecycle, the intro
// and count-down, pause and resume, and the end of the battle.
#include "battle/GameLayer.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "battle/AStar.h"
#include "battle/BattleBuildMenu.h"
#include "battle/BattleHero.h"
#include "battle/BattleHouse.h"
#include "battle/BattleHud.h"
#include "battle/BattleLevel.h"
#include "battle/BattleParts.h"
#include "battle/BattleTutorial.h"
#include "battle/TowerPlace.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/ScaleGesture.h"
#include "input/EventDispatcher.h"
#include "input/NotificationCenter.h"
#include "render/Sprite.h"
#include "render/tmx/TMXTiledMap.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "sched/Scheduler.h"

namespace {
// These two pointers change together in setActiveGameLayer and hold no reference, so the layer
// that installed itself has to take itself out before it dies.
BattleContext* gActive = nullptr;
GameLayer* gCurrent = nullptr;

const char* kGameOverNotification = "gameOverNotification";

// The extra retain keeps the new array alive past the autorelease pool; the layer's destructor
// gives it back.
engine::Array* retainedArray(ssize_t capacity) {
    engine::Array* a = engine::Array::createWithCapacity(capacity);
    a->retain();
    return a;
}
} // namespace

// ---- the current battle --------------------------------------------------------------------

BattleContext* GameLayer::activeGameLayer() {
    return gActive;
}

GameLayer* GameLayer::currentLayer() {
    return gCurrent;
}

// The cast gives null for a null battle and for a double that is not a GameLayer. With a double
// installed, units still reach a battle through activeGameLayer while currentLayer returns null.
void GameLayer::setActiveGameLayer(BattleContext* battle) {
    gActive = battle;
    gCurrent = dynamic_cast<GameLayer*>(battle);
}

bool GameLayer::isTutorialMap() {
    GameData* data = GameData::shareData();
    return data->getGameMode() == 0 && data->getSelectMapTag() == 0 && data->getCurDLv() == 0;
}

// ---- construction ----------------------------------------------------------------------------

GameLayer::GameLayer() = default;

GameLayer* GameLayer::create() {
    return engine::finishCreateWith(new GameLayer(), [](GameLayer* layer) { return layer->init(); });
}

engine::Scene* GameLayer::scene() {
    return sceneWithLayer(create());
}

// The tutorial and the HUD are attached before the scene is entered, so beginAnimation, which the
// first onEnter starts, already finds the HUD. Both are retained through their nodes because the
// layer keeps plain pointers to them and releases them in its destructor.
engine::Scene* GameLayer::sceneWithLayer(GameLayer* layer) {
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    const bool tutorial = isTutorialMap();
    if (tutorial && BattleParts::tutorialMaker()) {
        if (BattleTutorial* t = BattleParts::tutorialMaker()(GameData::shareData()->getCurLv())) {
            layer->_tutorial = t;
            t->asNode()->retain();
            scene->addChild(t->asNode(), kTopZOrder);
        }
    }
    if (BattleParts::hudMaker()) {
        if (BattleHud* hud = BattleParts::hudMaker()()) {
            layer->_hud = hud;
            hud->asNode()->retain();
            scene->addChild(hud->asNode());
        }
    }
    // This comes after both overlays exist. Asking for the build menu here also creates it, so a
    // tutorial battle has its menu set up before it is first opened.
    if (tutorial) {
        if (layer->_hud) layer->_hud->tutorialInit();
        if (BattleBuildMenu* menu = layer->getTowerBuildLayer()) menu->tutorialInit();
        layer->tutorialInit();
    }
    return scene;
}

// The layer installs itself as the running battle before anything loads, so code called by the
// load steps can already reach it through activeGameLayer. The lists are created before the load
// steps for the same reason. Only initData and loadHero can refuse the battle; the other steps
// report nothing back.
bool GameLayer::init() {
    if (!Layer::init()) return false;
    setActiveGameLayer(this);
    _firstEntry = true;
    _heroHouseTime = getHeroHouseCD();

    _activeWaves = retainedArray(4);
    _enemys = retainedArray(40);
    _deadEnemys = retainedArray(8);
    _barriers = retainedArray(8);
    _deadBarriers = retainedArray(4);
    _towers = retainedArray(20);
    _heroHouses = retainedArray(4);
    _scaleGesture = ScaleGesture::create(this, &GameLayer::scaleGestureCallback);
    if (_scaleGesture) addChild(_scaleGesture);

    GameData* data = GameData::shareData();
    _difficulty = data->getCurDLv();
    _mapTag = data->getSelectMapTag();

    bool loaded = initData();
    if (loaded) {
        if (_tutorialBattle) tutorialInit();
        loadParticles();
        loadSpriteFrames();
        loadMap();
        loadWayPoints();
        loadTowerPlace();
        loadWaySegment();
        loadWaves();
        loadBarrir();
        loadInitTower();
        loaded = loadHero();
    }
    if (!loaded) {
        engine::log(engine::LogLevel::Error, "battle", "the battle does not start: " + _loadError);
        // A layer that failed to load must not stay installed as the running battle until its
        // destructor runs.
        if (gActive == static_cast<BattleContext*>(this)) setActiveGameLayer(nullptr);
        return false;
    }
    initSelSprite();

    // The path finder takes the hero points and way segments, which are null until the load steps
    // have run, so it cannot be built earlier.
    _astar = std::make_unique<AStar>(_heroPoints, _waySegments);
    _astar->initWayRelation();

    _gameState = kGameStateReady;
    schedule([this](float dt) { gameLogic(dt); }, "gameLogic");
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// The pointer is cleared only if it still names this layer. When the next battle is created before
// this one is destroyed, the newer layer is already installed and must stay so.
GameLayer::~GameLayer() {
    if (gActive == static_cast<BattleContext*>(this)) setActiveGameLayer(nullptr);
    // The path finder unlinks the hero graph (points and segments refer to each other).
    _astar.reset();
    ENGINE_SAFE_RELEASE_NULL(_selectedTarget);
    ENGINE_SAFE_RELEASE_NULL(_selSprite);
    // The hero, the menu, the HUD and the tutorial are held as interface pointers, so their
    // references are dropped through their nodes.
    if (_hero) _hero->asNode()->release();
    if (_towerBuildLayer) _towerBuildLayer->asNode()->release();
    if (_hud) _hud->asNode()->release();
    if (_tutorial) _tutorial->asNode()->release();
    ENGINE_SAFE_RELEASE_NULL(_activeWaves);
    ENGINE_SAFE_RELEASE_NULL(_enemys);
    ENGINE_SAFE_RELEASE_NULL(_deadEnemys);
    ENGINE_SAFE_RELEASE_NULL(_barriers);
    ENGINE_SAFE_RELEASE_NULL(_deadBarriers);
    ENGINE_SAFE_RELEASE_NULL(_towers);
    ENGINE_SAFE_RELEASE_NULL(_heroHouses);
    ENGINE_SAFE_RELEASE_NULL(_enemyTable);
    ENGINE_SAFE_RELEASE_NULL(_level);
}

void GameLayer::onEnter() {
    Layer::onEnter();
    // The intro runs on the first entry only. Coming back from a pushed screen must not restart
    // the count-down or reset the state to ready.
    if (_firstEntry) {
        _firstEntry = false;
        beginAnimation();
    }
    // Back under a screen that was pushed while the battle was paused: the enter above resumed
    // the layer's timers and actions, so they stop again.
    if (_gameState == kGameStatePaused) pauseGame();
    // Even map tags play the first track and odd ones the second: tag 4 gives kMusicBattle1, tag 5
    // kMusicBattle2. It is requested again on each entry.
    QXAudioManager::getInstance()->playBackgroundMusic(
        _mapTag % 2 == 0 ? QXAudioManager::kMusicBattle1 : QXAudioManager::kMusicBattle2, true);
}

void GameLayer::onExit() {
    Layer::onExit();
}

// ---- state machine ---------------------------------------------------------------------------

void GameLayer::setGameState(int state) {
    // Setting the same state twice must not lose the state to return to. Running, then paused,
    // then paused again from onEnter still leaves running as the previous state, and resumeGame
    // goes back to it.
    if (state != _gameState) _previousGameState = _gameState;
    _gameState = state;
}

// This is a range test, so it depends on the enum's numbering: a state added between over and
// tutorial skill counts as stopped. Ready and running lie below the range.
bool GameLayer::gameIsStop() {
    return _gameState >= kGameStateOver && _gameState <= kGameStateTutorialSkill;
}

engine::Node* GameLayer::currentHero() {
    return _hero ? _hero->asNode() : nullptr;
}

// ---- intro and count-down ----------------------------------------------------------------------

void GameLayer::beginAnimation() {
    setGameState(kGameStateReady);
    if (_hud) _hud->playerSkillPause();
    // The black cover goes on the HUD when there is one, so that it hides the HUD as well as the
    // map. It fades over the same second as the zoom below.
    if (auto* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255))) {
        (_hud ? _hud->asNode() : static_cast<engine::Node*>(this))->addChild(cover, kTopZOrder);
        cover->runAction(
            engine::Sequence::create(engine::FadeTo::create(1.0f, 0), engine::RemoveSelf::create()));
    }
    updateScale(Config::maxinumScale);
    const engine::Size layer = getContentSize();
    const engine::Size map = _tiledMap->getContentSize();
    // The larger ratio makes the map cover the layer in both directions. For a 1000 x 600 layer
    // and a 2000 x 1000 map the ratios are 0.5 and 0.6; 0.6 gives 1200 x 600, while 0.5 would
    // leave the height at 500.
    const float fit = std::max(layer.width / map.width, layer.height / map.height);
    _tiledMap->runAction(engine::Sequence::create(engine::ScaleTo::create(1.0f, fit),
                                                  engine::CallFunc::create([this] { beginCount(); })));
}

void GameLayer::beginCount() {
    _countNum = 3;
    count();
}

// Each digit's actions last 0.2 + 0.6 + 0.2 = 1 second and then call this method again, so 3, 2
// and 1 take three seconds before the call with 0 starts the battle.
void GameLayer::count() {
    if (_countNum == 0) {
        countDown();
        return;
    }
    // A missing digit picture leaves an empty node that runs the same one-second step.
    engine::Node* digit =
        engine::Sprite::createWithSpriteFrameName(CommonUtiles::formatString("count-%d.png", _countNum));
    if (!digit) digit = engine::Node::create();
    digit->setTag(kCountTag);
    digit->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    digit->setScale(0.3f * Config::ratio());
    addChild(digit);
    digit->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, Config::ratio()), engine::DelayTime::create(0.6f),
        engine::ScaleTo::create(0.2f, 0.0f), engine::RemoveSelf::create(),
        engine::CallFunc::create([this] { count(); })));
    --_countNum;
}

// A tutorial battle adds its first wave at once; other battles leave that to the HUD's button.
// Without a HUD, nothing here begins a wave.
void GameLayer::countDown() {
    setGameState(kGameStateRunning);
    if (_scaleGesture) _scaleGesture->setEnable(true);
    if (_hud) _hud->playerSkillResume();
    _waveIndex = -1;
    if (_tutorialBattle)
        addWave();
    else if (_hud)
        _hud->showAddWaveBtn(15.0f, false);
}

// ---- pause, resume, end ------------------------------------------------------------------------

void GameLayer::pauseGame() {
    setGameState(kGameStatePaused);
    if (_hero) _hero->gamePaused();
    if (_scaleGesture) _scaleGesture->setEnable(false);
    CommonUtiles::pauseTimersForHierarchy(this);
}

// Call this only after pauseGame. It returns to whatever state came before, ready during the
// count-down or running later; called in a running battle, it would fall back to the older state.
void GameLayer::resumeGame() {
    setGameState(_previousGameState);
    if (_hero) _hero->gameResumed();
    if (_scaleGesture) _scaleGesture->setEnable(true);
    CommonUtiles::resumeTimersForHierarchy(this);
}

// The state is written directly, so the previous state stays as it was, and it is set before the
// announcements so that listeners already see a stopped battle. The same name goes out through
// both the notification centre and the event dispatcher.
void GameLayer::gameOver() {
    _gameState = kGameStateOver;
    if (_scaleGesture) _scaleGesture->setEnable(false);
    engine::NotificationCenter::getInstance()->postNotification(kGameOverNotification);
    getEventDispatcher()->dispatchCustomEvent(kGameOverNotification);
}

// The half-second delay is an action on this layer, so it advances only while the layer's actions
// run. A defeat goes to the HUD without this delay.
void GameLayer::gameWin() {
    gameOver();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
                                           if (_hud) _hud->gameWin();
                                       })));
}

void GameLayer::gameFailure() {
    gameOver();
    if (_hud) _hud->gameFailWithAnimation();
}

// ---- access ------------------------------------------------------------------------------------

BattleBuildMenu* GameLayer::getTowerBuildLayer() {
    // If the maker returns null, the field stays null and the next call tries again.
    if (!_towerBuildLayer && BattleParts::buildMenuMaker()) {
        if (BattleBuildMenu* menu = BattleParts::buildMenuMaker()()) {
            menu->asNode()->retain();
            _towerBuildLayer = menu;
        }
    }
    return _towerBuildLayer;
}

void GameLayer::showHeroBuildLayer(TowerPlace* place) {
    if (!place || !BattleParts::heroHouseMenuMaker()) return;
    engine::Node* menu = BattleParts::heroHouseMenuMaker()(place);
    if (!menu || !_tiledMap) return;
    // The layer's centre is turned into world space and then, through this class's own
    // convertToNodeSpace, into the map's space. The menu is a child of the map, so this keeps it
    // centred at any pan or zoom.
    menu->setPosition(convertToNodeSpace(
        convertToWorldSpace(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2))));
    _tiledMap->addChild(menu, kTopZOrder);
}

// Entries that are not houses, and houses without a hero, are passed over. With two heroes of one
// type, the one in the earlier house is returned.
engine::Node* GameLayer::getDefenseHeroById(int type) {
    for (engine::Ref* r : *_heroHouses) {
        auto* house = dynamic_cast<BattleHouse*>(r);
        engine::Node* heroNode = house ? house->getHero() : nullptr;
        auto* hero = dynamic_cast<BattleHero*>(heroNode);
        if (hero && hero->getType() == type) return heroNode;
    }
    return nullptr;
}

// The table is fetched once and retained for the layer's life. A failed fetch gives null and is
// tried again on the next call.
engine::Dictionary* GameLayer::getEnemyInfoByTag(int type) {
    if (!_enemyTable) {
        _enemyTable = GameData::shareData()->enemysInfo();
        ENGINE_SAFE_RETAIN(_enemyTable);
    }
    return _enemyTable ? GameData::getInfo(_enemyTable, type) : nullptr;
}

engine::Dictionary* GameLayer::getLevelDictionary() const {
    return _level ? _level->getLevelDictionary() : nullptr;
}

// This and the two alert calls below do nothing while no HUD is attached.
void GameLayer::playerSkillIntoCooling() {
    if (_hud) _hud->playerSkillIntoCooling();
}

void GameLayer::showHeroSkillAlert(const char* text) {
    if (_hud) _hud->showHeroSkillAlert(text);
}

void GameLayer::hideHeroSkillAlert() {
    if (_hud) _hud->hideHeroSkillAlert();
}
