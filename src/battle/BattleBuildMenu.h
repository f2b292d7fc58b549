// BattleBuildMenu: the tower build menu as the battle layer sees it. A tap on an empty tower
// place hands the place to the menu and adds the menu's node to the battle layer.
#pragma once

namespace engine {
class Node;
}

class TowerPlace;

class BattleBuildMenu {
  public:
    virtual ~BattleBuildMenu() = default;

    virtual engine::Node* asNode() = 0;
    virtual void setTowerPlace(TowerPlace* place) = 0;
    // The tutorial's set-up of the menu (tutorial battles only).
    virtual void tutorialInit() = 0;
};
