// TargetChoice: facing and crossbow sectors.
#include "units/TargetChoice.h"

int TargetChoice::facingOfDegrees(float degrees) {
    if (degrees >= -45 && degrees < 45) return 3;
    if (degrees >= 45 && degrees < 135) return 0;
    if (degrees >= -135 && degrees < -45) return 1;
    return 2;
}

TargetChoice::CrossbowAim TargetChoice::crossbowAimOfDegrees(float degrees) {
    // Upper bounds of the nine sectors in degrees + 360; a value on a bound is in the lower one.
    static const struct {
        float upper;
        const char* direction;
        bool flip;
        float rotation;
    } kSectors[] = {
        {202.5f, "u", false, -90}, {247.5f, "ld", false, 0}, {292.5f, "u", false, 180},
        {337.5f, "ld", true, 0},   {382.5f, "u", false, 90}, {427.5f, "lu", true, 0},
        {472.5f, "u", false, 0},   {517.5f, "lu", false, 0}, {562.5f, "u", false, -90},
    };
    const float shifted = degrees + 360.0f;
    for (const auto& s : kSectors)
        if (shifted <= s.upper) return {s.direction, s.flip, s.rotation};
    const auto& last = kSectors[8];
    return {last.direction, last.flip, last.rotation};
}
