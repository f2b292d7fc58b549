// HurtProperty: the damage modifiers of one attack. Heroes and towers keep one; bullets and
// skill objects copy their shooter's with setHurtProperty. Copying takes the five element
// values (WuXingProperty's assignment, which leaves its leading word alone) and the four chances.
#pragma once

#include "foundation/BaseProperty.h"

struct HurtProperty {
    // Element strengths of the attack; each is also the chance of its element's effect.
    WuXingProperty wuXing;
    // Chance that a hit ignores defence.
    float ignoreDefence = 0.0f;
    // Chance that a hit kills outright (never a boss).
    float deadlyAttack = 0.0f;
    // Chance of a critical hit, and its damage multiplier.
    float crip = 0.0f;
    float cripMultiple = 2.0f;
};
