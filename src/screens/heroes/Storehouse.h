// Storehouse: the player's stored items as a scrolling grid of item buttons, all types or one
// type. Grid indices (row i div n, column i mod n) are not store places: loading puts the k-th
// stored row at index k, after which only the owner moves rows between indices. Rows are shared
// dictionaries, told apart by identity. The owner reads the tapped row, writes rows into indices
// (and, if asked, their item slots into store places in the save), marks indices as shown empty
// while their item sits elsewhere on its screen, and lets a button pulse.
#pragma once

#include <map>
#include <vector>

#include "foundation/ui/CusAlertBox.h"
#include "foundation/ui/VNTableView.h"
#include "scene/Node.h"
#include "screens/heroes/ProButtonProtocal.h"

namespace engine {
class Array;
class Dictionary;
} // namespace engine
class ProButton;
class StorehouseProtocal;

class Storehouse : public engine::Node,
                   public ProButtonProtocal,
                   public CusAlertBoxProtocol,
                   public engine::extension::TableViewDataSource,
                   public VNTableViewDelegate {
  public:
    // Items the grid holds per type; all types hold four times as many.
    static constexpr int kTypeCapacity = 96;

    Storehouse() = default;
    ~Storehouse() override;
    static Storehouse* createWithWideNum(int n, const engine::Size& viewSize, const engine::Size& cellSize,
                                         int type);
    static Storehouse* createWithWideNum(int n, const engine::Size& viewSize, int type);
    bool init() override;

    // Table rows of a grid n buttons wide: (96 div n) per type, four types for all, plus one row
    // for the rest when n does not divide 96.
    static int rowCountFor(int n, int type);
    // The first index from 0 whose map entry is missing, null or a "ptype" -1 row, among the
    // indices of 96 (one type) or 384 (all types) items; -1 when there is none.
    static int emptyIndexIn(const std::map<int, engine::Dictionary*>& grid, int type);

    void setViewSize(const engine::Size& size);
    void setCellSize(const engine::Size& size) { _cellSize = size; }
    void setRowNum(int n) { _rowNum = n; }
    // Reaches each cell the next time it is filled.
    void setRowSpacing(int spacing) { _rowSpacing = spacing; }
    void setColumnSpacing(int) {}
    // A new type (or the first load) clears the selection and the shining index and reloads the
    // rows; the table is refilled by redisplay.
    void showType(int type);
    void reloadProsData();
    void redisplay();

    engine::Dictionary* getBtnDataByTag(int index) const;
    engine::Dictionary* getSelectProData() const { return getBtnDataByTag(_selectedIndex); }
    // The button of an index whose table row is on screen; null otherwise.
    ProButton* getBtnByTag(int index) const;
    ProButton* getSelectedProBtn() const { return getBtnByTag(_selectedIndex); }
    int getEmptyTag() const { return emptyIndexIn(_grid, _type); }
    bool isInEmptyShow(int index) const;

    void showActiveBg(bool shown, int index);
    void runShineAction(int index);
    void stopShineAction(int index);
    void setShowEmpty(int index);
    void removeFromEmptyShow(int index);
    void updateBtnShow(int index);
    void updateSelectedBtn() { updateBtnShow(_selectedIndex); }
    // Puts a row at an index (choosing and, with write, recording its store place) or, with a
    // null row, empties the index (and, with write, the store place of the row it held).
    void setDataWithTag(int index, engine::Dictionary* row, bool write);

    // Table data source and delegate.
    engine::Size tableCellSizeForIndex(engine::extension::TableView* table, ssize_t idx) override;
    engine::extension::TableViewCell* tableCellAtIndex(engine::extension::TableView* table,
                                                       ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::extension::TableView* table) override;
    using VNTableViewDelegate::tableCellTouched;
    void tableCellTouched(engine::extension::TableView* table, engine::extension::TableViewCell* cell,
                          engine::Touch* touch) override;
    void tableCellHighlight(engine::extension::TableView*, engine::extension::TableViewCell*,
                            engine::Touch*) override {}
    void tableCellUnhighlight(engine::extension::TableView*, engine::extension::TableViewCell*,
                              engine::Touch*) override {}

    int getShowType() const { return _type; }
    int getRowNum() const { return _rowNum; }
    int getRowSpacing() const { return _rowSpacing; }
    int getSelectedIndex() const { return _selectedIndex; }
    int getShiningIndex() const { return _shineIndex; }
    engine::Array* getItemRows() const { return _items; }
    const std::map<int, engine::Dictionary*>& getGrid() const { return _grid; }
    VNTableView* getTableView() const { return _tableView; }

    // Not owned: the owner clears it before it goes away.
    StorehouseProtocal* delegate = nullptr;

  protected:
    engine::Array* _items = nullptr;          // retained; null until the first load
    std::map<int, engine::Dictionary*> _grid; // rows held by _items
    std::vector<int> _emptyShow;
    int _type = -1;
    int _rowNum = 1;
    engine::Size _viewSize;
    engine::Size _cellSize;
    int _selectedIndex = -1;
    int _shineIndex = -1;
    int _rowSpacing = 88;
    VNTableView* _tableView = nullptr;
};
