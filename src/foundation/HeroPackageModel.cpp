// HeroPackageModel: sums the level-scaled stats of a hero's equipped items.
#include "foundation/HeroPackageModel.h"

#include <algorithm>

#include "foundation/GameData.h"
#include "foundation/ProModel.h"

// Clears all five records first, so loading again replaces the old sums instead of adding to them.
// It then goes through the worn items and adds each one's stats, which HeroModel combines with the
// hero's own values.
void HeroPackageModel::load(int hero) {
    baseProperty = BaseProperty();
    extenProperty = ExtenProperty();
    wuxingProperty = WuXingProperty();
    towerProperty = TowerProperty();
    constantValue = ConstantValue();
    heroTag = hero;
    GameData* data = GameData::getInstance();
    for (int position = 0; position <= 4; ++position) {
        const int slot = data->getProSlotInHeroPackageByTag(hero, position);
        // Skips a position with no slot (-1) and a slot that has no item data, so neither
        // contributes to the sums.
        if (slot == -1 || !data->getProDataBySlotTag(slot)) continue;
        ProModel item;
        item.loadData(slot);
        baseProperty.attack += item.attack();
        baseProperty.attackspeed += item.attackSpeed();
        baseProperty.attackrange += item.attackRange();
        baseProperty.movespeed += item.moveSpeed();
        // Percentages add up before they are applied: items of 0.1 and 0.2 give 0.3, so HeroModel
        // multiplies once by 1.3, not by 1.1 and then 1.2.
        extenProperty.attack += item.extenAttack();
        extenProperty.attackspeed += item.extenAttackSpeed();
        extenProperty.attackrange += item.extenAttackRange();
        extenProperty.movespeed += item.extenMoveSpeed();
        extenProperty.deadlyattack += item.deadlyAttack();
        extenProperty.crip += item.crip();
        extenProperty.ignoredefence += item.ignoreDefense();
        wuxingProperty.jin += item.jin();
        wuxingProperty.mu += item.mu();
        wuxingProperty.shui += item.shui();
        wuxingProperty.huo += item.huo();
        wuxingProperty.tu += item.tu();
        towerProperty.attack += item.towerAttack();
        towerProperty.attackspeed += item.towerAttackSpeed();
        // Constants don't stack: speeds of 200 and 250 give 250, not 450.
        constantValue.movespeed = std::max(constantValue.movespeed, item.constantMoveSpeed());
        constantValue.wuxing = std::max(constantValue.wuxing, item.constantWuXing());
    }
}
