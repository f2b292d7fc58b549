// The enemy types: Enemy_0 ... Enemy_16. Fifteen are the plain walking enemy with their own
// numbers and look from the content files; the stealthy type 7 (Enemy_7.h) and the flying type
// 14 (Enemy_14.h) add behaviour of their own.
#pragma once

#include "units/Enemy.h"

#define QX_PLAIN_ENEMY(N)                                                                                  \
    class Enemy_##N : public Enemy {                                                                       \
      public:                                                                                              \
        bool init() override { return initAsType(N); }                                                     \
    };

QX_PLAIN_ENEMY(0)
QX_PLAIN_ENEMY(1)
QX_PLAIN_ENEMY(2)
QX_PLAIN_ENEMY(3)
QX_PLAIN_ENEMY(4)
QX_PLAIN_ENEMY(5)
QX_PLAIN_ENEMY(6)
QX_PLAIN_ENEMY(8)
QX_PLAIN_ENEMY(9)
QX_PLAIN_ENEMY(10)
QX_PLAIN_ENEMY(11)
QX_PLAIN_ENEMY(12)
QX_PLAIN_ENEMY(13)
QX_PLAIN_ENEMY(15)
QX_PLAIN_ENEMY(16)

#undef QX_PLAIN_ENEMY

// A new, not yet initialised enemy of type 0-16; null for any other type.
Enemy* makeEnemyOfType(int type);
