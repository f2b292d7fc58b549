// Wave: one wave of enemies of a level: the enemy types in spawn order, the routes they take,
// the spawn rate and scales, the spawn cursor and the enemies of the wave still on the map.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {
class Array;
class Node;
} // namespace engine

class Wave : public engine::Ref {
  public:
    // The enemy kinds a wave can name; any other piece of an enemy list is dropped.
    static constexpr int kMinEnemyType = 0;
    static constexpr int kMaxEnemyType = 16;
    static constexpr int kHideEnemyType = 7;
    static constexpr int kFlyEnemyType = 14;

    // Autoreleased, current point 0, interval 1000.0 (so a started wave spawns at once).
    static Wave* create();
    ~Wave() override;

    virtual float getSpawnRate() const { return _spawnRate; }
    virtual void setSpawnRate(float seconds) { _spawnRate = seconds; }
    virtual int getCurPt() const { return _curPt; }
    virtual void setCurPt(int pt) { _curPt = pt; }
    virtual float getInterval() const { return _interval; }
    virtual void setInterval(float seconds) { _interval = seconds; }
    // The stored scale when it is above 0, else 0.
    virtual float getPropertyScale() const { return _propertyScale > 0 ? _propertyScale : 0.0f; }
    virtual void setPropertyScale(float scale) { _propertyScale = scale; }
    virtual float getHpScale() const { return _hpScale; }
    virtual void setHpScale(float scale) { _hpScale = scale; }
    virtual float getGoldScale() const { return _goldScale; }
    virtual void setGoldScale(float scale) { _goldScale = scale; }
    virtual bool getBossWave() const { return _bossWave; }
    virtual void setBossWave(bool boss) { _bossWave = boss; }
    virtual bool init();

    // Resets the cursor and appends the types of a comma list (atoi per piece; empty pieces
    // and kinds outside 0-16 are dropped). Null reads as "".
    void setEnemyTypes(const char* types);
    const std::vector<int>& getEnemyTypes() const { return _enemyTypes; }
    // Replaces the route indices by those of a comma list (atoi per piece); a text without
    // pieces stores the single route 0.
    void setWay(const std::string& ways);
    const std::vector<int>& getWays() const { return _ways; }

    // The type at the cursor, or -1 past the end of the list.
    int curType() const;
    void moveToNextPt() { setCurPt(getCurPt() + 1); }
    bool isHaveHideEnemy() const;
    bool isHaveFlyEnemy() const;

    // The wave's enemies on the map (retained by the list).
    void addEnemysRef(engine::Node* enemy);
    void removeEnemysRef(engine::Node* enemy);
    int getCountOfSurvivalEnemys() const;
    engine::Array* getEnemys() const { return _enemys; }

  private:
    float _spawnRate = 0.0f;
    int _curPt = 0;
    float _interval = 1000.0f;
    float _propertyScale = 1.0f;
    float _hpScale = 1.0f;
    float _goldScale = 1.0f;
    bool _bossWave = false;
    std::vector<int> _enemyTypes;
    std::vector<int> _ways;
    engine::Array* _enemys = nullptr; // retained
};
