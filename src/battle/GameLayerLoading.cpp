// GameLayer: assembling the battle from its level. BattleLevel reads the level file and the
// tiled map into the battle's data; the layer takes its lists, puts the map on screen, marks
// the route entrances, exits and teleports, preloads the battle's sheets and particles, and
// makes the barriers, preset towers and the controlled hero through the unit factory.
#include "battle/GameLayer.h"

#include <cmath>

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "battle/BattleBarrier.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleHero.h"
#include "battle/BattleLevel.h"
#include "battle/BattleParts.h"
#include "battle/BattleTower.h"
#include "battle/BattleUnitFactory.h"
#include "battle/TowerPlace.h"
#include "battle/WayPoint.h"
#include "foundation/CommonUtiles.h"
#include "foundation/GameData.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXParticleManager.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "render/tmx/TMXTiledMap.h"

namespace {
// Sheets every battle loads besides group 17.
const char* const kBattleSheets[] = {
    "animation/touch-animation.plist", "animation/selArray-animation.plist",   "image/pickup_pro.plist",
    "image/hero_skill_btn.plist",      "animation/footCircle-animation.plist",
};
constexpr int kBattleSheetGroup = 17;
// The number in the sheet name runs from 0 to one below this, so t0 to t7 are loaded.
constexpr int kTowerKinds = 8;

// The order of the rows is kept, and it matters: loadHero takes the first attacking type as the
// controlled hero. Rows without a tag are skipped, and a null list gives an empty result.
std::vector<int> heroTypesOf(engine::Array* rows) {
    std::vector<int> types;
    if (!rows) return types;
    for (engine::Ref* r : *rows) {
        auto* row = dynamic_cast<engine::Dictionary*>(r);
        const engine::String* tag = row ? row->valueForKey("tag") : nullptr;
        if (tag) types.push_back(tag->intValue());
    }
    return types;
}

} // namespace

// This has to run before the other load steps, which read _level and the hero line-ups. It returns
// false when the level cannot be loaded, with the reason left to BattleLevel::load in _loadError.
bool GameLayer::initData() {
    GameData* data = GameData::shareData();
    _gameMode = data->getGameMode();
    // The flag is set before the request is filled, and the frame logic later uses it to decide
    // whether the tutorial hooks run.
    _tutorialBattle = isTutorialMap();
    LevelRequest request;
    request.gameMode = _gameMode;
    request.mapTag = _mapTag;
    request.battleIndex = data->getCurLv();
    request.difficulty = _difficulty;
    request.tutorial = _tutorialBattle;
    if (request.isChallenge()) {
        // Without a selected row, or without one of its values, the request keeps the defaults it
        // was made with.
        if (engine::Dictionary* row = data->getSelectCMap()) {
            if (const engine::String* city = row->valueForKey("city"))
                request.challengeCity = city->intValue();
            if (const engine::String* tag = row->valueForKey("tag")) request.challengeTag = tag->intValue();
        }
    }
    _level = BattleLevel::load(request, &_loadError);
    if (!_level) return false;
    // The layer holds on to the level because the later steps fetch the map, routes, places, waves
    // and units from it one after another.
    _level->retain();

    // Selection 1 fills the attacking line-up and selection 2 the defending one.
    _attackHeroTypes = heroTypesOf(data->getHerosBySelect(1));
    // A defence type the factory cannot make a hero of is left out of the line-up, so no hero
    // house offers it.
    BattleUnitFactory* factory = BattleParts::unitFactory();
    for (int type : heroTypesOf(data->getHerosBySelect(2)))
        if (factory && factory->createHero(type)) _defenseHeroTypes.push_back(type);
    return true;
}

void GameLayer::loadParticles() {
    QXParticleManager::getInstance()->loadGameParticle();
}

void GameLayer::loadSpriteFrames() {
    QXAssetsManager::loadAssets(kBattleSheetGroup);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kBattleSheets)
        frames->addSpriteFramesWithFile(sheet);
    for (int kind = 0; kind < kTowerKinds; ++kind)
        frames->addSpriteFramesWithFile(
            CommonUtiles::formatString("animation/tower/t%d-animation.plist", kind));
    // The hero images depend on the line-ups, so initData must have filled them by now. Without a
    // factory the shared sheets are still loaded.
    if (BattleUnitFactory* factory = BattleParts::unitFactory()) {
        for (int type : _attackHeroTypes)
            factory->loadHeroImage(type);
        for (int type : _defenseHeroTypes)
            factory->loadHeroImage(type);
    }
}

void GameLayer::loadMap() {
    // Current and maximum points are read separately, as the level may give them different values.
    _castleHp = _level->getCastleHp();
    _maxCastleHp = _level->getMaxCastleHp();
    _gold = _level->getGold();
    _enemyScale = _level->getEnemyScale();
    _tiledMap = _level->getTiledMap();
    _castleLayers = _level->getCastleLayers();
    // The map becomes a child first; flags, units and gain icons are later added to the map and
    // not to the layer, so they share its position and scale.
    addChild(_tiledMap);
    // With the anchor in the middle, the map sits centred in the layer and scaling keeps its
    // centre in place.
    _tiledMap->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _tiledMap->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    updateScale(1.0f);
}

void GameLayer::loadWayPoints() {
    _routes = _level->getRoutes();
    _heroPoints = _level->getHeroPoints();
    // The flags are added to the tiled map, so loadMap has to come before this step.
    showFlags();
}

void GameLayer::showFlag(const std::string& frame, const engine::Vec2& point, uint8_t opacity) {
    engine::Sprite* flag = engine::Sprite::createWithSpriteFrameName(frame);
    // A missing frame costs one marker and does not stop the loading.
    if (!flag) return;
    flag->setPosition(point);
    flag->setOpacity(opacity);
    _tiledMap->addChild(flag, kFlagZOrder);
    // The flag shrinks to 0.8 and returns to full size in a cycle of 2 s, for as long as it stays
    // on the map.
    flag->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(1.0f, 0.8f), engine::ScaleTo::create(1.0f, 1.0f))));
}

void GameLayer::showParticle(const std::string& file, const engine::Vec2& point, int z) {
    engine::ParticleSystemQuad* particle = QXParticleManager::getInstance()->getParticleNode(file);
    if (!particle) return;
    // A particle system that runs out removes itself from the map; one that is set to run
    // endlessly stays.
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(point);
    _tiledMap->addChild(particle, z);
}

// The level already dropped the flagged points that stand closer than 25 px to a later one.
void GameLayer::showFlags() {
    // The markers differ in strength: entrances are drawn at opacity 125, exits at 200 and
    // teleports at 255. Doors get a particle without a flag, teleports get both.
    const BattleLevel::FlagPoints& flags = _level->getFlagPoints();
    for (const engine::Vec2& p : flags.entrances)
        showFlag("enterFlag.png", p, 125);
    for (const engine::Vec2& p : flags.exits)
        showFlag("exitFlag.png", p, 200);
    for (const engine::Vec2& p : flags.doors)
        showParticle("door.plist", p, kFlagZOrder);
    for (const engine::Vec2& p : flags.teleports) {
        showFlag("teleportFlag.png", p, 255);
        showParticle("teleportPartical.plist", p, kFlagZOrder);
    }
}

void GameLayer::loadTowerPlace() {
    // The barriers and preset towers look up their places in this list, so it must be filled
    // before loadBarrir and loadInitTower run.
    _towerPlaces = _level->getTowerPlaces();
}

void GameLayer::loadWaySegment() {
    _waySegments = _level->getWaySegments();
}

void GameLayer::loadWaves() {
    _waves = _level->getWaves();
    // The frame logic compares the wave index with this count to know when the last wave has
    // started.
    _waveCount = _level->getWaveCount();
}

// A barrier the factory cannot make is left out: its places stay free.
void GameLayer::loadBarrir() {
    BattleUnitFactory* factory = BattleParts::unitFactory();
    if (!factory) return;
    for (const BattleLevel::BarrierEntry& entry : _level->getBarriers()) {
        BattleBarrier* barrier = factory->createBarrier(entry.id);
        if (!barrier) continue;
        engine::Node* node = barrier->asNode();
        node->setPosition(entry.position);
        _tiledMap->addChild(node, footZOrderAt(entry.position.y));
        // Some barriers are enemies too. Those take their strength and gold from the level's
        // barrier scales, whereas spawned enemies take theirs from the wave.
        if (auto* enemy = dynamic_cast<BattleEnemy*>(barrier)) {
            enemy->setDiffcultDegree(_level->getBarrierHpScale());
            enemy->setGoldScale(_level->getBarrierGoldScale());
        }
        // The barrier is told which places it stands on; an id that matches no place is passed
        // over.
        for (int id : entry.placeIds)
            if (TowerPlace* place = getTowerPlaceById(id)) barrier->addTowerPlae(place);
        _barriers->addObject(node);
    }
}

// A preset tower without its place, or one the factory cannot make, is dropped.
void GameLayer::loadInitTower() {
    BattleUnitFactory* factory = BattleParts::unitFactory();
    if (!factory) return;
    for (const BattleLevel::TowerEntry& entry : _level->getTowers()) {
        // The place is looked up before the tower is made, so nothing is created for an id that
        // leads nowhere.
        TowerPlace* place = getTowerPlaceById(entry.placeId);
        if (!place) continue;
        BattleTower* tower = factory->createTower(entry.id, entry.lv);
        if (!tower) continue;
        engine::Node* node = tower->asNode();
        // The place and the tower list both have to know the tower: the place to count as taken,
        // the list so that the map effects reach it.
        place->setTower(node);
        node->setPosition(place->getPosition());
        _tiledMap->addChild(node, footZOrderAt(node->getPositionY()));
        _towers->addObject(node);
    }
}

// A false result leaves _hero untouched and the reason in _loadError. The hero points must be
// loaded first, since one of them is the starting position.
bool GameLayer::loadHero() {
    BattleUnitFactory* factory = BattleParts::unitFactory();
    if (_attackHeroTypes.empty()) {
        _loadError = "no attacking hero is lined up";
        return false;
    }
    // The first type of the attacking line-up becomes the hero the player controls.
    BattleHero* hero = factory ? factory->createHero(_attackHeroTypes.front()) : nullptr;
    WayPoint* start = getHeroPointByIndex(1);
    if (!hero || !start) {
        _loadError = CommonUtiles::formatString("no hero of type %d can be made", _attackHeroTypes.front());
        return false;
    }
    _hero = hero;
    engine::Node* node = hero->asNode();
    // The layer keeps its own reference, so _hero stays valid even if the node is taken off the
    // map.
    node->retain();
    node->setPosition(start->getPosition());
    hero->standCurrentPoint();
    // This order lasts until the first running frame, when reorderZOrder sorts the hero by his
    // feet.
    _tiledMap->addChild(node, kTopZOrder);
    hero->showFootCircle();
    return true;
}

void GameLayer::initSelSprite() {
    _selSprite = engine::Sprite::createWithSpriteFrameName("selArray-0.png");
    // The sprite is not added to a parent here, so without the retain it would be released at the
    // end of the frame. The macro accepts a null sprite.
    ENGINE_SAFE_RETAIN(_selSprite);
}

// An unknown id gives null, and both callers above test for it.
TowerPlace* GameLayer::getTowerPlaceById(int id) {
    return BattleLevel::towerPlaceById(_towerPlaces, id);
}
