// EffectData: one timed effect - seconds left, strength and the source that caused it. The
// battle's map effects, the enemies' status entries, the heroes' pickup buffs and the towers'
// buffs all keep their effects in this record.
#pragma once

struct EffectData {
    // Seconds left; an effect counts as active while this is above 0.
    float time = 0.0f;
    // Strength; its meaning depends on the owner (slow fraction, damage per tick, bonus).
    float value = 0.0f;
    // Who caused it: a hero type (0 or more) or -1.
    int source = -1;

    EffectData() = default;
    EffectData(float t, float v, int s = -1) : time(t), value(v), source(s) {}

    bool isActive() const { return time > 0.0f; }
    // Ends the effect: time and value back to 0 (the source stays).
    void clear() {
        time = 0.0f;
        value = 0.0f;
    }
};
