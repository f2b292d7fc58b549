// Storehouse: the grid map over the store's rows, the table it fills, and the writes that go to
// the save through GameData.
#include "screens/heroes/Storehouse.h"

#include <algorithm>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/StorehouseCell.h"
#include "screens/heroes/StorehouseProtocal.h"

namespace {
// A null row and a row without a store place both give -1, which setStorePro takes as an empty
// button.
int storeTagOf(engine::Dictionary* row) {
    if (!row || !row->objectForKey("storetag")) return -1;
    return row->valueForKey("storetag")->intValue();
}
} // namespace

Storehouse* Storehouse::createWithWideNum(int n, const engine::Size& viewSize, const engine::Size& cellSize,
                                          int type) {
    Storehouse* grid = createWithWideNum(n, viewSize, type);
    if (!grid) return nullptr;
    grid->setCellSize(cellSize);
    // Building the table asks for cell size and row width at once, so this comes last. The
    // overload without a cell size does not build the table; its caller has to call redisplay.
    grid->redisplay();
    return grid;
}

Storehouse* Storehouse::createWithWideNum(int n, const engine::Size& viewSize, int type) {
    auto* grid = engine::createAndInit<Storehouse>();
    if (!grid) return nullptr;
    grid->setViewSize(viewSize);
    grid->showType(type);
    grid->setRowNum(n);
    return grid;
}

bool Storehouse::init() {
    return Node::init();
}

Storehouse::~Storehouse() {
    // The table is a child and is let go only in the base destructor, after this one, so its
    // pointers back to this object are cleared first.
    if (_tableView) {
        _tableView->setDelegate(nullptr);
        _tableView->setDataSource(nullptr);
    }
    ENGINE_SAFE_RELEASE(_items);
}

// ---- arithmetic ----

int Storehouse::rowCountFor(int n, int type) {
    if (n <= 0) return 0;
    // With 4 buttons a row, one type takes 96 / 4 = 24 rows and all types 96. With 5, one type
    // takes 19 full rows and one more for the last item.
    const int full = (kTypeCapacity / n) * (type == -1 ? 4 : 1);
    return full + (kTypeCapacity % n != 0 ? 1 : 0);
}

int Storehouse::emptyIndexIn(const std::map<int, engine::Dictionary*>& grid, int type) {
    const int last = (type == -1 ? 4 * kTypeCapacity : kTypeCapacity) - 1;
    for (int i = 0; i <= last; ++i) {
        auto it = grid.find(i);
        // The order of the tests matters: a missing or null entry counts as free before its
        // "ptype" is read.
        if (it == grid.end() || !it->second || it->second->valueForKey("ptype")->intValue() == -1) return i;
    }
    return -1;
}

// ---- layout and data ----

void Storehouse::setViewSize(const engine::Size& size) {
    _viewSize = size;
    if (_tableView) _tableView->setViewSize(size);
    setContentSize(size);
}

void Storehouse::showType(int type) {
    if (type == _type && _items) return;
    _type = type;
    _selectedIndex = -1;
    _shineIndex = -1;
    reloadProsData();
}

void Storehouse::reloadProsData() {
    ENGINE_SAFE_RELEASE(_items);
    GameData* data = GameData::shareData();
    _items = _type == -1 ? data->getProsInStoreOfAll() : data->getProsInStoreByType(_type);
    if (!_items) _items = engine::Array::create();
    // Balances the release at the top of this method and in the destructor. The grid keeps bare
    // pointers, so its rows live only as long as this array holds them.
    _items->retain();
    _grid.clear();
    int k = 0;
    for (engine::Ref* obj : *_items)
        _grid[k++] = dynamic_cast<engine::Dictionary*>(obj);
}

void Storehouse::redisplay() {
    // The table is built once; later calls only refill it.
    if (_tableView) {
        _tableView->reloadData();
        return;
    }
    _tableView = VNTableView::create(this, _viewSize);
    if (!_tableView) return;
    _tableView->setVerticalFillOrder(engine::extension::TableView::VerticalFillOrder::TOP_DOWN);
    _tableView->setDelegate(this);
    _tableView->setClippingToBounds(true);
    addChild(_tableView);
    _tableView->reloadData();
}

// ---- reading ----

engine::Dictionary* Storehouse::getBtnDataByTag(int index) const {
    if (index == -1) return nullptr;
    auto it = _grid.find(index);
    return it == _grid.end() ? nullptr : it->second;
}

ProButton* Storehouse::getBtnByTag(int index) const {
    if (index < 0 || !_tableView || _rowNum <= 0) return nullptr;
    // With 4 buttons a row, index 10 is row 2, column 2.
    auto* cell = dynamic_cast<StorehouseCell*>(_tableView->cellAtIndex(index / _rowNum));
    return cell ? dynamic_cast<ProButton*>(cell->getUnitForIndex(index % _rowNum)) : nullptr;
}

bool Storehouse::isInEmptyShow(int index) const {
    return std::find(_emptyShow.begin(), _emptyShow.end(), index) != _emptyShow.end();
}

// ---- changing ----

void Storehouse::showActiveBg(bool shown, int index) {
    if (ProButton* button = getBtnByTag(index)) button->showActiveBg(shown);
    // The selection is kept even when the button is scrolled out of sight; tableCellAtIndex
    // highlights it when its row is filled again. Hiding the highlight of any index clears the
    // selection.
    _selectedIndex = shown ? index : -1;
}

void Storehouse::runShineAction(int index) {
    _shineIndex = index;
    if (ProButton* button = getBtnByTag(index)) button->runShineAction();
}

void Storehouse::stopShineAction(int index) {
    _shineIndex = -1;
    if (ProButton* button = getBtnByTag(index)) button->stopShineAction();
}

void Storehouse::setShowEmpty(int index) {
    if (index == -1) return;
    // An index is marked at most once, however often it is set.
    if (!isInEmptyShow(index)) _emptyShow.push_back(index);
    updateBtnShow(index);
}

void Storehouse::removeFromEmptyShow(int index) {
    if (index == -1) return;
    _emptyShow.erase(std::remove(_emptyShow.begin(), _emptyShow.end(), index), _emptyShow.end());
    updateBtnShow(index);
}

void Storehouse::updateBtnShow(int index) {
    ProButton* button = getBtnByTag(index);
    if (!button) return;
    engine::Dictionary* row = getBtnDataByTag(index);
    // The same rule as in tableCellAtIndex, so a button looks the same whether it is refreshed in
    // place or scrolled back into view.
    button->setStorePro(row && !isInEmptyShow(index) ? storeTagOf(row) : -1);
}

void Storehouse::setDataWithTag(int index, engine::Dictionary* row, bool write) {
    GameData* data = GameData::shareData();
    // A row the list already holds is only moved to the index: its store place stays and nothing
    // is saved. A new row must join the list, which keeps it alive for the grid.
    if (row && !_items->containsObject(row)) {
        _items->addObject(row);
        // The store place is chosen in order: that of the row now at this index, then the new
        // row's own, then a free one for its type. If the index holds a row at place 12, the new
        // row takes over 12.
        int place = storeTagOf(getBtnDataByTag(index));
        if (place == -1) place = storeTagOf(row);
        if (place == -1)
            place =
                data->getEmptyStoreTagByType(data->getProTypeByTag(row->valueForKey("ptype")->intValue()));
        row->setObject(engine::String::createWithFormat("%d", place), "storetag");
        if (write) data->refProSlotToStore(row->valueForKey("tag")->intValue(), place);
    } else if (!row && write) {
        // The old row's place has to be read before the grid entry is overwritten below. The row
        // itself stays in the list.
        if (engine::Dictionary* old = getBtnDataByTag(index)) data->refProSlotToStore(-1, storeTagOf(old));
    }
    _grid[index] = row;
    updateBtnShow(index);
}

// ---- table ----

engine::Size Storehouse::tableCellSizeForIndex(engine::extension::TableView*, ssize_t) {
    return _cellSize;
}

ssize_t Storehouse::numberOfCellsInTableView(engine::extension::TableView*) {
    return rowCountFor(_rowNum, _type);
}

engine::extension::TableViewCell* Storehouse::tableCellAtIndex(engine::extension::TableView* table,
                                                               ssize_t idx) {
    auto* cell = dynamic_cast<StorehouseCell*>(table->dequeueCell());
    if (cell)
        cell->setRowSpacing(_rowSpacing);
    else
        cell = StorehouseCell::create(_rowNum, _rowSpacing);
    if (!cell) return nullptr;
    for (int c = 0; c < _rowNum; ++c) {
        auto* button = dynamic_cast<ProButton*>(cell->getUnitForIndex(c));
        if (!button) continue;
        // A reused cell still carries the highlight, tags and items of the row it showed before,
        // so each button is set afresh, including those without a row.
        button->showActiveBg(false);
        const int index = static_cast<int>(idx) * _rowNum + c;
        button->setTag(index);
        engine::Dictionary* row = getBtnDataByTag(index);
        button->setStorePro(row && !isInEmptyShow(index) ? storeTagOf(row) : -1);
        if (index == _selectedIndex) button->showActiveBg(true);
    }
    return cell;
}

void Storehouse::tableCellTouched(engine::extension::TableView*, engine::extension::TableViewCell* cell,
                                  engine::Touch* touch) {
    auto* vnCell = dynamic_cast<VNTableViewCell*>(cell);
    auto* button = vnCell ? dynamic_cast<ProButton*>(vnCell->getUnitForTouch(touch)) : nullptr;
    if (!button) return;
    Config::playBtnSound();
    // The old highlight goes first: this call sets the selection to -1, so in the reverse order
    // the new selection would be lost.
    showActiveBg(false, _selectedIndex);
    showActiveBg(true, button->getTag());
    // Told last, so that the owner already finds the tapped row through getSelectProData.
    if (delegate) delegate->storehousePressed(this, button);
}
