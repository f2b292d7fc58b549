// ProChangeTableCell: the row's two tiles, made on first use and rebound afterwards.
#include "screens/heroes/ProChangeTableCell.h"

#include "foundation/Config.h"
#include "screens/heroes/ChangeUnit.h"
#include "screens/heroes/ChangeUnitDelegate.h"

// Keeps a row's two tiles in step with the kinds it is given. setLeft and setRigth go through
// bindTile, which drops, rebinds or makes a tile; just a newly made tile is placed and inserted,
// so a reused one keeps its position and unit index.
ProChangeTableCell* ProChangeTableCell::create() {
    return engine::createAndInit<ProChangeTableCell>();
}

void ProChangeTableCell::dropTile(ChangeUnit*& tile) {
    if (!tile) return;
    ChangeUnit* gone = tile;
    // The reference is the caller's member, so it is cleared first and the cell no longer points
    // at a tile about to go.
    tile = nullptr;
    for (int i = 0; i < getUnitCount(); ++i) {
        if (getUnitForIndex(i) == gone) {
            removeUnit(i, 1); // also takes it off the cell
            return;
        }
    }
    gone->removeFromParent();
}

ChangeUnit* ProChangeTableCell::bindTile(ChangeUnit*& tile, int kind) {
    if (kind < 0) {
        dropTile(tile);
    } else if (tile) {
        if (tile->getType() != kind) tile->updateWithType(kind);
    } else {
        tile = ChangeUnit::createWithType(kind);
        return tile;
    }
    return nullptr;
}

void ProChangeTableCell::setLeft(int kind) {
    if (ChangeUnit* made = bindTile(_left, kind)) {
        const engine::Size size = made->getContentSize();
        made->setPosition(size.width / 2 + 2, size.height / 2);
        insert(made, 0);
    }
}

void ProChangeTableCell::setRigth(int kind) {
    if (ChangeUnit* made = bindTile(_right, kind)) {
        const engine::Size size = made->getContentSize();
        // Without a left tile it falls back to the spot setLeft would use; with equal widths the
        // gap between tiles is 10.
        const engine::Vec2 left =
            _left ? _left->getPosition() : engine::Vec2(size.width / 2 + 2, size.height / 2);
        made->setPosition(left.x + size.width + 10, left.y);
        insert(made, getUnitCount());
    }
}

void ProChangeTableCell::changeUnitPressed(ChangeUnit* unit) {
    Config::playBtnSound();
    if (delegate) delegate->changeUnitPressed(unit);
}
