// EnemyStatusTable: an enemy's timed statuses apart from its node: the status word (the bits in
// force) and the map from one bit to its list of EffectData, the refresh rule of each show
// operation, the per-frame ageing that reports which end to run for each bit that ran out, the
// speed factor and the defence the statuses leave. Lists are never taken out of the map, only
// emptied. Enemy shows the visuals and runs the ends the table reports.
#pragma once

#include <map>
#include <vector>

#include "battle/EffectData.h"

class EnemyStatusTable {
  public:
    // How a show operation treats an existing first entry.
    enum class Show {
        // Dizziness: replaces the time and value only when the new value is lower.
        kVertigo,
        // Freeze, burning and poison: replaced by an equal or stronger one.
        kFreeze,
        kFire,
        kPoison,
        // A slowing area: always replaced.
        kSlowArea,
        // Armour break and the metal mark: replaced when the new value is not above the old.
        kEarth,
        kMetal,
    };
    // The end run when a bit's list runs empty, chosen by the first mask that holds the bit.
    enum class End { kVertigo, kFreeze, kPoison, kFire, kMetal };

    // Puts `bit` into the word and starts or refreshes its entry by the rule of `show`.
    // Returns true when the operation refreshes the speed factor.
    bool show(Show show, float time, float value, int bit, int source);

    // Subtracts dt from every entry and drops those at 0 or below. Each bit whose list that
    // emptied leaves the word, and its end (if any) is reported, in bit order.
    std::vector<End> age(float dt);

    // 1.0 times (1 - value) for every slow-group entry, at most (1 - value) of the speed cap.
    float speedFactor() const;
    // The defence times (1 - value) while armour break has time and value above 0.
    float defence(float base) const;

    unsigned int word() const { return _word; }
    bool has(int mask) const { return (_word & static_cast<unsigned int>(mask)) != 0; }
    void setBit(int bit) { _word |= static_cast<unsigned int>(bit); }
    void clearBit(int bit) { _word &= ~static_cast<unsigned int>(bit); }

    // The entries under one bit (empty when none were ever given).
    const std::vector<EffectData>& entries(int bit) const;
    // (bit, entry) for every entry under the bits of `mask`, in bit order.
    std::vector<std::pair<int, EffectData>> entriesOf(int mask) const;
    void clear();

  private:
    unsigned int _word = 0;
    std::map<int, std::vector<EffectData>> _map;
    // Entries in all lists: ageing an enemy without statuses costs nothing.
    int _entries = 0;
};
