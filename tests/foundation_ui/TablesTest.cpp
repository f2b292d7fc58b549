// The touch-carrying table view with its multi-unit cells, and the page dots.
#include <gtest/gtest.h>

#include "ToolkitTestSupport.h"
#include "foundation/ui/PageNumNode.h"
#include "foundation/ui/VNTableView.h"
#include "render/Sprite.h"

using namespace toolkittest;
using extension::TableView;
using extension::TableViewCell;

namespace {
// 20 rows of 300 x 50, each with three 100-wide units.
struct Rows : extension::TableViewDataSource, VNTableViewDelegate {
    Size cellSizeForTable(TableView*) override { return Size(300, 50); }
    ssize_t numberOfCellsInTableView(TableView*) override { return 20; }
    // Every row has the same three units, so a recycled cell goes back unchanged; with content
    // that differs per row it would need refilling here. The cast holds because this source
    // creates no other cell type.
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override {
        if (auto* reused = static_cast<VNTableViewCell*>(table->dequeueCell())) {
            ++reuses;
            return reused;
        }
        auto* cell = VNTableViewCell::create();
        for (int i = 0; i < 3; ++i) {
            auto* unit = Node::create();
            unit->setContentSize(Size(100, 50));
            // Units start at x 0, 100 and 200 and are 100 wide, so they cover the 300-wide row
            // without gaps.
            unit->setPosition(100.0f * float(i), 0);
            cell->insert(unit, i);
        }
        ++made;
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell, Touch* touch) override {
        auto* vn = static_cast<VNTableViewCell*>(cell);
        Node* unit = vn->getUnitForTouch(touch);
        // Stays -1 when the touched unit matches none in the cell, which would show in the log as
        // "touched n/-1".
        int index = -1;
        for (int i = 0; i < vn->getUnitCount(); ++i)
            if (vn->getUnitForIndex(i) == unit) index = i;
        log.push_back("touched " + std::to_string(cell->getIdx()) + "/" + std::to_string(index));
    }
    void tableCellHighlight(TableView*, TableViewCell* cell, Touch*) override {
        log.push_back("highlight " + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell, Touch*) override {
        log.push_back("unhighlight " + std::to_string(cell->getIdx()));
    }
    // The overload without a touch leaves its own mark, so the exact log comparisons below fail if
    // the table calls it.
    void tableCellTouched(TableView*, TableViewCell*) override { log.push_back("two-argument touched"); }
    std::vector<std::string> log;
    int made = 0, reuses = 0;
};

// The fixture owns rows, which serves as both data source and delegate, while the table is held by
// the scene. The table sits at (100, 100) and is 300 x 200, so touches between y 100 and 300 fall
// on it.
class TablesTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        table = VNTableView::create(&rows, Size(300, 200));
        ASSERT_NE(table, nullptr);
        table->setDirection(extension::ScrollView::Direction::VERTICAL);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        table->setDelegate(&rows);
        table->setPosition(100, 100);
        scene->addChild(table);
        // Reload comes last, so the cells are laid out with the direction, fill order and delegate
        // set above.
        table->reloadData();
    }
    Rows rows;
    VNTableView* table = nullptr;
};
} // namespace

TEST_F(TablesTest, TapReportsCellAndUnitWithTheTouch) {
    // Top row (index 0) fills from the top: y in [250, 300); second unit at x 200..300.
    tap(Vec2(250, 280));
    // The highlight is taken back before the touch is reported. The tap's x of 250 is 150 inside
    // the table, which falls in the unit from 100 to 200, index 1.
    EXPECT_EQ(rows.log, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0/1"}));
}

TEST_F(TablesTest, DragUnhighlightsAndSendsNoTouched) {
    // Five moves of 8 carry the finger from y 280 to 320. The highlight is withdrawn once, not per
    // move, and the release reports no touch.
    injector->touchBegan(0, Vec2(150, 280));
    for (int i = 1; i <= 5; ++i)
        injector->touchMoved(0, Vec2(150, 280 + 8.0f * float(i)));
    injector->touchEnded(0, Vec2(150, 320));
    EXPECT_EQ(rows.log, (std::vector<std::string>{"highlight 0", "unhighlight 0"}));
}

TEST_F(TablesTest, SecondFingerUnhighlightsAndReleaseOutsideSendsNothing) {
    injector->touchBegan(0, Vec2(150, 280));
    // The second finger lands on row 1 (y 200 to 250), yet that row gets no highlight; it just
    // cancels the one on row 0.
    injector->touchBegan(1, Vec2(160, 240));
    EXPECT_EQ(rows.log, (std::vector<std::string>{"highlight 0", "unhighlight 0"}));
    injector->touchEnded(1, Vec2(160, 240));
    injector->touchEnded(0, Vec2(150, 280));
    // Start the second half with an empty log, whatever the two releases added.
    rows.log.clear();

    injector->touchBegan(2, Vec2(150, 280));
    injector->touchEnded(2, Vec2(150, 20)); // below the table, no move events in between
    EXPECT_EQ(rows.log, (std::vector<std::string>{"highlight 0"}));
}

TEST_F(TablesTest, ScrollingRecyclesCellsForReuse) {
    const int madeAtStart = rows.made;
    // Four rows of 50 fill the 200-high view; one more is allowed for.
    EXPECT_LE(madeAtStart, 5);
    // A shift of 400 is eight rows, so none of the four rows first seen is still in view and their
    // cells become free.
    table->setContentOffset(Vec2(0, table->minContainerOffset().y + 400));
    table->setContentOffset(Vec2(0, table->maxContainerOffset().y));
    EXPECT_GT(rows.reuses, 0);
    // Without recycling, the two jumps would need at least eight new cells, four for each new
    // view, so a margin of five tells the two apart.
    EXPECT_LE(rows.made, madeAtStart + 5);
    EXPECT_LE(table->getCellsUsed().size(), 6u);
}

TEST_F(ToolkitTest, CellUnitListKeepsOrderAndRemovesOnlyExistingUnits) {
    auto* cell = VNTableViewCell::create();
    std::vector<Node*> units;
    for (int i = 0; i < 4; ++i) {
        units.push_back(Node::create());
        cell->insert(units.back(), i);
    }
    EXPECT_EQ(cell->getUnitForIndex(4), nullptr);
    EXPECT_EQ(cell->getUnitForIndex(-1), nullptr);
    // Holds the unit through its removal, so its parent and count can still be read. The count
    // below is taken while the cell's list and the scene graph each hold a reference too.
    RefPtr<Node> third(units[2]);
    const unsigned held = third->getReferenceCount();
    // Start at index 2 and remove up to ten: the count is cut to the two units that exist, leaving
    // units 0 and 1.
    cell->removeUnit(2, 10);
    EXPECT_EQ(cell->getUnitCount(), 2);
    EXPECT_EQ(cell->getUnitForIndex(1), units[1]);
    EXPECT_EQ(third->getParent(), nullptr);
    // Both the list's and the scene graph's references are gone.
    EXPECT_EQ(third->getReferenceCount(), held - 2);
    cell->insert(third.get(), 0);
    EXPECT_EQ(cell->getUnitForIndex(0), third.get());
}

TEST_F(ToolkitTest, PageDotsLayOutInARowWithTheMarkerOnTheSelectedDot) {
    solidFrame("dot.png", 20, 20);
    solidFrame("mark.png", 20, 20);
    PageNumNode* dots = PageNumNode::create("dot.png", "mark.png", 3);
    ASSERT_NE(dots, nullptr);
    ASSERT_EQ(dots->getTotal(), 3);
    // Dots are 20 wide with a gap of 5, so centres lie at 10 + 25 x index: 10, 35 and 60. The
    // width is 3 x 20 + 2 x 5 = 70.
    EXPECT_FLOAT_EQ(dots->getDot(0)->getPositionX(), 10);
    EXPECT_FLOAT_EQ(dots->getDot(1)->getPositionX(), 35);
    EXPECT_FLOAT_EQ(dots->getDot(2)->getPositionX(), 60);
    EXPECT_FLOAT_EQ(dots->getContentSize().width, 70);
    EXPECT_EQ(dots->getMarker()->getPosition(), dots->getDot(0)->getPosition());

    // Pages count from 0, so 3 is one past the last of three dots and is ignored.
    dots->setSelectPage(3);
    EXPECT_EQ(dots->getSelectPage(), 0);
    dots->setSelectPage(2);
    EXPECT_EQ(dots->getSelectPage(), 2);
    EXPECT_EQ(dots->getMarker()->getPosition(), dots->getDot(2)->getPosition());

    dots->setTotal(5);
    EXPECT_EQ(dots->getTotal(), 5);
    // 5 x 20 + 4 x 5 = 120; growing the row leaves the selected page alone.
    EXPECT_FLOAT_EQ(dots->getContentSize().width, 120);
    EXPECT_EQ(dots->getSelectPage(), 2);
    // Dropping the selected page's dot moves the marker to a dot that exists.
    dots->setTotal(2);
    EXPECT_EQ(dots->getTotal(), 2);
    EXPECT_EQ(dots->getSelectPage(), 1);
    EXPECT_EQ(dots->getMarker()->getPosition(), dots->getDot(1)->getPosition());
    // The offset is the gap between dots: dot 1 moves to 20 + 10 + 10 = 40.
    dots->setOffset(10);
    EXPECT_FLOAT_EQ(dots->getDot(1)->getPositionX(), 40);
}
