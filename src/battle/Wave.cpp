// Wave: enemy list parsing, spawn cursor and live enemies.
#include "battle/Wave.h"

#include <algorithm>
#include <cstdlib>

#include "base/Array.h"
#include "foundation/CommonUtiles.h"
#include "scene/Node.h"

// Turns comma lists into enemy kinds and route indices, walks the kinds with a cursor and keeps
// the living enemies in a retained array. The spawner reads curType and then calls moveToNextPt
// until curType gives -1.
Wave* Wave::create() {
    return engine::createAndInit<Wave>();
}

Wave::~Wave() {
    ENGINE_SAFE_RELEASE_NULL(_enemys);
}

bool Wave::init() {
    _enemys = engine::Array::create();
    _enemys->retain();
    return true;
}

void Wave::setEnemyTypes(const char* types) {
    setCurPt(0);
    std::vector<std::string> pieces;
    CommonUtiles::splitString(types ? types : "", ",", pieces);
    for (const std::string& piece : pieces) {
        int type = std::atoi(piece.c_str());
        // "3,20,7" appends 3 and 7. A piece that is not a number reads as 0, which is a valid kind
        // and is kept.
        if (type >= kMinEnemyType && type <= kMaxEnemyType) _enemyTypes.push_back(type);
    }
}

void Wave::setWay(const std::string& ways) {
    _ways.clear();
    std::vector<std::string> pieces;
    CommonUtiles::splitString(ways, ",", pieces);
    for (const std::string& piece : pieces)
        _ways.push_back(std::atoi(piece.c_str()));
    if (_ways.empty()) _ways.push_back(0);
}

int Wave::curType() const {
    int pt = getCurPt();
    if (pt < 0 || pt >= static_cast<int>(_enemyTypes.size())) return -1;
    return _enemyTypes[static_cast<std::size_t>(pt)];
}

// Searches the whole list, including kinds the cursor has already passed.
bool Wave::isHaveHideEnemy() const {
    return std::find(_enemyTypes.begin(), _enemyTypes.end(), kHideEnemyType) != _enemyTypes.end();
}

bool Wave::isHaveFlyEnemy() const {
    return std::find(_enemyTypes.begin(), _enemyTypes.end(), kFlyEnemyType) != _enemyTypes.end();
}

void Wave::addEnemysRef(engine::Node* enemy) {
    // The array holds a reference, so an enemy must be removed here to leave the survivor count.
    if (enemy) _enemys->addObject(enemy);
}

void Wave::removeEnemysRef(engine::Node* enemy) {
    if (enemy) _enemys->removeObject(enemy);
}

int Wave::getCountOfSurvivalEnemys() const {
    return static_cast<int>(_enemys->count());
}
