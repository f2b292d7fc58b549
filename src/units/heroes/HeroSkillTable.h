// HeroSkillTable: the numbers of the 26 hero skills, by type: the kind of skill, the damage
// factor a + b L on its base (the hero's damage, or its attack for the shots of types 13 and
// 22 to 25), the duration, the strength of its slow, bonus or speed change, the status it
// deals, its radius or range, how often an area hits, how many shots or touches it has and how
// far they fly, and the seconds each skill level takes off the cool-down. Skills read their
// numbers only here. L is the hero's skill level.
#pragma once

class HeroSkillTable {
  public:
    enum Kind {
        // An animation, then the effect.
        kCast = 0,
        // A mode or bonus that ends by its own timer.
        kTimed = 1,
        // Armed for taps on the map, through the hero's own touch listener.
        kTouch = 2,
    };
    enum Base { kDamage = 0, kAttack = 1 };

    struct Row {
        Kind kind = kCast;
        Base base = kDamage;
        // Skill damage = base x (a + b L) x scale, in double precision.
        double factorA = 0.0, factorB = 0.0, factorScale = 1.0;
        // Seconds the effect lasts: timeBase + timePerLevel x L (0: no duration).
        float timeBase = 0.0f, timePerLevel = 0.0f;
        // The slow, bonus, multiplier or speed factor: valueBase + valuePerLevel x L.
        float valueBase = 0.0f, valuePerLevel = 0.0f;
        // Seconds of the status it deals, and the chance of it.
        float statusTime = 0.0f, statusChance = 1.0f;
        // Area radius, attack range of a ranged mode, or a projectile's hit range.
        float radius = 0.0f;
        // Seconds between the hits of an area or the shots of a mode.
        float period = 0.0f;
        // Shots, blasts, bolts, turrets or touches.
        int count = 0;
        // How far a shot or beam reaches.
        float reach = 0.0f;
        // Seconds a touch-placed skill waits for its tap (0: not a waiting skill).
        float window = 0.0f;
        // Seconds off the cool-down per skill level.
        float cdPerLevel = 0.0f;
    };

    static constexpr int kTypes = 26;

    // The row of a type; a type outside 0-25 gives an empty row.
    static const Row& row(int type);
    static bool valid(int type) { return type >= 0 && type < kTypes; }
    // a + b L (times the scale), in double precision and narrowed.
    static float factor(int type, int level);
    // base x the factor, in double precision and narrowed to float.
    static float skillDamage(int type, float base, int level);
    static float skillTime(int type, int level);
    static float skillValue(int type, int level);
    // The cool-down of the hero model less the level's reduction.
    static float skillCD(int type, float baseCD, int level);
};
