// extension::TableView: cell positions, visible-range filling, recycling and cell touches.
#include "ui/TableView.h"

#include <algorithm>

#include "input/Touch.h"
#include "ui/UiLog.h"

namespace engine {
namespace extension {

// ---- TableViewCell ---------------------------------------------------------------------------------

TableViewCell::TableViewCell() {
    // With a zero anchor a cell's position is its lower-left corner, which is the point
    // offsetFromIndex computes.
    _anchorPoint = Vec2::ZERO;
}

TableViewCell* TableViewCell::create() {
    auto* c = new TableViewCell();
    if (c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

bool TableViewCell::init() {
    if (!Node::init()) return false;
    _idx = -1;
    return true;
}

// ---- TableView ---------------------------------------------------------------------------------------

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size, Node* container) {
    // The data source is asked for counts and sizes before create returns, so it must already be
    // able to answer. It is kept as a plain pointer and has to outlive the table or be replaced
    // first.
    if (!dataSource) {
        uiWarn("TableView: a data source is required");
        return nullptr;
    }
    auto* t = new TableView();
    t->_dataSource = dataSource;
    if (!t->initWithViewSize(size, container)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    t->updateCellPositions();
    t->updateContentSize();
    return t;
}

// The table installs itself as the base class's delegate so that scroll events reach
// scrollViewDidScroll and refill the cells. The user's delegate is kept apart in
// _tableViewDelegate and hears of scrolling through notifyScroll.
bool TableView::initWithViewSize(const Size& size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) return false;
    ScrollView::setDelegate(this);
    _vordering = VerticalFillOrder::BOTTOM_UP;
    _direction = Direction::VERTICAL;
    // NONE differs from the real direction, so the first updateContentSize also sets the starting
    // offset.
    _oldDirection = Direction::NONE;
    return true;
}

// A cell sits in one of the two lists and carries one retain for it, so a single release per entry
// balances the count. The delegate is not told.
TableView::~TableView() {
    for (TableViewCell* c : _cellsUsed)
        c->release();
    for (TableViewCell* c : _cellsFreed)
        c->release();
}

// Cell start positions are the same for both orders; only their conversion to container
// coordinates differs. Cells already placed must therefore be laid out again, while an empty table
// can wait for its next fill.
void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_vordering == order) return;
    _vordering = order;
    if (!_cellsUsed.empty()) reloadData();
}

void TableView::notifyScroll() {
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);
}

// Must be called after the data source's count or sizes change, because the other methods combine
// the live count with the stored positions. It also returns the table to its first cell, since
// clearing _oldDirection makes updateContentSize set the offset again.
void TableView::reloadData() {
    _oldDirection = Direction::NONE;
    for (TableViewCell* cell : _cellsUsed) {
        // The delegate is told before reset, while the cell still knows its index. It runs inside
        // a walk over _cellsUsed, so it must not do anything that changes that list.
        if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
        _cellsFreed.push_back(cell); // keeps the retain
        cell->reset();
        if (cell->getParent() == _container) _container->removeChild(cell, true);
    }
    _indices.clear();
    _cellsUsed.clear();
    _touchedCell = nullptr;
    updateCellPositions();
    updateContentSize();
    if (_dataSource && _dataSource->numberOfCellsInTableView(this) > 0) scrollViewDidScroll(this);
}

// Hands out the cell that has been free the longest. The caller gets an autoreleased cell and must
// return it to the table or retain it before the pool drains; addCellIfNecessary takes a new
// retain.
TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    _cellsFreed.erase(_cellsFreed.begin());
    cell->autorelease(); // hands our retain over to the caller's frame
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    // The index set answers the common miss quickly; the list is searched only for an index that
    // is in use.
    if (!_indices.count(idx)) return nullptr;
    for (TableViewCell* c : _cellsUsed)
        if (c->getIdx() == idx) return c;
    return nullptr;
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (idx == kInvalidIndex || !_dataSource) return;
    const ssize_t count = _dataSource->numberOfCellsInTableView(this);
    if (count == 0 || idx >= count) return;
    // The old cell is freed before the source is asked, so the source can get it back from
    // dequeueCell for this same index.
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    // With no cell returned, the index stays out of _indices, and the next scroll pass asks again
    // if it is in range.
    if (!cell) return;
    // The index has to be set first: addCellIfNecessary sorts by it and records it in _indices.
    setIndexForCell(idx, cell);
    addCellIfNecessary(cell);
}

// Stores the start of each cell plus one final entry holding the total length. Sizes 40, 60 and 50
// give 0, 40, 100, 150, so cell i spans entries i to i + 1. With no cells the table is a single 0.
void TableView::updateCellPositions() {
    if (!_dataSource) return;
    const ssize_t count = _dataSource->numberOfCellsInTableView(this);
    _vCellsPositions.assign(static_cast<std::size_t>(std::max<ssize_t>(count, 0)) + 1, 0.0f);
    float current = 0;
    for (ssize_t i = 0; i < count; ++i) {
        _vCellsPositions[static_cast<std::size_t>(i)] = current;
        const Size s = _dataSource->tableCellSizeForIndex(this, i);
        current += _direction == Direction::HORIZONTAL ? s.width : s.height;
    }
    _vCellsPositions[static_cast<std::size_t>(std::max<ssize_t>(count, 0))] = current;
}

// Relies on updateCellPositions having just run with the same count, because entry `count` is read
// as the total length. Across the scroll direction the content is as large as the view; with no
// cells it is empty.
void TableView::updateContentSize() {
    Size size;
    const ssize_t count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
    if (count > 0) {
        const float max = _vCellsPositions[static_cast<std::size_t>(count)];
        if (_direction == Direction::HORIZONTAL)
            size = Size(max, _viewSize.height);
        else
            size = Size(_viewSize.width, max);
    }
    setContentSize(size);
    if (_oldDirection != _direction) {
        // A fresh table shows its first cell: the left end, or the top for vertical tables.
        if (_direction == Direction::HORIZONTAL)
            setContentOffset(Vec2::ZERO);
        else
            setContentOffset(Vec2(0, minContainerOffset().y));
        _oldDirection = _direction;
    }
}

// Distance from the start of filling, before any top-down flip. There is no range check, so idx
// must lie within the stored positions.
Vec2 TableView::rawOffsetFromIndex(ssize_t idx) {
    const float p = _vCellsPositions[static_cast<std::size_t>(idx)];
    return _direction == Direction::HORIZONTAL ? Vec2(p, 0) : Vec2(0, p);
}

// Lower-left corner of a cell in the container. Top-down tables measure from the top, so the y is
// flipped and the cell's own height taken off: with heights 40, 60, 50 and a content height of
// 150, cell 0 lands at 110, cell 1 at 50 and cell 2 at 0.
Vec2 TableView::offsetFromIndex(ssize_t idx) {
    Vec2 offset = rawOffsetFromIndex(idx);
    if (_vordering == VerticalFillOrder::TOP_DOWN && _direction != Direction::HORIZONTAL) {
        const Size cell = _dataSource->tableCellSizeForIndex(this, idx);
        offset.y = _container->getContentSize().height - offset.y - cell.height;
    }
    return offset;
}

// Expects an offset already measured from where filling starts. Both ends count as inside;
// anything beyond them gives kInvalidIndex.
ssize_t TableView::rawIndexFromOffset(Vec2 offset) {
    const ssize_t count = _dataSource->numberOfCellsInTableView(this);
    const float search = _direction == Direction::HORIZONTAL ? offset.x : offset.y;
    if (count <= 0 || search < _vCellsPositions[0] ||
        search > _vCellsPositions[static_cast<std::size_t>(count)])
        return kInvalidIndex;
    // Last cell whose start lies at or before the point.
    auto begin = _vCellsPositions.begin(), end = begin + count;
    // The total is left out of the search range. With starts 0, 40, 100, a search for 40 stops at
    // entry 2 and yields cell 1, so a shared border belongs to the later cell; a search for the
    // total 150 yields the last cell.
    auto it = std::upper_bound(begin, end, search);
    ssize_t idx = static_cast<ssize_t>(it - begin) - 1;
    return std::clamp<ssize_t>(idx, 0, count - 1);
}

// For a top-down table the y is turned into a distance from the top first: in a container 150
// high, y 120 becomes 30 and falls in a first cell of height 40.
ssize_t TableView::indexFromOffset(Vec2 offset) {
    if (!_dataSource) return kInvalidIndex;
    const ssize_t maxIdx = _dataSource->numberOfCellsInTableView(this) - 1;
    if (maxIdx < 0) return kInvalidIndex;
    if (_vordering == VerticalFillOrder::TOP_DOWN && _direction != Direction::HORIZONTAL)
        offset.y = _container->getContentSize().height - offset.y;
    return rawIndexFromOffset(offset);
}

// Expects a cell from _cellsUsed, whose retain passes to the free list and keeps the cell alive
// when the container lets go of it.
void TableView::moveCellOutOfSight(TableViewCell* cell) {
    if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
    if (_touchedCell == cell) _touchedCell = nullptr;
    auto it = std::find(_cellsUsed.begin(), _cellsUsed.end(), cell);
    if (it != _cellsUsed.end()) _cellsUsed.erase(it);
    _cellsFreed.push_back(cell); // the retain moves with it
    // Has to run before reset, which overwrites the index that is being erased here.
    _indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
}

void TableView::setIndexForCell(ssize_t idx, TableViewCell* cell) {
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

// Puts a cell into the container and the sorted used list. A cell already in use is not retained a
// second time. Its index must have been set, as the binary search below compares indices.
void TableView::addCellIfNecessary(TableViewCell* cell) {
    if (cell->getParent() != _container) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(true);
        _container->addChild(cell);
    }
    if (std::find(_cellsUsed.begin(), _cellsUsed.end(), cell) == _cellsUsed.end()) {
        // The new retain is taken before the free list's one is released, so the count cannot drop
        // to zero in between.
        cell->retain();
        // A dequeued cell may still sit in the free list if the source bypassed dequeueCell.
        auto f = std::find(_cellsFreed.begin(), _cellsFreed.end(), cell);
        if (f != _cellsFreed.end()) {
            _cellsFreed.erase(f);
            cell->release();
        }
        auto pos =
            std::lower_bound(_cellsUsed.begin(), _cellsUsed.end(), cell,
                             [](TableViewCell* a, TableViewCell* b) { return a->getIdx() < b->getIdx(); });
        _cellsUsed.insert(pos, cell);
    }
    _indices.insert(cell->getIdx());
}

// Finds the range of visible cells, recycles those outside it, then requests those still absent.
// Cells that stay visible are left as they are.
void TableView::scrollViewDidScroll(ScrollView*) {
    if (!_dataSource) return;
    const ssize_t count = _dataSource->numberOfCellsInTableView(this);
    if (count <= 0) {
        // An empty table has nothing to fill, but the delegate still hears of the scroll.
        notifyScroll();
        return;
    }
    // The visible stretch of the container, measured from where filling starts.
    const bool horizontal = _direction == Direction::HORIZONTAL;
    // The offset and view size are in view units and the positions in container units, hence the
    // division by the scale. At scale 2, a view length of 100 and an offset of -30 cover 15 to 65.
    // A zero scale is treated as 1.
    const float scale = horizontal ? _container->getScaleX() : _container->getScaleY();
    const float viewLength = (horizontal ? _viewSize.width : _viewSize.height) / (scale != 0 ? scale : 1.0f);
    const float offset =
        -(horizontal ? getContentOffset().x : getContentOffset().y) / (scale != 0 ? scale : 1.0f);
    float lo = offset, hi = offset + viewLength;
    if (!horizontal && _vordering == VerticalFillOrder::TOP_DOWN) {
        const float total = _container->getContentSize().height;
        // Top-down positions count from the top while the offset counts from the bottom. With a
        // total of 150, a view of 100 and a content offset of -50, the range becomes 0 to 100, the
        // topmost part.
        lo = total - (offset + viewLength);
        hi = total - offset;
    }
    const ssize_t maxIdx = count - 1;
    ssize_t startIdx = 0, endIdx = -1;
    // Cells overlapping (lo, hi); a cell that only shares a border stays out.
    while (startIdx <= maxIdx && _vCellsPositions[static_cast<std::size_t>(startIdx) + 1] <= lo)
        ++startIdx;
    // Starting one before startIdx leaves the range empty when no cell overlaps, and every used
    // cell is then recycled. For positions 0, 40, 100, 150 and a range of 0 to 100, the result is
    // cells 0 and 1.
    endIdx = startIdx - 1;
    while (endIdx + 1 <= maxIdx && _vCellsPositions[static_cast<std::size_t>(endIdx) + 1] < hi)
        ++endIdx;

    // Recycle cells that left the range.
    const std::vector<TableViewCell*> used = _cellsUsed;
    // moveCellOutOfSight erases from _cellsUsed, so the loop walks a copy. Recycling comes before
    // filling so that the freed cells can serve the new indices in the same pass.
    for (TableViewCell* cell : used) {
        const ssize_t idx = cell->getIdx();
        if (idx < startIdx || idx > endIdx || idx > maxIdx) moveCellOutOfSight(cell);
    }
    for (ssize_t i = startIdx; i <= endIdx; ++i) {
        if (_indices.count(i)) continue;
        updateCellAtIndex(i);
    }
    // Sent last, so the delegate sees the cells that match the new offset.
    notifyScroll();
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!_running || !isVisibleWithAncestors()) return false;
    const bool claimed = ScrollView::onTouchBegan(touch, event);
    if (!claimed) return false;
    // Only a single touch can pick a cell. A second one takes the highlight back, so a two-finger
    // gesture does not end as a tap on a cell.
    if (_touches.size() == 1) {
        // Converting to the container's space accounts for both scrolling and zoom.
        const Vec2 point = _container->convertTouchToNodeSpace(touch);
        const ssize_t index = indexFromOffset(point);
        TableViewCell* cell = index == kInvalidIndex ? nullptr : cellAtIndex(index);
        _touchedCell = cell;
        if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellHighlight(this, _touchedCell);
    } else if (_touchedCell) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
    return claimed;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Once the base class reports a move, the gesture is a drag and the cell can no longer be
    // tapped.
    if (_touchedCell && isTouchMoved()) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isVisibleWithAncestors()) return;
    if (_touchedCell) {
        // The table's own rectangle in its parent's space.
        const Rect box =
            getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
        const Vec2 inParent =
            _parent ? _parent->getWorldToNodeTransform().apply(touch->getLocation()) : touch->getLocation();
        if (box.containsPoint(inParent) && _tableViewDelegate) {
            // Keeps the cell alive until both delegate calls have returned.
            RefPtr<TableViewCell> keep(_touchedCell);
            _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
            _tableViewDelegate->tableCellTouched(this, _touchedCell);
        }
        _touchedCell = nullptr;
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    if (_touchedCell) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
}

void TableView::dropLostTouches() {
    ScrollView::dropLostTouches();
    if (_touchedCell && _touches.empty()) {
        TableViewCell* cell = _touchedCell;
        // Cleared before the delegate runs, so a call back into the table finds no touched cell.
        _touchedCell = nullptr;
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
    }
}

} // namespace extension
} // namespace engine
