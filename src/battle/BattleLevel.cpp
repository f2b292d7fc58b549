// BattleLevel: reading the level file, the base values, the tiled map's layers and objects,
// the waves, barriers and preset towers, and the flag points.
#include "battle/BattleLevel.h"

#include <cmath>
#include <cstdlib>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "battle/TowerPlace.h"
#include "battle/Wave.h"
#include "battle/WayPoint.h"
#include "battle/WaySegment.h"
#include "files/FileUtils.h"
#include "files/Plist.h"
#include "foundation/CommonUtiles.h"
#include "render/tmx/TMXTiledMap.h"
#include "scene/Director.h"

namespace {

using engine::Array;
using engine::Dictionary;

bool has(const engine::ValueMap& object, const char* key) {
    return object.find(key) != object.end();
}

// A map object's property read through its text, so that string-, int- and float-typed
// properties all convert by the same atoi rule.
int intOf(const engine::ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0 : engine::stringToIntLenient(it->second.asString());
}

// A coordinate of a map object: its integer, divided by the content scale factor, truncated.
int coordinate(const engine::ValueMap& object, const char* key) {
    engine::Director* director = engine::Director::peekInstance();
    const float factor = director ? director->getContentScaleFactor() : 1.0f;
    return static_cast<int>(static_cast<float>(intOf(object, key)) / factor);
}

engine::Vec2 position(const engine::ValueMap& object) {
    return engine::Vec2(static_cast<float>(coordinate(object, "x")),
                        static_cast<float>(coordinate(object, "y")));
}

const std::string& text(const Dictionary* dict, const char* key) {
    return dict->valueForKey(key)->str();
}

// A float of the level file by atof; false (with the cause) when it is not finite.
bool finiteFloat(const Dictionary* dict, const char* key, const std::string& where, float* out,
                 std::string* cause) {
    const std::string& t = text(dict, key);
    *out = static_cast<float>(engine::stringToDoubleLenient(t));
    if (std::isfinite(*out)) return true;
    *cause = where + "\"" + key + "\" is not a finite number (\"" + t + "\")";
    return false;
}

std::vector<int> intList(const std::string& t) {
    std::vector<std::string> pieces;
    CommonUtiles::splitString(t, ",", pieces);
    std::vector<int> out;
    for (const auto& p : pieces)
        out.push_back(std::atoi(p.c_str()));
    return out;
}

// Keeps the points of which no later point of the list stands closer than the flag spacing.
std::vector<engine::Vec2> thinned(const std::vector<engine::Vec2>& points) {
    const float limit = BattleLevel::kFlagSpacing * BattleLevel::kFlagSpacing;
    std::vector<engine::Vec2> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        bool shadowed = false;
        for (std::size_t j = i + 1; j < points.size() && !shadowed; ++j)
            shadowed = points[i].distanceSquared(points[j]) < limit;
        if (!shadowed) out.push_back(points[i]);
    }
    return out;
}

Array* retainedArray() {
    Array* a = Array::create();
    a->retain();
    return a;
}

} // namespace

BattleLevel::BattleLevel()
    : _castleLayers(retainedArray()), _routes(retainedArray()), _heroPoints(retainedArray()),
      _towerPlaces(retainedArray()), _waySegments(retainedArray()), _waves(retainedArray()) {}

BattleLevel::~BattleLevel() {
    ENGINE_SAFE_RELEASE_NULL(_dictionary);
    ENGINE_SAFE_RELEASE_NULL(_map);
    ENGINE_SAFE_RELEASE_NULL(_castleLayers);
    ENGINE_SAFE_RELEASE_NULL(_routes);
    ENGINE_SAFE_RELEASE_NULL(_heroPoints);
    ENGINE_SAFE_RELEASE_NULL(_towerPlaces);
    ENGINE_SAFE_RELEASE_NULL(_waySegments);
    ENGINE_SAFE_RELEASE_NULL(_waves);
}

BattleLevel* BattleLevel::load(const LevelRequest& request, std::string* error) {
    auto* level = new BattleLevel();
    level->_request = request;
    bool ok = level->readLevelFile(error) && level->readBaseValues(error) && level->loadMap(error) &&
              level->loadWayPoints(error);
    if (ok) {
        level->loadTowerPlace();
        level->loadWaySegment();
        ok = level->loadWaves(error) && level->loadBarrir(error);
    }
    if (ok) level->loadInitTower();
    return engine::finishCreate(level, ok);
}

bool BattleLevel::fail(std::string* error, const std::string& file, const std::string& cause) const {
    if (error) *error = file + ": " + cause;
    return false;
}

int BattleLevel::getWaveCount() const {
    return static_cast<int>(_waves->count());
}

TowerPlace* BattleLevel::towerPlaceById(engine::Array* places, int id) {
    if (!places || id < 0) return nullptr;
    if (id < places->count()) return static_cast<TowerPlace*>(places->getObjectAtIndex(id));
    const std::string name = CommonUtiles::formatString("tower%d", id);
    for (engine::Ref* r : *places) {
        auto* place = static_cast<TowerPlace*>(r);
        if (place->getPlaceName() == name) return place;
    }
    return nullptr;
}

bool BattleLevel::readLevelFile(std::string* error) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string name = _request.levelFileName();
    // The dictionary of a property-list file, or null with the cause.
    auto readDictionary = [files](const std::string& path, std::string* cause) -> Dictionary* {
        const std::string xml = files->getStringFromFile(path);
        bool ok = false;
        Dictionary* dict = engine::plist::parseDictionary(xml, &ok);
        if (ok) return dict;
        bool parsed = false;
        engine::plist::parseValue(xml, &parsed);
        *cause = parsed ? "the root is not a dictionary" : "not a property list";
        return nullptr;
    };
    std::string cause;
    Dictionary* dict = nullptr;
    if (!_request.isChallenge()) {
        // A copy written by the level editor wins, unless it holds no dictionary.
        const std::string edited = files->getWritablePath() + name;
        if (files->isFileExist(edited)) {
            Dictionary* d = readDictionary(edited, &cause);
            if (d && d->count() > 0) {
                dict = d;
                _levelFile = edited;
            }
        }
    }
    if (!dict) {
        const std::string packaged = _request.isChallenge() ? name : "data/levelData/" + name;
        const std::string path = files->fullPathForFilename(packaged);
        if (path.empty())
            return fail(error, name,
                        _request.isChallenge() ? "not found"
                                               : "not found in the writable path or in data/levelData/");
        dict = readDictionary(path, &cause);
        if (!dict) return fail(error, path, cause);
        _levelFile = path;
    }
    _dictionary = dict;
    _dictionary->retain();
    return true;
}

bool BattleLevel::readBaseValues(std::string* error) {
    auto* map = dynamic_cast<Dictionary*>(_dictionary->objectForKey("map"));
    if (_request.isChallenge()) {
        if (!map) return fail(error, _levelFile, "a challenge needs a \"map\" dictionary");
        _mapFile = text(map, "mapfile");
        if (_mapFile.empty()) return fail(error, _levelFile, "a challenge needs \"map\"/\"mapfile\"");
    } else {
        _mapFile = CommonUtiles::formatString("map%d.tmx", _request.levelIndex());
    }
    if (!map) return true; // gold 10000, castle points 0
    std::string cause;
    _castleHp = _maxCastleHp = map->valueForKey("hp")->intValue();
    _gold = map->valueForKey("gold")->intValue();
    if (!finiteFloat(map, "enemy_scale", "map ", &_enemyScale, &cause)) return fail(error, _levelFile, cause);
    if (_enemyScale == 0.0f) _enemyScale = 1.0f;
    // "barrier_gold_scale" 0 pays nothing; "barrier_hp_scale" 0 means full strength.
    _barrierGoldScale = 1.0f;
    if (!text(map, "barrier_gold_scale").empty() &&
        !finiteFloat(map, "barrier_gold_scale", "map ", &_barrierGoldScale, &cause))
        return fail(error, _levelFile, cause);
    _barrierHpScale = 1.0f;
    if (!text(map, "barrier_hp_scale").empty()) {
        if (!finiteFloat(map, "barrier_hp_scale", "map ", &_barrierHpScale, &cause))
            return fail(error, _levelFile, cause);
        if (_barrierHpScale == 0.0f) _barrierHpScale = 1.0f;
    }
    return true;
}

bool BattleLevel::loadMap(std::string* error) {
    std::string cause;
    _map = engine::TMXTiledMap::create(_mapFile, &cause);
    if (!_map) return fail(error, _mapFile, cause);
    _map->retain();
    for (engine::TMXLayer* layer : _map->getLayers()) {
        const std::string& name = layer->getLayerName();
        if (name.find("castle") != std::string::npos) {
            _castleLayers->addObject(layer);
            layer->setLocalZOrder(kCastleZOrder);
            if (name.find("old") != std::string::npos) layer->setVisible(false);
        }
        if (name.find("mask") != std::string::npos) {
            const int posY = engine::stringToIntLenient(layer->getProperty("pos_y").asString());
            layer->setLocalZOrder(kCastleZOrder - posY);
        }
    }
    return true;
}

bool BattleLevel::loadWayPoints(std::string* error) {
    for (int k = 0;; ++k) {
        engine::TMXObjectGroup* group = _map->getObjectGroup(CommonUtiles::formatString("way%d", k));
        if (!group) break;
        Array* route = Array::create();
        for (int j = 0;; ++j) {
            engine::ValueMap object = group->getObject(CommonUtiles::formatString("way%d_%d", k, j));
            if (object.empty()) break;
            WayPoint* point = WayPoint::create();
            point->setPosition(position(object));
            if (has(object, "wptype")) point->setType(intOf(object, "wptype"));
            if (has(object, "castle")) {
                point->setCastle(intOf(object, "castle"));
                point->setCastleHp(intOf(object, "hp"));
            }
            route->addObject(point);
        }
        if (route->count() == 0) continue; // an empty group adds nothing: later routes move down
        if (route->count() == 1)
            return fail(error, _mapFile, CommonUtiles::formatString("route way%d has a single point", k));
        _routes->addObject(route);
    }
    if (_routes->count() == 0) return fail(error, _mapFile, "no route (object group \"way0\" with points)");

    if (engine::TMXObjectGroup* objects = _map->getObjectGroup("Objects")) {
        for (int i = 0;; ++i) {
            engine::ValueMap object = objects->getObject(CommonUtiles::formatString("point%d", i));
            if (object.empty()) break;
            WayPoint* point = WayPoint::create();
            point->setPosition(position(object));
            point->setFlag(i);
            if (has(object, "wptype") && intOf(object, "wptype") != WPTypeNone) {
                point->setType(intOf(object, "wptype"));
                point->setTeleport(intOf(object, "teleport"));
            }
            _heroPoints->addObject(point);
        }
    }
    const int count = static_cast<int>(_heroPoints->count());
    if (count < 2)
        return fail(error, _mapFile, "fewer than two hero points (\"point0\", \"point1\" in \"Objects\")");
    for (engine::Ref* r : *_heroPoints) {
        auto* p = static_cast<WayPoint*>(r);
        const int type = p->getType();
        const bool linked = type == WPTypeDoor || type == WPTypeNormal || type == WPTypeTeleport;
        if (linked && (p->getTeleport() < 0 || p->getTeleport() >= count))
            return fail(error, _mapFile,
                        CommonUtiles::formatString("point%d teleports to %d, outside the %d hero points",
                                                   p->getFlag(), p->getTeleport(), count));
    }
    showFlags();
    return true;
}

void BattleLevel::showFlags() {
    std::vector<engine::Vec2> entrances, exits, doors, teleports;
    for (engine::Ref* r : *_routes) {
        auto* route = static_cast<Array*>(r);
        entrances.push_back(static_cast<WayPoint*>(route->getObjectAtIndex(0))->getPosition());
        exits.push_back(static_cast<WayPoint*>(route->getLastObject())->getPosition());
        for (engine::Ref* p : *route)
            if (static_cast<WayPoint*>(p)->getType() == WPTypeDoor)
                doors.push_back(static_cast<WayPoint*>(p)->getPosition());
    }
    for (engine::Ref* r : *_heroPoints)
        if (static_cast<WayPoint*>(r)->getType() == WPTypeDoor)
            teleports.push_back(static_cast<WayPoint*>(r)->getPosition());
    _flags.entrances = thinned(entrances);
    _flags.exits = thinned(exits);
    _flags.doors = thinned(doors);
    _flags.teleports = thinned(teleports);
}

void BattleLevel::loadTowerPlace() {
    engine::TMXObjectGroup* objects = _map->getObjectGroup("Objects");
    if (!objects) return;
    for (int i = 0;; ++i) {
        engine::ValueMap object = objects->getObject(CommonUtiles::formatString("tower%d", i));
        if (object.empty()) break;
        const int x = coordinate(object, "x"), y = coordinate(object, "y");
        const int w = coordinate(object, "width"), h = coordinate(object, "height");
        TowerPlace* place = TowerPlace::create();
        place->setContentSize(engine::Size(static_cast<float>(w), static_cast<float>(h)));
        place->setPosition(static_cast<float>(x + w / 2), static_cast<float>(y + h / 2));
        place->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        place->setPlaceName(object["name"].asString());
        place->setId(i);
        _towerPlaces->addObject(place);
    }
}

void BattleLevel::loadWaySegment() {
    engine::TMXObjectGroup* objects = _map->getObjectGroup("Objects");
    if (!objects) return;
    for (int i = 0;; ++i) {
        engine::ValueMap object = objects->getObject(CommonUtiles::formatString("waySeg%d", i));
        if (object.empty()) break;
        WaySegment* segment = WaySegment::create();
        segment->setPosition(position(object));
        segment->setContentSize(engine::Size(static_cast<float>(coordinate(object, "width")),
                                             static_cast<float>(coordinate(object, "height"))));
        _waySegments->addObject(segment);
    }
}

bool BattleLevel::loadWaves(std::string* error) {
    engine::Ref* entry = _dictionary->objectForKey("wave");
    if (!entry) return fail(error, _levelFile, "no \"wave\" list");
    auto* list = dynamic_cast<Array*>(entry);
    if (!list) return fail(error, _levelFile, "\"wave\" is not an array");
    if (list->count() == 0) return fail(error, _levelFile, "\"wave\" is empty");
    const double difficulty = std::pow(static_cast<double>(kDifficultyFactor), _request.difficulty);
    const int routes = static_cast<int>(_routes->count());
    for (ssize_t i = 0; i < list->count(); ++i) {
        auto* data = dynamic_cast<Dictionary*>(list->getObjectAtIndex(i));
        const std::string where = CommonUtiles::formatString("wave %d ", static_cast<int>(i));
        if (!data) return fail(error, _levelFile, where + "is not a dictionary");
        std::string cause;
        float duration = 0, scale = 0, gold = 0;
        if (!finiteFloat(data, "duration", where, &duration, &cause) ||
            !finiteFloat(data, "scale", where, &scale, &cause) ||
            !finiteFloat(data, "goldscale", where, &gold, &cause))
            return fail(error, _levelFile, cause);
        const float property = static_cast<float>(scale * difficulty * _enemyScale);
        if (!std::isfinite(property))
            return fail(error, _levelFile, where + "property scale is not a finite number");
        Wave* wave = Wave::create();
        wave->setEnemyTypes(text(data, "enemys").c_str());
        wave->setSpawnRate(duration);
        wave->setPropertyScale(property);
        wave->setGoldScale(gold);
        // Route indices that name no route are dropped; none left means route 0.
        std::string ways;
        for (int way : intList(text(data, "wayindex")))
            if (way >= 0 && way < routes) {
                if (!ways.empty()) ways += ',';
                ways += std::to_string(way);
            }
        wave->setWay(ways);
        _waves->addObject(wave);
    }
    if (_request.battleIndex == LevelRequest::kBossBattle)
        static_cast<Wave*>(_waves->getLastObject())->setBossWave(true);
    return true;
}

bool BattleLevel::loadBarrir(std::string* error) {
    auto* list = dynamic_cast<Array*>(_dictionary->objectForKey("barrier"));
    if (!list) return true;
    for (ssize_t i = 0; i < list->count(); ++i) {
        auto* data = dynamic_cast<Dictionary*>(list->getObjectAtIndex(i));
        if (!data) continue;
        const std::string where = CommonUtiles::formatString("barrier %d ", static_cast<int>(i));
        std::string cause;
        BarrierEntry barrier;
        barrier.id = data->valueForKey("id")->intValue();
        if (!finiteFloat(data, "pos_x", where, &barrier.position.x, &cause) ||
            !finiteFloat(data, "pos_y", where, &barrier.position.y, &cause))
            return fail(error, _levelFile, cause);
        barrier.placeIds = intList(text(data, "place_id"));
        _barriers.push_back(std::move(barrier));
    }
    return true;
}

void BattleLevel::loadInitTower() {
    auto* list = dynamic_cast<Array*>(_dictionary->objectForKey("tower"));
    if (!list) return;
    for (engine::Ref* r : *list) {
        auto* data = dynamic_cast<Dictionary*>(r);
        if (!data) continue;
        TowerEntry tower;
        tower.id = data->valueForKey("id")->intValue();
        tower.lv = data->valueForKey("lv")->intValue();
        tower.placeName = text(data, "placename");
        // "tower12" names place 12; a shorter name names none.
        tower.placeId = tower.placeName.size() >= 6 ? std::atoi(tower.placeName.c_str() + 5) : -1;
        _towers.push_back(std::move(tower));
    }
}
