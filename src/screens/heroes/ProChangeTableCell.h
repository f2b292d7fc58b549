// ProChangeTableCell: one row of the market's table, two item tiles side by side: unit 0 the
// left tile, unit 1 the right one. Binding a row to other kinds reuses the tiles it has.
#pragma once

#include "foundation/ui/VNTableView.h"

class ChangeUnit;
class ChangeUnitDelegate;

class ProChangeTableCell : public VNTableViewCell {
  public:
    ProChangeTableCell() = default;
    static ProChangeTableCell* create();

    // Binds the left / right tile to a kind; a kind below 0 removes the tile.
    void setLeft(int kind);
    void setRigth(int kind);
    // Plays the click and hands the tile to the delegate. The market reads its tiles through the
    // table instead, so nothing calls this.
    void changeUnitPressed(ChangeUnit* unit);

    ChangeUnit* getLeft() const { return _left; }
    ChangeUnit* getRight() const { return _right; }

    // Not owned; nothing sets it.
    ChangeUnitDelegate* delegate = nullptr;

  protected:
    // Rebinds or drops a tile; a tile it makes is returned for the caller to place and insert.
    ChangeUnit* bindTile(ChangeUnit*& tile, int kind);
    // Removes a tile from the unit list and the cell.
    void dropTile(ChangeUnit*& tile);

    ChangeUnit* _left = nullptr;
    ChangeUnit* _right = nullptr;
};
