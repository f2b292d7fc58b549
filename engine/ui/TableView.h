// extension::TableView: a scroll view that shows a list of cells provided by a data source.
// Only cells inside the view exist; cells scrolled out are reported (will recycle) and kept
// for dequeueCell. Positions and the content size are computed from the data source's cell
// sizes. Vertical tables fill top-down or bottom-up.
#pragma once

#include <sys/types.h>

#include <set>
#include <vector>

#include "ui/ExtScrollView.h"

namespace engine {
namespace extension {

class TableView;

class TableViewCell : public Node {
  public:
    static TableViewCell* create();
    bool init() override;
    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Forgets the index (the cell is free for reuse).
    void reset() { _idx = -1; }

  protected:
    TableViewCell();
    ssize_t _idx = -1;
};

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
  public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

class TableView : public ScrollView, public ScrollViewDelegate {
  public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };
    static constexpr ssize_t kInvalidIndex = -1;

    // The data source is not retained. Null when it is missing.
    static TableView* create(TableViewDataSource* dataSource, const Size& size, Node* container = nullptr);
    bool initWithViewSize(const Size& size, Node* container = nullptr) override;
    ~TableView() override;

    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDelegate(TableViewDelegate* delegate) { _tableViewDelegate = delegate; }
    TableViewDelegate* getDelegate() const { return _tableViewDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _vordering; }

    // Recomputes positions and content size, recycles every cell and fills the view again.
    void reloadData();
    // A free cell for reuse, or null.
    TableViewCell* dequeueCell();
    // The on-screen cell with this index, or null.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // Asks the data source for a fresh cell at `idx` when it is on screen.
    void updateCellAtIndex(ssize_t idx);
    const std::vector<TableViewCell*>& getCellsUsed() const { return _cellsUsed; }
    std::size_t getFreeCellCount() const { return _cellsFreed.size(); }

    // Index of the cell at a point of the container's space (or kInvalidIndex).
    ssize_t indexFromOffset(Vec2 offset);
    Vec2 offsetFromIndex(ssize_t idx);

    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override { (void)view; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  protected:
    TableView() = default;
    // Also unhighlights and forgets the touched cell when its touch ended elsewhere.
    void dropLostTouches() override;
    ssize_t rawIndexFromOffset(Vec2 offset);
    Vec2 rawOffsetFromIndex(ssize_t idx);
    void updateCellPositions();
    void updateContentSize();
    void moveCellOutOfSight(TableViewCell* cell);
    void setIndexForCell(ssize_t idx, TableViewCell* cell);
    void addCellIfNecessary(TableViewCell* cell);
    // Forwards scroll callbacks to the table delegate as well.
    void notifyScroll();

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableViewDelegate = nullptr;
    VerticalFillOrder _vordering = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> _vCellsPositions;
    std::vector<TableViewCell*> _cellsUsed;  // retained, sorted by index
    std::vector<TableViewCell*> _cellsFreed; // retained
    std::set<ssize_t> _indices;
    TableViewCell* _touchedCell = nullptr;
    Direction _oldDirection = Direction::NONE;
    bool _isUsedCellsDirty = false;
};

} // namespace extension
} // namespace engine
