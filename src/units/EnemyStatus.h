// EnemyStatus: the status bits an enemy carries (a set of them is its status word) and the
// masks that give each bit its behaviour. Every show operation keeps at most one timed entry
// under its bit (EnemyStatusTable).
#pragma once

enum EnemyStatus {
    kEnemyStatusNone = 0,
    // The water tower's freeze.
    kEnemyStatusFreeze = 0x1,
    kEnemyStatusFreeze1 = 0x2,
    // Stun of the blast and chain attacks.
    kEnemyStatusVertigo = 0x4,
    // Dizzy stars with a slow (a hero's slam).
    kEnemyStatusDizzySlow = 0x10,
    // Out of reach of towers and heroes.
    kEnemyStatusHidden = 0x20,
    // The wood tower's poison shot.
    kEnemyStatusPoison = 0x40,
    // The fire ring tower's burning.
    kEnemyStatusBurn = 0x80,
    // Speed cap of a slowing area, held while the enemy stays inside.
    kEnemyStatusSlowArea = 0x100,
    kEnemyStatusSlow = 0x200,
    // Poison of the wood element.
    kEnemyStatusWoodPoison = 0x400,
    kEnemyStatusSlow1 = 0x800,
    // Burning of the fire element.
    kEnemyStatusFireBurn = 0x1000,
    // Armour break of the earth element.
    kEnemyStatusArmourBreak = 0x2000,
    // Mark of the metal element.
    kEnemyStatusMetalMark = 0x4000,
    // The lingering bullet's poison.
    kEnemyStatusLingering = 0x8000,
};

// Every entry multiplies the speed factor by (1 - value).
constexpr int kEnemyStatusSlowMask = 0xa17;
// Frost particle; its end removes it.
constexpr int kEnemyStatusFreezeMask = 0x803;
// Dizzy stars; its end removes them (armour break belongs to it).
constexpr int kEnemyStatusDizzyMask = 0x2014;
// Each entry deals its value once a second.
constexpr int kEnemyStatusPoisonMask = 0x8440;
constexpr int kEnemyStatusFireMask = 0x1080;
