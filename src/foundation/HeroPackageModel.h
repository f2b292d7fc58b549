// HeroPackageModel: the summed stats of the items a hero wears (package positions 0-4), with
// the constant record as a per-field maximum. A plain value; reads GameData only while loading.
#pragma once

#include "foundation/BaseProperty.h"

class HeroPackageModel {
public:
    HeroPackageModel() = default;
    explicit HeroPackageModel(int hero) { load(hero); }
    void load(int hero);

    BaseProperty baseProperty;
    ExtenProperty extenProperty;
    WuXingProperty wuxingProperty;
    TowerProperty towerProperty;
    ConstantValue constantValue;
    int heroTag = -1;
};
