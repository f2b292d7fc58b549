// BattleInfoProtocol: the receiver of the battle info panel's reports (event 0: the start was
// pressed). Does nothing by default.
#pragma once

class BattleInfoNode;

class BattleInfoProtocol {
  public:
    virtual ~BattleInfoProtocol() = default;
    virtual void battleInfoCall(BattleInfoNode* panel, int event) {
        (void)panel;
        (void)event;
    }
};
