// TowerPlace: the build-state rules of a place under towers, hero houses and barriers.
#include "battle/TowerPlace.h"

// Keeps the occupied flag and the build type in step as a tower, hero house or barrier is set or
// cleared. A barrier takes precedence over a tower, whose pointer is kept meanwhile so that it can
// reappear.
TowerPlace* TowerPlace::create() {
    return engine::createAndInit<TowerPlace>();
}

void TowerPlace::setTower(engine::Node* tower) {
    _tower = tower;
    if (tower) {
        if (getBuildType() == kBuildBlocked) {
            tower->setVisible(false);
            setBuild(true);
        } else {
            setBuildType(kBuildTower);
            setBuild(true);
        }
    } else if (getBuildType() == kBuildTower) {
        setBuildType(kBuildNone);
        setBuild(false);
    }
}

void TowerPlace::setHeroHouse(engine::Node* house) {
    _heroHouse = house;
    setBuild(house != nullptr);
    setBuildType(house ? kBuildHeroHouse : kBuildNone);
}

void TowerPlace::setEnemy(engine::Node* barrier) {
    _enemy = barrier;
    if (barrier) {
        if (getBuildType() == kBuildTower && _tower) _tower->setVisible(false);
        setBuild(true);
        setBuildType(kBuildBlocked);
    } else {
        setBuild(false);
        setBuildType(kBuildNone);
        // A tower set while the place was blocked is shown here for the first time; one cleared
        // meanwhile leaves the place empty.
        if (_tower) {
            _tower->setVisible(true);
            setBuildType(kBuildTower);
            setBuild(true);
        }
    }
}
