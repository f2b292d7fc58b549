// TowerBuffTable: tower buff bits, the buff map, ageing and sums.
#include "units/TowerBuffTable.h"

#include "battle/TowerBuffType.h"

// Keeps timed buffs as a bit set saying which are on and a map holding each one's value and
// remaining time. Showing a buff sets its bit and replaces the entry only if the new value is
// stronger, ageing switches off what has run out and reports it to the caller, and the sums count
// only entries whose bit is on.
void TowerBuffTable::show(float value, float time, int type) {
    _bits |= type;
    EffectData& e = _map[type];
    if (e.value < value) {
        e.time = time;
        e.value = value;
    }
}

void TowerBuffTable::hide(int type) {
    _bits &= ~type;
    // Zeroing the value lets a later, weaker buff take the entry over, since show compares against
    // it.
    _map[type].value = 0;
}

void TowerBuffTable::qizhiShow(float attack, float speed, float time) {
    _bits |= kTowerBuffQizhiAttack | kTowerBuffQizhiAttackSpeed;
    EffectData& a = _map[kTowerBuffQizhiAttack];
    // An equal value also renews the time here, whereas show needs a strictly greater one.
    if (a.value <= attack) {
        a.time = time;
        a.value = attack;
    }
    EffectData& s = _map[kTowerBuffQizhiAttackSpeed];
    if (s.value <= speed) {
        s.time = time;
        s.value = speed;
    }
}

void TowerBuffTable::qizhiHide() {
    _bits &= ~(kTowerBuffQizhiAttack | kTowerBuffQizhiAttackSpeed);
    _map[kTowerBuffQizhiAttack].value = 0;
    _map[kTowerBuffQizhiAttackSpeed].value = 0;
}

std::vector<TowerBuffTable::Expiry> TowerBuffTable::age(float dt) {
    std::vector<Expiry> out;
    if (_bits == 0) return out;
    for (auto& [type, e] : _map) {
        // Earlier expiries in this pass may have switched this bit off already.
        if (!(_bits & type)) continue;
        e.time -= dt;
        if (e.time > 0) continue;
        // The two halves end as a pair: whichever runs out first ends both, and the caller gets
        // one expiry for them.
        if (type == kTowerBuffQizhiAttack || type == kTowerBuffQizhiAttackSpeed) {
            qizhiHide();
            out.push_back({Expiry::kQizhi, type});
        } else if (type & kTowerBuffAttackMask) {
            hide(type);
            out.push_back({Expiry::kAttack, type});
        } else {
            hide(type);
            out.push_back({Expiry::kSpeed, type});
        }
    }
    return out;
}

float TowerBuffTable::sum(int mask) const {
    float total = 0;
    for (const auto& [type, e] : _map)
        if ((type & mask) && (_bits & type)) total += e.value;
    return total;
}

float TowerBuffTable::attackSum() const {
    return sum(kTowerBuffAttackMask);
}

float TowerBuffTable::speedSum() const {
    return sum(kTowerBuffSpeedMask);
}

float TowerBuffTable::qizhiAttack() const {
    if (!has(kTowerBuffQizhiAttack | kTowerBuffQizhiAttackSpeed)) return 0;
    return entry(kTowerBuffQizhiAttack).value;
}

float TowerBuffTable::qizhiAttackSpeed() const {
    if (!has(kTowerBuffQizhiAttack | kTowerBuffQizhiAttackSpeed)) return 0;
    return entry(kTowerBuffQizhiAttackSpeed).value;
}

// Looks up without inserting, so a type that was never shown yields a default entry.
EffectData TowerBuffTable::entry(int type) const {
    auto it = _map.find(type);
    return it == _map.end() ? EffectData() : it->second;
}

void TowerBuffTable::clear() {
    _bits = 0;
    _map.clear();
}
