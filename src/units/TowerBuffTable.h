// TowerBuffTable: a tower's timed buffs apart from its node: the set of TowerBuffType bits in
// force and the ordered map from each bit ever given to its EffectData (an entry stays after its
// bit goes off, with value 0), the show and hide rules, the per-frame ageing and the sums that
// raise attack and attack speed. Tower keeps the icons in step with what the table reports.
#pragma once

#include <map>
#include <vector>

#include "battle/EffectData.h"

class TowerBuffTable {
  public:
    // What ran out during one ageing step, in key order.
    struct Expiry {
        enum Kind {
            // The flag buff (bits 2 and 4) ended as a whole.
            kQizhi,
            // An attack-group buff other than the flag's.
            kAttack,
            // A speed-group buff other than the flag's.
            kSpeed,
        };
        Kind kind = kAttack;
        int type = 0;
    };

    // Sets the bit; stores {time, value} when the stored value is below `value` (an equal value
    // changes nothing, not even the time). The same rule for attack and speed buffs.
    void show(float value, float time, int type);
    // Clears the bit and zeroes its stored value (the time stays).
    void hide(int type);
    // The flag buff: sets bits 2 and 4; each stored value is replaced, time and all, when it is
    // at most the new one (an equal value refreshes the time).
    void qizhiShow(float attack, float speed, float time);
    // Clears bits 2 and 4 and zeroes both values.
    void qizhiHide();

    // Ages every entry whose bit is on, in key order, by dt, and ends those at 0 or below: the
    // flag's keys end the flag buff as a whole, the others hide their own bit.
    std::vector<Expiry> age(float dt);

    // Sum of the stored values of the attack-group (speed-group) entries whose bit is on.
    float attackSum() const;
    float speedSum() const;
    // The flag buff's stored values while bit 2 or 4 is on, else 0.
    float qizhiAttack() const;
    float qizhiAttackSpeed() const;

    int bits() const { return _bits; }
    bool has(int mask) const { return (_bits & mask) != 0; }
    // The stored entry of a type ({0, 0, -1} when never given).
    EffectData entry(int type) const;
    const std::map<int, EffectData>& entries() const { return _map; }
    void clear();

  private:
    float sum(int mask) const;
    int _bits = 0;
    std::map<int, EffectData> _map;
};
