// VNTableView: a scrolling table whose cells hold several tappable units side by side and whose
// touch callbacks carry the touch itself, so a screen can tell which unit of a row was pressed.
// VNTableViewCell keeps the ordered unit list; VNTableViewDelegate receives the calls.
#pragma once

#include <vector>

#include "ui/TableView.h"

class VNTableView;

class VNTableViewDelegate : public engine::extension::TableViewDelegate {
  public:
    using engine::extension::TableViewDelegate::tableCellHighlight;
    using engine::extension::TableViewDelegate::tableCellUnhighlight;
    void scrollViewDidScroll(engine::extension::ScrollView* view) override { (void)view; }
    void scrollViewDidZoom(engine::extension::ScrollView* view) override { (void)view; }
    void tableCellTouched(engine::extension::TableView* table,
                          engine::extension::TableViewCell* cell) override {
        (void)table, (void)cell;
    }
    void tableCellWillRecycle(engine::extension::TableView* table,
                              engine::extension::TableViewCell* cell) override {
        (void)table, (void)cell;
    }
    virtual void tableCellTouched(engine::extension::TableView* table, engine::extension::TableViewCell* cell,
                                  engine::Touch* touch) = 0;
    virtual void tableCellHighlight(engine::extension::TableView* table,
                                    engine::extension::TableViewCell* cell, engine::Touch* touch) {
        (void)table, (void)cell, (void)touch;
    }
    virtual void tableCellUnhighlight(engine::extension::TableView* table,
                                      engine::extension::TableViewCell* cell, engine::Touch* touch) {
        (void)table, (void)cell, (void)touch;
    }
};

class VNTableView : public engine::extension::TableView {
  public:
    VNTableView() = default;
    static VNTableView* create(engine::extension::TableViewDataSource* dataSource, const engine::Size& size,
                               engine::Node* container = nullptr);
    void setDelegate(VNTableViewDelegate* delegate);
    VNTableViewDelegate* getVNDelegate() const { return _vnDelegate; }
    engine::extension::TableViewCell* getTouchedCell() const { return _touchedCell; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

  protected:
    void forgetTouchedCell(engine::Touch* touch);
    VNTableViewDelegate* _vnDelegate = nullptr; // not retained
};

class VNTableViewCell : public engine::extension::TableViewCell {
  public:
    VNTableViewCell() = default;
    static VNTableViewCell* create();
    bool init() override;
    ~VNTableViewCell() override;

    void insert(engine::Node* unit, int position);
    // Removes up to `count` units from `start` on (only those that exist).
    void removeUnit(int start, int count);
    int getUnitCount() const { return static_cast<int>(_units.size()); }
    engine::Node* getUnitForIndex(int index) const;
    // The first unit, in list order, whose box holds the touch (in cell space); null when none.
    engine::Node* getUnitForTouch(engine::Touch* touch) const;

  protected:
    std::vector<engine::Node*> _units; // retained
};
