// ChangeUnitDelegate: receiver of a market tile's presses.
#pragma once

class ChangeUnit;

class ChangeUnitDelegate {
  public:
    virtual ~ChangeUnitDelegate() = default;
    virtual void changeUnitPressed(ChangeUnit* unit) { (void)unit; }
};
