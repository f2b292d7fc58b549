// VNTableView: touch handling that reports highlight, unhighlight and touched with the touch.
#include "foundation/ui/VNTableView.h"

#include <algorithm>

#include "input/Touch.h"

using engine::extension::ScrollView;

// Builds the table and turns its touches into cell callbacks that pass the touch along. The
// handlers call ScrollView directly and bypass TableView's own touch code, so _touchedCell is
// managed here: onTouchBegan sets it, and a scroll, a second finger or a cancel drops it through
// forgetTouchedCell. A release inside the view reports unhighlight, then touched. VNTableViewCell
// keeps its own ordered, retained list of units, which a delegate can query with the same touch.
VNTableView* VNTableView::create(engine::extension::TableViewDataSource* dataSource, const engine::Size& size,
                                 engine::Node* container) {
    if (!dataSource) return nullptr;
    auto* table = new VNTableView();
    if (!table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    // The data source has to be in place before the cell positions are worked out, and the content
    // size follows from those positions.
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->updateContentSize();
    if (table->getContainer()) table->getContainer()->setCascadeOpacityEnabled(true);
    table->autorelease();
    return table;
}

// Keeps a second, typed pointer, because the callbacks that carry a touch do not exist on the base
// delegate type.
void VNTableView::setDelegate(VNTableViewDelegate* delegate) {
    TableView::setDelegate(delegate);
    _vnDelegate = delegate;
}

void VNTableView::forgetTouchedCell(engine::Touch* touch) {
    if (_touchedCell && _vnDelegate) _vnDelegate->tableCellUnhighlight(this, _touchedCell, touch);
    _touchedCell = nullptr;
}

bool VNTableView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!isVisibleWithAncestors()) return false;
    const bool claimed = ScrollView::onTouchBegan(touch, event);
    if (!claimed) return false;
    // Only a lone finger can press a cell; a second one counts as a gesture and takes back the
    // highlight already given.
    if (_touches.size() == 1) {
        const engine::Vec2 point = _container->convertTouchToNodeSpace(touch);
        const ssize_t index = indexFromOffset(point);
        _touchedCell = index == kInvalidIndex ? nullptr : cellAtIndex(index);
        if (_touchedCell && _vnDelegate) _vnDelegate->tableCellHighlight(this, _touchedCell, touch);
    } else if (_touchedCell) {
        forgetTouchedCell(touch);
    }
    return claimed;
}

void VNTableView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Checked after the base handler has seen this move, so a press ends as soon as it becomes a
    // scroll.
    if (_touchedCell && isTouchMoved()) forgetTouchedCell(touch);
}

void VNTableView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (!isVisibleWithAncestors()) return;
    if (_touchedCell) {
        // The table's own rectangle and the touch are both brought into the parent's space, so a
        // release outside the visible view is no tap.
        const engine::Rect box = getNodeToParentTransform().applyToRect(
            engine::Rect(0, 0, _contentSize.width, _contentSize.height));
        const engine::Vec2 inParent =
            _parent ? _parent->getWorldToNodeTransform().apply(touch->getLocation()) : touch->getLocation();
        if (box.containsPoint(inParent) && _vnDelegate) {
            // Holds the cell through both callbacks, since a delegate may reload the table and let
            // the cell go.
            engine::RefPtr<engine::extension::TableViewCell> keep(_touchedCell);
            _vnDelegate->tableCellUnhighlight(this, _touchedCell, touch);
            _vnDelegate->tableCellTouched(this, _touchedCell, touch);
        }
        _touchedCell = nullptr;
    }
    ScrollView::onTouchEnded(touch, event);
}

void VNTableView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    if (_touchedCell) forgetTouchedCell(touch);
}

VNTableViewCell* VNTableViewCell::create() {
    return engine::createAndInit<VNTableViewCell>();
}

bool VNTableViewCell::init() {
    if (!TableViewCell::init()) return false;
    setCascadeOpacityEnabled(true);
    return true;
}

VNTableViewCell::~VNTableViewCell() {
    for (engine::Node* unit : _units)
        unit->release();
}

void VNTableViewCell::insert(engine::Node* unit, int position) {
    if (!unit) return;
    // Clamps the position: with 3 units, -2 inserts at 0 and 9 appends at 3.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(position, 0)), _units.size());
    unit->retain();
    _units.insert(_units.begin() + static_cast<std::ptrdiff_t>(at), unit);
    addChild(unit);
}

void VNTableViewCell::removeUnit(int start, int count) {
    if (start < 0 || count <= 0 || start >= getUnitCount()) return;
    // With 4 units, start 2 and count 5 give end 4, so units 2 and 3 go.
    const int end = std::min(getUnitCount(), start + count);
    // The units leave the list before they are detached, and the list's reference is released last
    // so each stays valid during removeFromParent.
    std::vector<engine::Node*> gone(_units.begin() + start, _units.begin() + end);
    _units.erase(_units.begin() + start, _units.begin() + end);
    for (engine::Node* unit : gone) {
        unit->removeFromParent();
        unit->release();
    }
}

engine::Node* VNTableViewCell::getUnitForIndex(int index) const {
    if (index < 0 || index >= getUnitCount()) return nullptr;
    return _units[static_cast<std::size_t>(index)];
}

engine::Node* VNTableViewCell::getUnitForTouch(engine::Touch* touch) const {
    if (!touch) return nullptr;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    // Units are direct children, so their bounding boxes are already in cell space; where boxes
    // overlap, the earlier unit wins.
    for (engine::Node* unit : _units)
        if (unit->getBoundingBox().containsPoint(p)) return unit;
    return nullptr;
}
