// ProChangeTableCell: the row's two tiles, made on first use and rebound afterwards.
#include "screens/heroes/ProChangeTableCell.h"

#include "foundation/Config.h"
#include "screens/heroes/ChangeUnit.h"
#include "screens/heroes/ChangeUnitDelegate.h"

ProChangeTableCell* ProChangeTableCell::create() {
    return engine::createAndInit<ProChangeTableCell>();
}

void ProChangeTableCell::dropTile(ChangeUnit*& tile) {
    if (!tile) return;
    ChangeUnit* gone = tile;
    tile = nullptr;
    for (int i = 0; i < getUnitCount(); ++i) {
        if (getUnitForIndex(i) == gone) {
            removeUnit(i, 1); // also takes it off the cell
            return;
        }
    }
    gone->removeFromParent();
}

void ProChangeTableCell::setLeft(int kind) {
    if (kind < 0) {
        dropTile(_left);
        return;
    }
    if (_left) {
        if (_left->getType() != kind) _left->updateWithType(kind);
        return;
    }
    _left = ChangeUnit::createWithType(kind);
    if (!_left) return;
    const engine::Size size = _left->getContentSize();
    _left->setPosition(size.width / 2 + 2, size.height / 2);
    insert(_left, 0);
}

void ProChangeTableCell::setRigth(int kind) {
    if (kind < 0) {
        dropTile(_right);
        return;
    }
    if (_right) {
        if (_right->getType() != kind) _right->updateWithType(kind);
        return;
    }
    _right = ChangeUnit::createWithType(kind);
    if (!_right) return;
    const engine::Size size = _right->getContentSize();
    const engine::Vec2 left =
        _left ? _left->getPosition() : engine::Vec2(size.width / 2 + 2, size.height / 2);
    _right->setPosition(left.x + size.width + 10, left.y);
    insert(_right, getUnitCount());
}

void ProChangeTableCell::changeUnitPressed(ChangeUnit* unit) {
    Config::playBtnSound();
    if (delegate) delegate->changeUnitPressed(unit);
}
