// EMapEffect: the keys of the battle-wide timed effects that hero skills and hero equipment put
// on every tower (or, for the coin rain, on the kill gold). Each names the tower buff it carries.
#pragma once

enum EMapEffect {
    // Kill gold x (1 + value); every tower shows its coin icon.
    kMapEffectCoinRain = 1,
    // Battle-wide tower attack bonus (tower buff 1).
    kMapEffectTowerAttack = 2,
    // Hero-equipment tower attack bonus (tower buff 16).
    kMapEffectEquipAttack = 4,
    // Hero-equipment tower attack-speed bonus (tower buff 32).
    kMapEffectEquipAttackSpeed = 8,
    // Battle-wide tower attack-speed bonus (tower buff 64).
    kMapEffectTowerAttackSpeed = 16,
};
