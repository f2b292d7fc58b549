// HitRules: the damage, defence and element rules of a hit.
#include "units/HitRules.h"

#include "foundation/CommonUtiles.h"
#include "units/EnemyStatus.h"

// Works out hits as plain numbers. ordinaryHit() applies the hero spread, the outright kill, the
// defence and the critical in that order and ends in afterDefence(), which statusDamage() shares;
// elementRolls() starts from the value it is given, before any defence. The calls share nothing
// but the random stream, and a condition that fails early makes no draw, so reordering the tests
// changes the outcomes that follow under a scripted source.
HitRules::Hit HitRules::ordinaryHit(float value, int source, const HurtProperty& p, const Target& target) {
    Hit hit;
    hit.showNumber = source >= 0;
    float x = value;
    // A hero's hit lands between 1.0 and 1.1 times its value.
    if (source >= 0) x = static_cast<float>(x * (1.1 - CommonUtiles::myRand_0_1() * 0.1));
    // A boss or a zero chance makes no draw. A kill deals all current hit points and returns
    // before defence and critical are looked at.
    if (p.deadlyAttack > 0 && !target.boss && p.deadlyAttack > CommonUtiles::myRand_0_1()) {
        hit.instantKill = true;
        hit.damage = target.curHp;
        return hit;
    }
    float defence = target.defence;
    // Broken armour is tested first, so the ignore-defence draw is not made for it.
    if (target.armourBroken)
        defence = 0;
    else if (defence > 0 && p.ignoreDefence > 0 && p.ignoreDefence > CommonUtiles::myRand_0_1())
        defence = 0;
    // The critical draw is made whatever the chance.
    if (p.crip > CommonUtiles::myRand_0_1()) {
        hit.critical = true;
        x *= p.cripMultiple;
    }
    // With x at 100, a critical multiple of 2 and defence 100, this gives 200 x 100 / 200 = 100.
    hit.damage = afterDefence(x, defence);
    return hit;
}

float HitRules::afterDefence(float value, float defence) {
    return static_cast<float>(static_cast<double>(value) * 100.0 / (static_cast<double>(defence) + 100.0));
}

float HitRules::statusDamage(float value, float defence, int bit) {
    if (bit == kEnemyStatusWoodPoison || bit == kEnemyStatusFireBurn) defence = 0;
    return afterDefence(value, defence);
}

std::vector<HitRules::ElementEffect> HitRules::elementRolls(float value, const WuXingProperty& w, int source,
                                                            bool* any) {
    std::vector<ElementEffect> out;
    const bool hasElement = w.getWuxing() != kWuXingNone;
    if (any) *any = hasElement;
    if (!hasElement) return out;
    const float values[5] = {w.jin, w.mu, w.shui, w.huo, w.tu};
    const int elements[5] = {kWuXingJin, kWuXingMu, kWuXingShui, kWuXingHuo, kWuXingTu};
    for (int i = 0; i < 5; ++i) {
        const float v = values[i];
        // A strength of 0 is skipped before the draw, so it does not advance the random stream.
        if (v == 0 || !(v > CommonUtiles::myRand_0_1())) continue;
        switch (elements[i]) {
        case kWuXingHuo:
            // The strength counts twice, as chance and as size: a value of 100 with fire 0.4 burns
            // when the draw is below 0.4, with 100 x 0.5 x 0.4 = 20.
            out.push_back({ElementEffect::kBurn, 3.0f, value * 0.5f * v, kEnemyStatusFireBurn, -1});
            break;
        case kWuXingTu:
            // Here the strength sets the chance alone; the effect's value is fixed.
            out.push_back({ElementEffect::kArmourBreak, 3.0f, 1.0f, kEnemyStatusArmourBreak, -1});
            break;
        case kWuXingMu:
            // Poison keeps the attacker as its source, while burn and armour break are started
            // with -1.
            out.push_back({ElementEffect::kPoison, 5.0f, value * 0.3f * v, kEnemyStatusWoodPoison, source});
            break;
        default:
            break; // metal and water have no effect of their own on a hit
        }
    }
    return out;
}
