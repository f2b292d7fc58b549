// BoomBullet: the earth tower's shell. At the end of its flight it explodes: every ground enemy
// within its range and every barrier there takes the hit (no numbers, credited to no hero).
#pragma once

#include "units/BaseBullet.h"

class BoomBullet : public BaseBullet {
  public:
    // The shell of level 0-2; null when its frame is missing.
    static BoomBullet* createWithLv(int lv);
    bool initWithLv(int lv);

    virtual int getLv() { return lv; }
    virtual void setLv(int value) { lv = value; }
    // The blast animation with the explosion in its middle, then the shell goes.
    void collision();
    void boom();

  private:
    int lv = 0;
};
