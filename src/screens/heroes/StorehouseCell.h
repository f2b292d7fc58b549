// StorehouseCell: one table row of the storehouse grid: a row of item buttons, disabled as
// controls so that the table beneath gets the touches, laid out from the left edge at a fixed
// spacing.
#pragma once

#include "foundation/ui/VNTableView.h"

class StorehouseCell : public VNTableViewCell {
  public:
    StorehouseCell() = default;
    static StorehouseCell* create(int count, int spacing);

    // Adds empty buttons at the end, or removes units from the end, until there are `count`.
    void setUnitCount(int count);
    void redisplay();
    // A new spacing lays the row out again.
    void setRowSpacing(int spacing);
    int getRowSpacing() const { return _rowSpacing; }

  protected:
    int _rowSpacing = 0;
};
