// The enemy types and the map from a type number to its class.
#include "units/EnemyTypes.h"

#include "units/Enemy_14.h"
#include "units/Enemy_7.h"

// Maps a type number to a newly allocated object of its class, without calling init, which each
// class uses to pass its own number to initAsType. Numbers without a case, such as -1 or 17, give
// null, so callers must check before initialising.
Enemy* makeEnemyOfType(int type) {
    switch (type) {
    case 0: return new Enemy_0();
    case 1: return new Enemy_1();
    case 2: return new Enemy_2();
    case 3: return new Enemy_3();
    case 4: return new Enemy_4();
    case 5: return new Enemy_5();
    case 6: return new Enemy_6();
    case 7: return new Enemy_7();
    case 8: return new Enemy_8();
    case 9: return new Enemy_9();
    case 10: return new Enemy_10();
    case 11: return new Enemy_11();
    case 12: return new Enemy_12();
    case 13: return new Enemy_13();
    case 14: return new Enemy_14();
    case 15: return new Enemy_15();
    case 16: return new Enemy_16();
    default: return nullptr;
    }
}
