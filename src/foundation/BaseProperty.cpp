// The stat records: loading from content dictionaries, JSON roll objects and JSON records,
// the JSON form, scaling, and the random rolls. Every record type runs the same few generic
// routines over its own table of (key, field) pairs.
#include "foundation/BaseProperty.h"

#include <cmath>
#include <map>

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/JsonHelpers.h"

namespace {

// Loads, stores, scales and rolls five kinds of stat record with one set of templates.
// Fields<R>::list pairs a key with a pointer to the float member it names, and the routines walk
// that list, so a float left out of it is not loaded, saved, scaled or rolled. The random
// functions produce a record of relative changes; its JSON form has the shape that the
// two-argument load takes as its roll, which is how a content value becomes a varied one.
template <class R>
struct FieldOf {
    const char* key;
    float R::*field;
};

// Declared without a body, so using a routine on a record type that has no table fails to compile.
template <class R>
struct Fields;

template <>
struct Fields<BaseProperty> {
    static constexpr FieldOf<BaseProperty> list[] = {{"attack", &BaseProperty::attack},
                                                     {"attackspeed", &BaseProperty::attackspeed},
                                                     {"attackrange", &BaseProperty::attackrange},
                                                     {"movespeed", &BaseProperty::movespeed}};
};
template <>
struct Fields<ExtenProperty> {
    static constexpr FieldOf<ExtenProperty> list[] = {
        {"attack", &ExtenProperty::attack},         {"attackspeed", &ExtenProperty::attackspeed},
        {"attackrange", &ExtenProperty::attackrange}, {"movespeed", &ExtenProperty::movespeed},
        {"deadlyattack", &ExtenProperty::deadlyattack}, {"crip", &ExtenProperty::crip},
        {"ignoredefence", &ExtenProperty::ignoredefence}};
};
// The lead member is left out on purpose of this table, since it is no float stat; the generic
// routines therefore leave it at its initial 0.
template <>
struct Fields<WuXingProperty> {
    static constexpr FieldOf<WuXingProperty> list[] = {{"jin", &WuXingProperty::jin},
                                                       {"mu", &WuXingProperty::mu},
                                                       {"shui", &WuXingProperty::shui},
                                                       {"huo", &WuXingProperty::huo},
                                                       {"tu", &WuXingProperty::tu}};
};
template <>
struct Fields<TowerProperty> {
    static constexpr FieldOf<TowerProperty> list[] = {{"attack", &TowerProperty::attack},
                                                      {"attackspeed", &TowerProperty::attackspeed},
                                                      {"attackrange", &TowerProperty::attackrange}};
};
template <>
struct Fields<ConstantValue> {
    static constexpr FieldOf<ConstantValue> list[] = {{"wuxing", &ConstantValue::wuxing},
                                                      {"movespeed", &ConstantValue::movespeed}};
};

// A dictionary entry read as float; 0 when absent.
float entryOf(engine::Dictionary* dic, const char* key) {
    const engine::String* text = dic->valueForKey(key);
    return text ? text->floatValue() : 0.0f;
}

// A JSON member read as float; 0 when absent, null or not a number-like value.
float memberOf(const Json::Value& json, const char* key) {
    return static_cast<float>(jsonDouble(jsonMember(json, key), 0.0));
}

// A roll is a relative change: a content value of 50 with a roll of 0.1 gives 50 * 1.1 = 55. A
// stat missing from the roll reads 0 and keeps its content value, and a null roll does so for the
// whole record.
template <class R>
void loadWithRoll(R& r, engine::Dictionary* dic, const Json::Value& roll) {
    for (const auto& f : Fields<R>::list)
        r.*f.field = dic ? entryOf(dic, f.key) * (1.0f + memberOf(roll, f.key)) : 0.0f;
}

template <class R>
void loadJson(R& r, const Json::Value& json) {
    for (const auto& f : Fields<R>::list) r.*f.field = json.isNull() ? 0.0f : memberOf(json, f.key);
}

template <class R>
void loadDic(R& r, engine::Dictionary* dic) {
    for (const auto& f : Fields<R>::list) r.*f.field = dic ? entryOf(dic, f.key) : 0.0f;
}

// Absolute values are summed so that opposite signs cannot cancel: 0.1 and -0.1 add up to 0.2 and
// count as a value.
template <class R>
bool haveValueOf(const R& r) {
    float sum = 0;
    for (const auto& f : Fields<R>::list) sum += std::fabs(r.*f.field);
    return sum != 0.0f;
}

// Leaving out zero fields loses nothing, because loadJson reads a missing member as 0 and a null
// document as an all-zero record.
template <class R>
Json::Value toJsonOf(const R& r) {
    Json::Value out;  // null until a field is set
    for (const auto& f : Fields<R>::list)
        if (r.*f.field != 0.0f) out[f.key] = static_cast<double>(r.*f.field);
    return out;
}

// Builds a new record and leaves the source alone; n = 0 gives all zeros and a negative n flips
// the signs.
template <class R>
R scaled(const R& r, int n) {
    R out;
    for (const auto& f : Fields<R>::list) out.*f.field = r.*f.field * static_cast<float>(n);
    return out;
}

// One roll: uniform in [-0.1, 0.1], computed in double precision and stored as float.
float roll() { return static_cast<float>(static_cast<double>(CommonUtiles::myRand_0_1()) * 0.2 - 0.1); }

// The source value decides only whether a field is rolled, not how far: attack 5 and attack 500
// draw from the same range. Zero fields draw no random number, so the count of draws depends on
// the record.
template <class R>
R rolled(const R& r) {
    R out;
    for (const auto& f : Fields<R>::list) out.*f.field = r.*f.field != 0.0f ? roll() : 0.0f;
    return out;
}

}  // namespace

// The records share no base class, so the macro writes the same six member definitions for each,
// forwarding to the templates above. It must stay below the Fields tables, which have to be
// specialised before the templates use them.
#define QX_RECORD_OPERATIONS(R)                                                              \
    void R::load(engine::Dictionary* dic, const Json::Value& roll) { loadWithRoll(*this, dic, roll); } \
    void R::load(const Json::Value& json) { loadJson(*this, json); }                          \
    void R::load(engine::Dictionary* dic) { loadDic(*this, dic); }                            \
    bool R::haveValue() const { return haveValueOf(*this); }                                  \
    Json::Value R::toJson() const { return toJsonOf(*this); }                                 \
    R R::operator*(int n) const { return scaled(*this, n); }

QX_RECORD_OPERATIONS(BaseProperty)
QX_RECORD_OPERATIONS(ExtenProperty)
QX_RECORD_OPERATIONS(WuXingProperty)
QX_RECORD_OPERATIONS(TowerProperty)
QX_RECORD_OPERATIONS(ConstantValue)

#undef QX_RECORD_OPERATIONS

WuXingProperty& WuXingProperty::operator=(const WuXingProperty& other) {
    // Copies the five listed floats and leaves the target's lead as it is. The copy constructor
    // relies on this too, after the member initialisers have set everything to 0.
    for (const auto& f : Fields<WuXingProperty>::list) this->*f.field = other.*f.field;
    return *this;
}

// Zero and negative strengths do not count. With jin 2, shui 1.5 and the rest 0 the result is 1 |
// 4 = 5.
int WuXingProperty::getWuxing() const {
    int set = kWuXingNone;
    if (jin > 0) set |= kWuXingJin;
    if (mu > 0) set |= kWuXingMu;
    if (shui > 0) set |= kWuXingShui;
    if (huo > 0) set |= kWuXingHuo;
    if (tu > 0) set |= kWuXingTu;
    return set;
}

float WuXingProperty::getWuXingValue(int element) const {
    // Holds member pointers rather than values, so one map built on the first call serves every
    // record.
    static const std::map<int, float WuXingProperty::*> fieldOfFlag = {{kWuXingJin, &WuXingProperty::jin},
                                                                       {kWuXingMu, &WuXingProperty::mu},
                                                                       {kWuXingShui, &WuXingProperty::shui},
                                                                       {kWuXingHuo, &WuXingProperty::huo},
                                                                       {kWuXingTu, &WuXingProperty::tu}};
    auto it = fieldOfFlag.find(element);
    // Only an exact flag matches: 4 reads shui, but the combined set 5 is not a key and falls back
    // to jin, as does 0. Do not pass the result of getWuxing unless it holds a single element.
    return it == fieldOfFlag.end() ? jin : this->*(it->second);
}

// These five return roll fractions, not finished stats; to apply them, pass their toJson result as
// the roll of load.
BaseProperty randomBase(const BaseProperty& record) { return rolled(record); }
ExtenProperty randomExten(const ExtenProperty& record) { return rolled(record); }
WuXingProperty randomWuXing(const WuXingProperty& record) { return rolled(record); }
TowerProperty randomTower(const TowerProperty& record) { return rolled(record); }
ConstantValue randomConstant(const ConstantValue& record) { return rolled(record); }
