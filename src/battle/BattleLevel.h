// BattleLevel: one battle's level file and tiled map turned into the battle's data, apart
// from the battle layer so that it can be loaded and checked on its own: the base values
// (castle points, gold, enemy and barrier scales), the map with its layers sorted, the enemy
// routes, the hero points and way segments of the hero graph, the tower places, the waves,
// the barriers and preset towers as plain records, and the points that get flags. It makes
// no units, sprites or particles.
//
// What would break the battle later is refused with a message naming the file and the cause:
// a level missing from both places or not a property-list dictionary, a missing or malformed
// "wave" list, a number that is not finite, a challenge without "map" or "mapfile", a missing
// or broken map, fewer than two hero points, no route, a route of one point, a teleport index
// outside the hero points. Route indices of a wave that name no route are dropped.
#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "battle/LevelRequest.h"

namespace engine {
class Array;
class Dictionary;
class TMXTiledMap;
} // namespace engine

class TowerPlace;

class BattleLevel : public engine::Ref {
  public:
    // Castle layers draw at this z; a mask layer at this minus its "pos_y".
    static constexpr int kCastleZOrder = 10000;
    // Start gold when the level file has no "map" dictionary.
    static constexpr int kDefaultGold = 10000;
    // Each difficulty step multiplies the waves' property scale by this.
    static constexpr float kDifficultyFactor = 1.4f;
    // Of flagged points closer than this (squared: 625), only the later one gets a flag.
    static constexpr float kFlagSpacing = 25.0f;

    struct BarrierEntry {
        int id = 0;
        engine::Vec2 position; // map coordinates, as the file gives them
        std::vector<int> placeIds;
    };
    struct TowerEntry {
        int id = 0;
        int lv = 0;
        std::string placeName;
        int placeId = -1; // atoi from the sixth character of the place name; -1 when shorter
    };
    // Where the battle shows its entrance, exit, door and teleport marks.
    struct FlagPoints {
        std::vector<engine::Vec2> entrances; // first point of each route
        std::vector<engine::Vec2> exits;     // last point of each route
        std::vector<engine::Vec2> doors;     // route points of type 0
        std::vector<engine::Vec2> teleports; // hero points of type 0
    };

    // The loaded level (autoreleased), or null with the cause in `error` (when not null).
    static BattleLevel* load(const LevelRequest& request, std::string* error);
    ~BattleLevel() override;

    const LevelRequest& getRequest() const { return _request; }
    // The full path of the level file that was read, and the map's name.
    const std::string& getLevelFile() const { return _levelFile; }
    const std::string& getMapFile() const { return _mapFile; }
    engine::Dictionary* getLevelDictionary() const { return _dictionary; }

    int getCastleHp() const { return _castleHp; }
    int getMaxCastleHp() const { return _maxCastleHp; }
    int getGold() const { return _gold; }
    float getEnemyScale() const { return _enemyScale; }
    float getBarrierGoldScale() const { return _barrierGoldScale; }
    float getBarrierHpScale() const { return _barrierHpScale; }

    engine::TMXTiledMap* getTiledMap() const { return _map; }
    // The map's layers whose name contains "castle", in file order.
    engine::Array* getCastleLayers() const { return _castleLayers; }
    // One Array of WayPoints per enemy route.
    engine::Array* getRoutes() const { return _routes; }
    engine::Array* getHeroPoints() const { return _heroPoints; }
    engine::Array* getTowerPlaces() const { return _towerPlaces; }
    engine::Array* getWaySegments() const { return _waySegments; }
    engine::Array* getWaves() const { return _waves; }
    int getWaveCount() const;
    const std::vector<BarrierEntry>& getBarriers() const { return _barriers; }
    const std::vector<TowerEntry>& getTowers() const { return _towers; }
    const FlagPoints& getFlagPoints() const { return _flags; }

    // The place at index `id` of the list, else the first one named "tower<id>", else null
    // (always null for a negative id).
    TowerPlace* getTowerPlaceById(int id) const { return towerPlaceById(_towerPlaces, id); }
    static TowerPlace* towerPlaceById(engine::Array* places, int id);

  private:
    BattleLevel();
    bool readLevelFile(std::string* error);
    bool readBaseValues(std::string* error);
    bool loadMap(std::string* error);
    bool loadWayPoints(std::string* error);
    void showFlags();
    void loadTowerPlace();
    void loadWaySegment();
    bool loadWaves(std::string* error);
    bool loadBarrir(std::string* error);
    void loadInitTower();
    bool fail(std::string* error, const std::string& file, const std::string& cause) const;

    LevelRequest _request;
    std::string _levelFile;
    std::string _mapFile;
    engine::Dictionary* _dictionary = nullptr; // retained
    int _castleHp = 0;
    int _maxCastleHp = 0;
    int _gold = kDefaultGold;
    float _enemyScale = 1.0f;
    float _barrierGoldScale = 1.0f;
    float _barrierHpScale = 1.0f;
    engine::TMXTiledMap* _map = nullptr; // retained
    engine::Array* _castleLayers = nullptr;
    engine::Array* _routes = nullptr;
    engine::Array* _heroPoints = nullptr;
    engine::Array* _towerPlaces = nullptr;
    engine::Array* _waySegments = nullptr;
    engine::Array* _waves = nullptr;
    std::vector<BarrierEntry> _barriers;
    std::vector<TowerEntry> _towers;
    FlagPoints _flags;
};
