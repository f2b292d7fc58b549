// ProChangeView: the city market, a modal pop-up over the city screen. It sells every item kind
// of the city's grade for honour, sorted into four tabs by item type, two tiles per table row.
// A tapped tile asks for confirmation; confirming spends the price and puts a new item of that
// kind, without random rolls, into a free store place. The close button removes the pop-up and
// then posts "PopBoxViewExitNotification".
#pragma once

#include <utility>

#include "foundation/ui/CusAlertBox.h"
#include "foundation/ui/VNTableView.h"
#include "scene/Node.h"
#include "screens/heroes/ChangeUnitDelegate.h"
#include "ui/Control.h"

namespace engine {
class Array;
class Label;
class MenuItem;
class MenuItemSprite;
} // namespace engine

class ProChangeView : public engine::Node,
                      public VNTableViewDelegate,
                      public engine::extension::TableViewDataSource,
                      public ChangeUnitDelegate,
                      public CusAlertBoxProtocol {
  public:
    // Tags of the confirmation box: what its answer is about.
    enum AlertTag { kAlertBuy = 0, kAlertShortOfHonour = 1, kAlertNoStorePlace = 2 };
    static constexpr int kTabCount = 4;

    // The grade a city sells: 0, 1, 2 for the three cities, 0 for any other value.
    static int gradeOfCity(int city);
    // The item-table entries of a grade and an item type, in file order.
    static engine::Array* listOfGradeAndType(int grade, int type);
    // Table rows for a list of n kinds: two tiles per row.
    static int rowsForCount(int n) { return n / 2 + n % 2; }

    ProChangeView() = default;
    ~ProChangeView() override;
    static ProChangeView* createWithType(int city);
    bool init() override;
    bool initWithCity(int city);

    void initButtons();
    engine::MenuItemSprite* buttonWithLabel(const std::string& text);
    void tableViewWithInfos(engine::Array* infos);
    engine::Array* arrayForTag(int tag) const;
    // The kinds of the list's entries 2 x row and 2 x row + 1, where they exist.
    static void proTagFromInfoByIndex(engine::Array* list, int row, std::pair<int, int>& kinds);
    void tableBtnPressed(engine::Ref* tab);
    void updateMerShow();
    void viewExit(engine::Ref* sender, engine::extension::Control::EventType event);

    // Table delegate and data source.
    using VNTableViewDelegate::tableCellTouched;
    void tableCellTouched(engine::extension::TableView* table, engine::extension::TableViewCell* cell,
                          engine::Touch* touch) override;
    void tableCellHighlight(engine::extension::TableView* table, engine::extension::TableViewCell* cell,
                            engine::Touch* touch) override;
    void tableCellUnhighlight(engine::extension::TableView* table, engine::extension::TableViewCell* cell,
                              engine::Touch* touch) override;
    void tableCellWillRecycle(engine::extension::TableView* table,
                              engine::extension::TableViewCell* cell) override;
    engine::extension::TableViewCell* tableCellAtIndex(engine::extension::TableView* table,
                                                       ssize_t idx) override;
    engine::Size tableCellSizeForIndex(engine::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::extension::TableView* table) override;

    void changeUnitPressed(ChangeUnit* unit) override;
    void alertBoxEventsCallBack(CusAlertBox* box, int index, const char* text) override;

    VNTableView* getTableView() const { return _tableView; }
    engine::MenuItemSprite* getSelectedTab() const { return _selectedTab; }
    engine::MenuItemSprite* getTab(int tag) const;
    engine::Label* getMerLabel() const { return _merLabel; }
    bool isAlertOpen() const { return _alertOpen; }
    int getGrade() const { return _grade; }

  protected:
    // Takes the outline off every tile of a cell.
    static void clearHighlights(engine::extension::TableViewCell* cell);
    // Buys the pending tile's kind once everything that can fail has been checked.
    void buyPending();

    VNTableView* _tableView = nullptr;
    engine::MenuItemSprite* _selectedTab = nullptr;
    engine::Array* _lists[kTabCount] = {nullptr, nullptr, nullptr, nullptr}; // retained
    engine::Label* _merLabel = nullptr;
    ChangeUnit* _pendingUnit = nullptr; // retained while the box is open
    bool _alertOpen = false;
    int _grade = 0;
    engine::MenuItemSprite* _tabs[kTabCount] = {nullptr, nullptr, nullptr, nullptr};
};
