// BattlePopBoxPorotocol: the receiver of the difficulty box's reports: 0-2 a difficulty was
// chosen, 3 closing requested, 4 the box has dropped in, 5 the box has moved out. Does nothing
// by default.
#pragma once

class BattlePopBox;

class BattlePopBoxPorotocol {
  public:
    virtual ~BattlePopBoxPorotocol() = default;
    virtual void battleBoxEventsCallBack(BattlePopBox* box, int event) {
        (void)box;
        (void)event;
    }
};
