// StorehouseCell: the buttons of a row and their placement.
#include "screens/heroes/StorehouseCell.h"

#include "screens/heroes/ProButton.h"

StorehouseCell* StorehouseCell::create(int count, int spacing) {
    auto* cell = engine::createAndInit<StorehouseCell>();
    if (!cell) return nullptr;
    // Set directly, since setRowSpacing would lay out a row that has no buttons yet.
    cell->_rowSpacing = spacing;
    cell->setUnitCount(count);
    cell->redisplay();
    return cell;
}

void StorehouseCell::setUnitCount(int count) {
    while (getUnitCount() < count) {
        ProButton* button = ProButton::createWithType(-1);
        // Gives up with fewer buttons, as the loop could otherwise go on without end.
        if (!button) return;
        button->setEnabled(false);
        insert(button, getUnitCount());
    }
    if (getUnitCount() > count) removeUnit(count, getUnitCount() - count);
}

void StorehouseCell::redisplay() {
    float x = 0;
    engine::Node* last = nullptr;
    for (int i = 0; i < getUnitCount(); ++i) {
        last = getUnitForIndex(i);
        last->setAnchorPoint(engine::Vec2(0, 0));
        last->setPosition(x, 0);
        x += static_cast<float>(_rowSpacing);
    }
    if (!last) return;
    const engine::Size size = last->getContentSize();
    // The width runs from the left edge of the first unit to the right edge of the last: four
    // units 80 wide at a spacing of 88 give 3 * 88 + 80 = 344. An empty row keeps its old size.
    setContentSize(
        engine::Size(static_cast<float>(_rowSpacing * (getUnitCount() - 1)) + size.width, size.height));
}

void StorehouseCell::setRowSpacing(int spacing) {
    if (spacing == _rowSpacing) return;
    _rowSpacing = spacing;
    redisplay();
}
