// TowerPlace: one build slot of the battle map. A scene-graph node that is never drawn; its
// bounding box is the touch area. It refers to the tower, the destructible barrier and the hero
// house on it without owning them, and only shows and hides the tower.
#pragma once

#include <string>

#include "scene/Node.h"

class TowerPlace : public engine::Node {
  public:
    // What occupies the place.
    enum BuildType {
        kBuildNone = -1,
        kBuildTower = 0,
        kBuildHeroHouse = 1,
        kBuildBlocked = 2, // a barrier covers the place
    };

    static TowerPlace* create();

    virtual bool getBuild() const { return _build; }
    virtual void setBuild(bool build) { _build = build; }
    virtual int getBuildType() const { return _buildType; }
    virtual void setBuildType(int type) { _buildType = type; }
    virtual const std::string& getPlaceName() const { return _placeName; }
    virtual void setPlaceName(const std::string& name) { _placeName = name; }
    virtual int getId() const { return _id; }
    virtual void setId(int id) { _id = id; }

    // A tower on a blocked place is hidden and the place stays blocked; otherwise the place
    // holds a tower. Null empties a place that held a tower and leaves other states alone.
    void setTower(engine::Node* tower);
    // Build type 1 with a house, -1 without.
    void setHeroHouse(engine::Node* house);
    // A barrier hides a standing tower and blocks the place; null unblocks it and shows the
    // tower again when one is still set.
    void setEnemy(engine::Node* barrier);

    engine::Node* getTower() const { return _tower; }
    engine::Node* getHeroHouse() const { return _heroHouse; }
    engine::Node* getEnemy() const { return _enemy; }

  private:
    engine::Node* _tower = nullptr;     // not owned
    engine::Node* _enemy = nullptr;     // not owned
    engine::Node* _heroHouse = nullptr; // not owned
    bool _build = false;
    int _buildType = kBuildNone;
    std::string _placeName;
    int _id = 0;
};
