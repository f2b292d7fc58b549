// BuffType: the kinds of pickup an enemy may drop, which are also the keys of a hero's timed
// buffs (bits, so a hero keeps the set of its active buffs in one int).
#pragma once

enum BuffType {
    // The hero walks faster (speed factor + value).
    kBuffTypeMoveSpeed = 1,
    // The hero attacks more often (speed factor + value).
    kBuffTypeAttackSpeed = 2,
    // Honour for the player.
    kBuffTypeHornor = 4,
    kBuffTypeGold = 8,
    kBuffTypeBlessingStone = 16,
};
