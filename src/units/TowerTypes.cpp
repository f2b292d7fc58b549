// The map from a tower kind to its class.
#include "units/TowerTypes.h"

#include "units/Tower_0.h"
#include "units/Tower_1.h"
#include "units/Tower_2.h"
#include "units/Tower_3.h"
#include "units/Tower_4.h"
#include "units/Tower_5.h"
#include "units/Tower_6.h"
#include "units/Tower_7.h"

// Picks the tower class for a kind number. The object comes straight from new, so the caller owns
// it and still has to run init; an unknown kind must be caught by a null check.
Tower* makeTowerOfKind(int kind) {
    switch (kind) {
    case 0: return new Tower_0();
    case 1: return new Tower_1();
    case 2: return new Tower_2();
    case 3: return new Tower_3();
    case 4: return new Tower_4();
    case 5: return new Tower_5();
    case 6: return new Tower_6();
    case 7: return new Tower_7();
    default: return nullptr;
    }
}
