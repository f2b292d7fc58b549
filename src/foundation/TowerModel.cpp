// TowerModel: loading a tower kind and its level formulas.
#include "foundation/TowerModel.h"

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/GameData.h"

// Holds the base stats of one tower kind and works out its values at a level with linear formulas.
// load resets first, so nothing of an earlier kind remains, and the formulas then start from level
// 0.
void TowerModel::reset() {
    towerProperty = TowerProperty();
    cost = 0;
    level = 0;
    towerType = -1;
}

void TowerModel::load(int type) {
    reset();
    towerType = type;
    engine::Dictionary* entry = GameData::getInstance()->getTowerInfoByTag(type);
    towerProperty.load(entry);
    // For a type without an entry the cost stays 0, though towerType still holds the type asked
    // for.
    if (entry) {
        const engine::String* text = entry->valueForKey("cost");
        cost = text ? text->intValue() : 0;
    }
}

float TowerModel::attack(float x, int level) { return static_cast<float>(x * (1.0 + level * 0.5)); }

float TowerModel::attackRange(float x, int level) { return static_cast<float>(x * (1.0 + level * 0.1)); }

// With cost 100, the upgrade from level 0 costs 150 and from level 1 costs 200.
float TowerModel::upgradeValue(int fromLevel) const {
    return static_cast<float>(cost * (1.0 + (fromLevel + 1) * 0.5));
}
