// Hero_4: a coin rain: five coins fall and the battle's kill gold is raised for 30 + 3 L s.
#pragma once

#include "units/heroes/Hero.h"

class Hero_4 : public Hero {
  public:
    bool init() override;
    void skillBegin() override;
    // The coins fall and the coin rain starts.
    void coinDrop();
};
