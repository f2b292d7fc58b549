// The five small stat records shared by items, heroes and towers (BaseProperty, ExtenProperty,
// WuXingProperty, TowerProperty, ConstantValue), the five-element flags EWuXing, and the random
// rolls given to new items. Each record is a plain value: a fixed list of floats whose stat key
// is both its JSON member name and its key in the content dictionaries.
#pragma once

#include <json/json.h>

namespace engine {
class Dictionary;
}

// The five elements as bit flags; a set of elements is their bitwise or (0 = none).
enum EWuXing { kWuXingNone = 0, kWuXingJin = 1, kWuXingMu = 2, kWuXingShui = 4, kWuXingHuo = 8, kWuXingTu = 16 };

// Flat base stats of a hero or an item.
struct BaseProperty {
    float attack = 0, attackspeed = 0, attackrange = 0, movespeed = 0;

    BaseProperty() = default;
    explicit BaseProperty(const Json::Value& json) { load(json); }
    // Each field = dictionary entry x (1 + roll member); a null dictionary zeroes the record.
    void load(engine::Dictionary* dic, const Json::Value& roll);
    // Each field = the JSON member (0 when absent); a null value zeroes the record.
    void load(const Json::Value& json);
    // Each field = the dictionary entry (0 when absent); a null dictionary zeroes the record.
    void load(engine::Dictionary* dic);
    bool haveValue() const;
    // One real member per non-zero field; a null value when every field is 0.
    Json::Value toJson() const;
    BaseProperty operator*(int n) const;
};

// Relative bonuses and chances (fractions, 0.1 = 10 %).
struct ExtenProperty {
    float attack = 0, attackspeed = 0, attackrange = 0, movespeed = 0, deadlyattack = 0, crip = 0,
          ignoredefence = 0;

    ExtenProperty() = default;
    explicit ExtenProperty(const Json::Value& json) { load(json); }
    void load(engine::Dictionary* dic, const Json::Value& roll);
    void load(const Json::Value& json);
    void load(engine::Dictionary* dic);
    bool haveValue() const;
    Json::Value toJson() const;
    ExtenProperty operator*(int n) const;
};

// Strength of each element. The leading word is kept for layout only: always 0, never read or
// copied.
struct WuXingProperty {
    int lead = 0;
    float jin = 0, mu = 0, shui = 0, huo = 0, tu = 0;

    WuXingProperty() = default;
    WuXingProperty(const WuXingProperty& other) { *this = other; }
    explicit WuXingProperty(const Json::Value& json) { load(json); }
    WuXingProperty& operator=(const WuXingProperty& other);
    void load(engine::Dictionary* dic, const Json::Value& roll);
    void load(const Json::Value& json);
    void load(engine::Dictionary* dic);
    bool haveValue() const;
    Json::Value toJson() const;
    WuXingProperty operator*(int n) const;
    // The set of elements whose value is above 0.
    int getWuxing() const;
    // The value of one element given as its flag; a value that is no single flag reads jin.
    float getWuXingValue(int element) const;
};

// A tower kind's stats, or an item's bonus to towers.
struct TowerProperty {
    float attack = 0, attackspeed = 0, attackrange = 0;

    TowerProperty() = default;
    explicit TowerProperty(const Json::Value& json) { load(json); }
    void load(engine::Dictionary* dic, const Json::Value& roll);
    void load(const Json::Value& json);
    void load(engine::Dictionary* dic);
    bool haveValue() const;
    Json::Value toJson() const;
    TowerProperty operator*(int n) const;
};

// Fixed values that replace computed ones.
struct ConstantValue {
    float wuxing = 0, movespeed = 0;

    ConstantValue() = default;
    explicit ConstantValue(const Json::Value& json) { load(json); }
    void load(engine::Dictionary* dic, const Json::Value& roll);
    void load(const Json::Value& json);
    void load(engine::Dictionary* dic);
    bool haveValue() const;
    Json::Value toJson() const;
    ConstantValue operator*(int n) const;
};

// A record of fresh rolls in [-0.1, 0.1] where the given record's field is not 0, 0 elsewhere.
BaseProperty randomBase(const BaseProperty& record);
ExtenProperty randomExten(const ExtenProperty& record);
WuXingProperty randomWuXing(const WuXingProperty& record);
TowerProperty randomTower(const TowerProperty& record);
ConstantValue randomConstant(const ConstantValue& record);
