// HeroTypes: one constructor per hero type.
#include "units/heroes/HeroTypes.h"

#include "units/heroes/Hero_0.h"
#include "units/heroes/Hero_1.h"
#include "units/heroes/Hero_10.h"
#include "units/heroes/Hero_11.h"
#include "units/heroes/Hero_12.h"
#include "units/heroes/Hero_13.h"
#include "units/heroes/Hero_14.h"
#include "units/heroes/Hero_15.h"
#include "units/heroes/Hero_16.h"
#include "units/heroes/Hero_17.h"
#include "units/heroes/Hero_18.h"
#include "units/heroes/Hero_19.h"
#include "units/heroes/Hero_2.h"
#include "units/heroes/Hero_20.h"
#include "units/heroes/Hero_21.h"
#include "units/heroes/Hero_22.h"
#include "units/heroes/Hero_23.h"
#include "units/heroes/Hero_24.h"
#include "units/heroes/Hero_25.h"
#include "units/heroes/Hero_3.h"
#include "units/heroes/Hero_4.h"
#include "units/heroes/Hero_5.h"
#include "units/heroes/Hero_6.h"
#include "units/heroes/Hero_7.h"
#include "units/heroes/Hero_8.h"
#include "units/heroes/Hero_9.h"

namespace {

// Turns a hero type number into a new hero through a table of function pointers. Each table entry
// is one instance of this template, which default-constructs its class, and the type number is the
// position in the table. The number of types comes from the table too, so the range check follows
// it when an entry is added.
template <class T> Hero* make() {
    return new T();
}

// The order is the contract: entry i must build Hero_i, and an entry inserted in the middle would
// shift every later type.
Hero* (*const kMakers[])() = {
    make<Hero_0>,  make<Hero_1>,  make<Hero_2>,  make<Hero_3>,  make<Hero_4>,  make<Hero_5>,  make<Hero_6>,
    make<Hero_7>,  make<Hero_8>,  make<Hero_9>,  make<Hero_10>, make<Hero_11>, make<Hero_12>, make<Hero_13>,
    make<Hero_14>, make<Hero_15>, make<Hero_16>, make<Hero_17>, make<Hero_18>, make<Hero_19>, make<Hero_20>,
    make<Hero_21>, make<Hero_22>, make<Hero_23>, make<Hero_24>, make<Hero_25>,
};

} // namespace

int heroTypeCount() {
    return static_cast<int>(sizeof(kMakers) / sizeof(kMakers[0]));
}

// The range is tested before the table is read: 25 gives a Hero_25, while -1 and 26 give null.
Hero* makeHeroOfType(int type) {
    return type >= 0 && type < heroTypeCount() ? kMakers[type]() : nullptr;
}
