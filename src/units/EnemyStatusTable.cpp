// EnemyStatusTable: status word, status map, refresh rules, ageing and the speed factor.
#include "units/EnemyStatusTable.h"

#include <algorithm>

#include "units/EnemyStatus.h"

// Keeps the status word, the map of entries and the entry count in step. This method sets the bit
// and starts or refreshes the first entry, age removes what has run out and clears its bit, and
// the speed and defence getters compute from what is left. A bit can also be set through setBit
// without any entry, so readers check for an empty list as well as the bit.
bool EnemyStatusTable::show(Show show, float t, float v, int bit, int source) {
    setBit(bit);
    std::vector<EffectData>& list = _map[bit];
    const bool keepsSource = show == Show::kFire || show == Show::kPoison || show == Show::kSlowArea;
    const EffectData fresh(t, v, keepsSource ? source : -1);
    if (list.empty()) {
        list.push_back(fresh);
        ++_entries;
    } else {
        EffectData& first = list.front();
        switch (show) {
        case Show::kVertigo:
            // An equal or higher value leaves the remaining time alone too, so repeating the same
            // effect does not prolong it.
            if (first.value > v) {
                first.time = t;
                first.value = v;
            }
            break;
        case Show::kFreeze:
        case Show::kFire:
        case Show::kPoison:
            // An equal value restarts the entry even if that shortens it: 5 s left becomes 2 s
            // when the new time is 2.
            if (first.value <= v) first = fresh;
            break;
        case Show::kSlowArea:
            first = fresh;
            break;
        case Show::kEarth:
        case Show::kMetal:
            if (first.value >= v) first = fresh;
            break;
        }
    }
    // Depends on the operation alone, so it is true even when the old entry was kept.
    return show == Show::kVertigo || show == Show::kFreeze || show == Show::kSlowArea;
}

std::vector<EnemyStatusTable::End> EnemyStatusTable::age(float dt) {
    std::vector<End> ends;
    // Emptied lists stay in the map, so the count, not the map's size, tells whether there is
    // work.
    if (_entries == 0) return ends;
    for (auto& [bit, list] : _map) {
        if (list.empty()) continue;
        for (EffectData& e : list)
            e.time -= dt;
        const std::size_t before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(), [](const EffectData& e) { return e.time <= 0; }),
                   list.end());
        _entries -= static_cast<int>(before - list.size());
        if (!list.empty()) continue;
        clearBit(bit);
        // One end is reported per bit, so 0x4 and 0x10 running out together give kVertigo twice. A
        // bit in none of these masks, such as 0x100, leaves the word without an end.
        if (bit & kEnemyStatusDizzyMask)
            ends.push_back(End::kVertigo);
        else if (bit & kEnemyStatusFreezeMask)
            ends.push_back(End::kFreeze);
        else if (bit & kEnemyStatusPoisonMask)
            ends.push_back(End::kPoison);
        else if (bit & kEnemyStatusFireMask)
            ends.push_back(End::kFire);
        else if (bit & kEnemyStatusMetalMark)
            ends.push_back(End::kMetal);
    }
    return ends;
}

float EnemyStatusTable::speedFactor() const {
    float factor = 1.0f;
    if (_word != 0)
        for (const auto& [bit, list] : _map)
            if (bit & kEnemyStatusSlowMask)
                for (const EffectData& e : list)
                    factor *= 1.0f - e.value;
    if (has(kEnemyStatusSlowArea)) {
        const std::vector<EffectData>& cap = entries(kEnemyStatusSlowArea);
        // The area's bit is outside the slow mask, so it limits the product instead of joining it:
        // a value of 0.3 turns 1.0 into 0.7 but leaves 0.4 as it is.
        if (!cap.empty()) factor = std::min(factor, 1.0f - cap.front().value);
    }
    return factor;
}

float EnemyStatusTable::defence(float base) const {
    if (has(kEnemyStatusArmourBreak)) {
        const std::vector<EffectData>& list = entries(kEnemyStatusArmourBreak);
        if (!list.empty() && list.front().time > 0 && list.front().value > 0) return base * (1.0f - list.front().value);
    }
    return base;
}

const std::vector<EffectData>& EnemyStatusTable::entries(int bit) const {
    // Gives the returned reference something lasting to point to, without adding the bit to the
    // map.
    static const std::vector<EffectData> none;
    auto it = _map.find(bit);
    return it == _map.end() ? none : it->second;
}

std::vector<std::pair<int, EffectData>> EnemyStatusTable::entriesOf(int mask) const {
    std::vector<std::pair<int, EffectData>> out;
    for (const auto& [bit, list] : _map)
        if (bit & mask)
            for (const EffectData& e : list)
                out.emplace_back(bit, e);
    return out;
}

void EnemyStatusTable::clear() {
    _word = 0;
    // Destroys the lists, so references obtained from entries end here; no ends are reported.
    _map.clear();
    _entries = 0;
}
