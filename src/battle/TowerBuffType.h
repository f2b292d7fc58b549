// TowerBuffType: the bits of a tower's timed buffs, which are also the keys of its buff map.
// The attack group raises the tower's attack, the speed group its attack speed. Shared by the
// battle's map effects (which give every tower the battle-wide buffs) and the towers.
#pragma once

enum TowerBuffType {
    // Battle-wide attack (a map effect).
    kTowerBuffAttack = 1,
    // A flag tower's attack and attack-speed pulse.
    kTowerBuffQizhiAttack = 2,
    kTowerBuffQizhiAttackSpeed = 4,
    // A hero's aura.
    kTowerBuffAuraAttack = 8,
    // Hero equipment (map effects).
    kTowerBuffEquipAttack = 16,
    kTowerBuffEquipAttackSpeed = 32,
    // Battle-wide attack speed (a map effect).
    kTowerBuffAttackSpeed = 64,
};

constexpr int kTowerBuffAttackMask = 0x1b;
constexpr int kTowerBuffSpeedMask = 0x64;
