// ProModel: loading an item from the save data and the item table, and its formulas.
#include "foundation/ProModel.h"

#include <cmath>

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/JsonHelpers.h"

// Builds an item's stats from two sources, the save data's row and rolls for a slot and the item
// table's entry for its kind, and derives costs and prices from them. An owned item is loaded by
// slot with its rolls, a fresh one by kind without them; both end by setting the price from the
// grade. The stored stats stay free of level growth, which curValue applies when a stat is read.
int ProModel::maxLv = 20;

namespace {

int intEntry(engine::Dictionary* dic, const char* key) {
    if (!dic) return 0;
    const engine::String* text = dic->valueForKey(key);
    return text ? text->intValue() : 0;
}

engine::Dictionary* subDictionary(engine::Dictionary* dic, const char* key) {
    return dic ? dynamic_cast<engine::Dictionary*>(dic->objectForKey(key)) : nullptr;
}

}  // namespace

ProModel::ProModel(int slot) {
    init();
    loadData(slot);
}

void ProModel::init() {
    ptype = -1;
    plv = 0;
    grade = 0;
    owner = -1;
}

void ProModel::reset() {
    init();
    baseProperty = BaseProperty();
    extenProperty = ExtenProperty();
    wuxingProperty = WuXingProperty();
    towerProperty = TowerProperty();
    constantValue = ConstantValue();
}

void ProModel::setPriceFromGrade() { price = grade == 3 ? 200 : grade == 4 ? 300 : 100; }

void ProModel::loadData(int slot) {
    if (slot == -1) {
        reset();
        return;
    }
    GameData* data = GameData::getInstance();
    engine::Dictionary* row = data->getProDataBySlotTag(slot);
    if (!row) return;
    plv = intEntry(row, "plv");
    ptype = intEntry(row, "ptype");
    engine::Dictionary* entry = data->getProInfoByTag(ptype);
    owner = data->getProOwnerByTag(ptype);  // absent or empty "owner" = any hero (-1)
    grade = intEntry(entry, "grade");
    maxLv = intEntry(entry, "maxlv");
    const Json::Value& rolls = data->getProExten(slot);
    baseProperty.load(subDictionary(entry, "base"), jsonMember(rolls, "base"));
    extenProperty.load(subDictionary(entry, "exten"), jsonMember(rolls, "exten"));
    wuxingProperty.load(subDictionary(entry, "wuxing"), jsonMember(rolls, "wuxing"));
    towerProperty.load(subDictionary(entry, "tower"), jsonMember(rolls, "tower"));
    constantValue.load(subDictionary(entry, "constant"), jsonMember(rolls, "constant"));
    maxLv = 20;
    setPriceFromGrade();
}

void ProModel::loadData(engine::Dictionary* dic) {
    if (!dic) return;
    if (auto* d = subDictionary(dic, "base")) baseProperty.load(d);
    if (auto* d = subDictionary(dic, "exten")) extenProperty.load(d);
    if (auto* d = subDictionary(dic, "wuxing")) wuxingProperty.load(d);
    if (auto* d = subDictionary(dic, "tower")) towerProperty.load(d);
    if (auto* d = subDictionary(dic, "constant")) constantValue.load(d);
}

void ProModel::loadDefaultData(int kind) {
    // Needed because loadData skips records the table entry lacks: without the reset, a reused
    // model would keep the previous item's stats there. It also sets the kind to -1, so ptype is
    // assigned afterwards.
    reset();
    ptype = kind;
    plv = 0;
    engine::Dictionary* entry = GameData::getInstance()->getProInfoByTag(kind);
    loadData(entry);
    maxLv = intEntry(entry, "maxlv");
    owner = GameData::getInstance()->getProOwnerByTag(kind);
    grade = intEntry(entry, "grade");
    setPriceFromGrade();
}

float ProModel::curValue(float x, int level) {
    const double k = 0.05 * level;
    if (x == 0.0f) return 0.0f;
    if (x > 0.0f) return static_cast<float>(x * (1.0 + k));
    // Half of the 5 % per level is added back: -10 at level 4 gives k = 0.2 and -10 + 2 * 0.5 =
    // -9, while +10 would give 12.
    return static_cast<float>(x + std::fabs(k * x) * 0.5);
}

float ProModel::upCost() const {
    // The base is 100 plus 90 per level, and grade 2 pays it as is. At level 3 it is 370: grade 0
    // pays a quarter, cut to 92, grade 1 half, 185, grade 3 one and a half times, 555, and grade 4
    // double, 740.
    int c = plv * 90 + 100;
    if (grade <= 1)
        c = static_cast<int>(c * std::pow(0.5, 2 - grade));
    else if (grade >= 3)
        c = static_cast<int>(c * (1 + (grade - 2) * 0.5));
    return static_cast<float>(c);
}

int ProModel::sellGet() const { return static_cast<int>(GameTool::getProBuyPrice(grade, 0) * 0.1); }
