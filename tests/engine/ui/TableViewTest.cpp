// Extension scroll and table views: the move threshold, deceleration and relocation,
// animated offsets, visible-only cells with reuse while dragging, fill orders and cell touches.
#include "ui/TableView.h"
#include "UiTestSupport.h"

namespace uitest {
namespace {

using extension::ScrollView;
using extension::TableView;
using extension::TableViewCell;

// Drives a scroll view and a table view with injected touches and stepped frames, then reads back
// the container offset, the held touches and the cells in use. The scroll tests share a view whose
// offset runs from -400, showing the top of the content, to 0, showing the bottom. The table tests
// have a Source member that both supplies the cells and records the callbacks, so its counters and
// index lists tell what the table did. Checks straight after a call cover its immediate effect,
// while frames() lets animations and glides advance.
class ScrollViewTest : public UiTest {
  protected:
    // View 200 x 100 at window (100, 100); container 200 x 500.
    ScrollView* addView() {
        auto* view = ScrollView::create(Size(200, 100));
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setContentSize(Size(200, 500));
        view->setPosition(Vec2(100, 100));
        // The minimum offset is view height minus content height, 100 - 500 = -400, so this must
        // follow setContentSize. It starts the tests at the top of the content.
        view->setContentOffset(view->minContainerOffset());
        scene->addChild(view);
        return view;
    }
};

TEST_F(ScrollViewTest, OffsetsAndBounds) {
    ScrollView* view = addView();
    EXPECT_EQ(view->getContentSize(), Size(200, 500));
    EXPECT_EQ(view->getViewSize(), Size(200, 100));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -400));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    view->setBounceable(false);
    // With bouncing off the offset is clamped on being set, so 50 becomes the maximum, 0.
    view->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setBounceable(true);
    // With bouncing on the same value is kept although it lies outside the range, until the
    // container is relocated.
    view->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 50));
    // The false asks for no animation, which is why the next check runs without stepping a frame.
    view->relocateContainer(false);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // Children go into the container.
    Node* n = Node::create();
    view->addChild(n);
    EXPECT_EQ(n->getParent(), view->getContainer());
}

TEST_F(ScrollViewTest, SmallMovesDoNotScroll) {
    ScrollView* view = addView();
    const Vec2 start = view->getContentOffset();
    injector->touchBegan(0, Vec2(200, 150));
    // A move of 4 stays under the threshold, so the touch could still turn out to be a tap.
    injector->touchMoved(0, Vec2(200, 154));
    EXPECT_EQ(view->getContentOffset(), start);
    EXPECT_FALSE(view->isTouchMoved());
    injector->touchMoved(0, Vec2(200, 162)); // past the threshold: arms the drag only
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), start);
    // Scrolling is measured from the move that armed the drag: 182 - 162 = 20. Counting from the
    // first touch would give 32 and make the content jump.
    injector->touchMoved(0, Vec2(200, 182));
    EXPECT_EQ(view->getContentOffset(), start + Vec2(0, 20));
    EXPECT_EQ(view->getHeldTouches().size(), 1u);
    injector->touchEnded(0, Vec2(200, 182));
    EXPECT_TRUE(view->getHeldTouches().empty());
}

// The distance of the last move before release, 150 - 130 = 20, becomes the speed per frame. The
// first frame applies it whole and each later one takes 0.95 of the step before.
TEST_F(ScrollViewTest, ReleaseDeceleratesByTheFrameRate) {
    ScrollView* view = addView();
    const float start = view->getContentOffset().y;
    injector->touchBegan(0, Vec2(200, 120));
    injector->touchMoved(0, Vec2(200, 130));
    injector->touchMoved(0, Vec2(200, 150));
    injector->touchEnded(0, Vec2(200, 150));
    const float released = view->getContentOffset().y;
    EXPECT_FLOAT_EQ(released, start + 20);
    frames(1);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, released + 20);
    frames(1);
    // The second frame adds 20 * 0.95 = 19, so the glide has covered 39 by now.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, released + 20 + 20 * 0.95f);
    frames(200);
    // A geometric glide: 20 / (1 - 0.95) = 400 at most, stopped inside the bounds.
    EXPECT_LE(view->getContentOffset().y, 0.0f);
    // Release happens at -380, so an unhindered glide of nearly 400 would end close to 20. The two
    // checks together require a long glide that still ends no higher than 0.
    EXPECT_GT(view->getContentOffset().y, released + 300);
}

TEST_F(ScrollViewTest, AnimatedOffsetReachesItsTargetAndCanBeStopped) {
    ScrollView* view = addView();
    // The animated form leaves the offset to the coming frames: after 3 it lies strictly between
    // -400 and -100, and after 13 it equals the target exactly.
    view->setContentOffset(Vec2(0, -100), true);
    frames(3);
    EXPECT_GT(view->getContentOffset().y, -400.0f);
    EXPECT_LT(view->getContentOffset().y, -100.0f);
    frames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
    view->setContentOffset(Vec2(0, -300), true);
    frames(2);
    // Two frames put the motion under way without finishing it. Stopping leaves the offset where
    // it is, neither going back nor jumping to -300.
    view->stopAnimatedContentOffset();
    const Vec2 stopped = view->getContentOffset();
    frames(10);
    EXPECT_EQ(view->getContentOffset(), stopped);
    EXPECT_NE(stopped, Vec2(0, -300));
    // Stopping the view's own actions cancels it too.
    view->setContentOffset(Vec2(0, -350), true);
    frames(2);
    view->stopAllActions();
    const Vec2 halted = view->getContentOffset();
    frames(10);
    EXPECT_EQ(view->getContentOffset(), halted);
    EXPECT_NE(halted, Vec2(0, -350));
}

// Counts scroll callbacks, so a test can tell one immediate change from the series sent by an
// animation.
struct ScrollCounter : extension::ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
    int scrolled = 0;
};

TEST_F(ScrollViewTest, DelegateHearsEveryScroll) {
    ScrollView* view = addView();
    ScrollCounter counter;
    view->setDelegate(&counter);
    view->setContentOffset(Vec2(0, -200));
    // An immediate offset change reports exactly once.
    EXPECT_EQ(counter.scrolled, 1);
    view->setContentOffset(Vec2(0, -100), true);
    frames(20);
    EXPECT_GT(counter.scrolled, 5);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
    // The counter is a local while the scene keeps the view beyond this body, so the pointer is
    // cleared before it dangles.
    view->setDelegate(nullptr);
}

TEST_F(ScrollViewTest, ATwoFingerHoldRefusesAThird) {
    ScrollView* view = addView();
    installCatchAll();
    injector->touchBegan(0, Vec2(150, 150));
    injector->touchBegan(1, Vec2(160, 150));
    EXPECT_EQ(view->getHeldTouches().size(), 2u);
    EXPECT_FALSE(view->isDragging());
    // Two fingers are held already, so the third is not claimed and falls through to the catch-all
    // listener. Its count of 1 also shows that the first two did not get through.
    injector->touchBegan(2, Vec2(170, 150));
    EXPECT_EQ(view->getHeldTouches().size(), 2u);
    EXPECT_EQ(catchAllBegan, 1);
    injector->cancelAllTouches();
    EXPECT_TRUE(view->getHeldTouches().empty());
}

TEST_F(ScrollViewTest, TouchOffMeansNoListener) {
    ScrollView* view = addView();
    installCatchAll();
    view->setTouchEnabled(false);
    // Turning touch off removes the listener itself, so the touch below reaches the catch-all
    // listener instead of being claimed and ignored.
    EXPECT_EQ(view->getTouchListener(), nullptr);
    injector->touchBegan(0, Vec2(200, 150));
    injector->touchMoved(0, Vec2(200, 190));
    injector->touchEnded(0, Vec2(200, 190));
    EXPECT_EQ(catchAllBegan, 1);
    EXPECT_EQ(view->getContentOffset(), view->minContainerOffset());
}

// A source of `count` cells of 200 x 40 that counts the cells it had to make.
class Source : public extension::TableViewDataSource, public extension::TableViewDelegate {
  public:
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(200, 40); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        // A recycled cell is asked for first and a new one is made when there is none. The split
        // between made and reused lets a test prove that scrolling does not keep creating cells.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        } else {
            ++reused;
        }
        // The name is set for new and reused cells alike, since a reused one still carries the
        // name of its former index.
        cell->setName("cell" + std::to_string(idx));
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        highlights.push_back(cell->getIdx());
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        unhighlights.push_back(cell->getIdx());
    }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }

    // Thirty rows of 40 give 1200 of content, six times the view height. A test that changes this
    // must call reloadData for the table to take it in.
    ssize_t count = 30;
    int made = 0, reused = 0, recycled = 0;
    std::vector<ssize_t> touched, highlights, unhighlights;
};

class TableViewTest : public UiTest {
  protected:
    // View 200 x 200 at window (100, 60): five 40-high rows visible.
    TableView* addTable(TableView::VerticalFillOrder order) {
        TableView* table = TableView::create(&source, Size(200, 200));
        table->setDirection(ScrollView::Direction::VERTICAL);
        table->setVerticalFillOrder(order);
        table->setDelegate(&source);
        table->setPosition(Vec2(100, 60));
        scene->addChild(table);
        // Reloading comes last, so the layout the tests read was made with the direction and fill
        // order set above.
        table->reloadData();
        return table;
    }

    // Lists indices in the order the table keeps its used cells. The tests compare with ascending
    // lists, so they also check that order.
    std::vector<ssize_t> visibleIndices(TableView* table) const {
        std::vector<ssize_t> out;
        for (TableViewCell* c : table->getCellsUsed())
            out.push_back(c->getIdx());
        return out;
    }

    Source source;
};

TEST_F(TableViewTest, OnlyVisibleCellsExistTopDown) {
    TableView* table = addTable(TableView::VerticalFillOrder::TOP_DOWN);
    EXPECT_EQ(table->getContentSize(), Size(200, 30 * 40));
    // At offset -1000 the view shows container y 1000 to 1200, which is exactly 200 / 40 = 5 rows.
    // Row 5 merely touches the lower edge and gets no cell.
    EXPECT_EQ(visibleIndices(table), (std::vector<ssize_t>{0, 1, 2, 3, 4}));
    // Cell 0 sits at the top of the container.
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->getPositionY(), 30 * 40 - 40.0f);
    EXPECT_EQ(table->cellAtIndex(7), nullptr);
    EXPECT_EQ(table->cellAtIndex(0)->getParent(), table->getContainer());
}

TEST_F(TableViewTest, BottomUpFillsFromTheBottom) {
    TableView* table = addTable(TableView::VerticalFillOrder::BOTTOM_UP);
    ASSERT_NE(table->cellAtIndex(table->getCellsUsed().front()->getIdx()), nullptr);
    // The view shows the top of the container: the last five cells.
    EXPECT_EQ(visibleIndices(table), (std::vector<ssize_t>{25, 26, 27, 28, 29}));
    // Here index i sits at i * 40, so 29 is at 1160, the spot that index 0 takes in the top-down
    // order.
    EXPECT_FLOAT_EQ(table->cellAtIndex(29)->getPositionY(), 29 * 40.0f);
}

TEST_F(TableViewTest, DraggingRecyclesAndReusesCells) {
    TableView* table = addTable(TableView::VerticalFillOrder::TOP_DOWN);
    const int madeAtStart = source.made;
    injector->touchBegan(0, Vec2(200, 100));
    injector->touchMoved(0, Vec2(200, 110)); // arms the drag
    // Twenty moves of 10 scroll by 200, from -1000 to -800, and the release then adds a glide. The
    // finger leaves the view at y 260 on the way, yet the drag goes on.
    for (int i = 0; i < 20; ++i)
        injector->touchMoved(0, Vec2(200, 110 + 10.0f * (i + 1)));
    injector->touchEnded(0, Vec2(200, 310));
    frames(120);
    // The view moved up by at least 200: the first rows left and were recycled.
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_GT(source.recycled, 0);
    EXPECT_GT(source.reused, 0);
    // Never more cells than fit in the view plus one partly shown.
    EXPECT_LE(source.made, madeAtStart + 1);
    EXPECT_LE(table->getCellsUsed().size() + table->getFreeCellCount(), 7u);
    const std::vector<ssize_t> shown = visibleIndices(table);
    // The checks below read the first element, so an empty list has to end the test here.
    ASSERT_FALSE(shown.empty());
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], shown[i - 1] + 1);
    // What is shown matches the offset: the top row of the view is the first index shown.
    const float fromTop = 30 * 40 - (-table->getContentOffset().y + 200);
    // Truncation keeps a partly hidden top row as the first index. At offset -800, for instance,
    // fromTop is 1200 - (800 + 200) = 200, and 200 / 40 gives index 5.
    EXPECT_EQ(shown.front(), static_cast<ssize_t>(fromTop / 40));
    // A matching name proves that a reused cell was refilled for its new index and not just moved.
    for (ssize_t idx : shown)
        EXPECT_EQ(table->cellAtIndex(idx)->getName(), "cell" + std::to_string(idx));
}

TEST_F(TableViewTest, TapTouchesTheCellUnderTheFinger) {
    TableView* table = addTable(TableView::VerticalFillOrder::TOP_DOWN);
    (void)table;
    // The view spans window y 60..260; y 210 lies in the second row from the top (180..220).
    tap(Vec2(150, 210));
    EXPECT_EQ(source.touched, std::vector<ssize_t>{1});
    EXPECT_EQ(source.highlights, std::vector<ssize_t>{1});
    EXPECT_EQ(source.unhighlights, std::vector<ssize_t>{1});
}

TEST_F(TableViewTest, DragForgetsTheTouchedCell) {
    addTable(TableView::VerticalFillOrder::TOP_DOWN);
    injector->touchBegan(0, Vec2(150, 210));
    // This move of 20 passes the threshold and turns the press into a drag. The cell loses its
    // highlight once, and the release reports no touched cell.
    injector->touchMoved(0, Vec2(150, 230));
    injector->touchMoved(0, Vec2(150, 240));
    injector->touchEnded(0, Vec2(150, 240));
    EXPECT_TRUE(source.touched.empty());
    EXPECT_EQ(source.highlights, std::vector<ssize_t>{1});
    EXPECT_EQ(source.unhighlights, std::vector<ssize_t>{1});
}

TEST_F(TableViewTest, ReloadRecomputesAndRecyclesEverything) {
    TableView* table = addTable(TableView::VerticalFillOrder::TOP_DOWN);
    // Taken after addTable, so recycling during setup does not count. The reload must then hand
    // back exactly the five cells on show.
    const int recycledBefore = source.recycled;
    source.count = 3;
    table->reloadData();
    EXPECT_EQ(source.recycled, recycledBefore + 5);
    // Three rows make 3 * 40 = 120, less than the view height of 200, and the content size is not
    // raised to fill it.
    EXPECT_EQ(table->getContentSize().height, 120.0f);
    EXPECT_EQ(visibleIndices(table).size(), 3u);
    // With no cells the table must empty its used list and find no index for an offset.
    source.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->getCellsUsed().empty());
    EXPECT_EQ(table->indexFromOffset(Vec2(10, 10)), TableView::kInvalidIndex);
}

TEST_F(TableViewTest, IndexFromOffsetFollowsTheFillOrder) {
    TableView* table = addTable(TableView::VerticalFillOrder::TOP_DOWN);
    const float h = 30 * 40;
    EXPECT_EQ(table->indexFromOffset(Vec2(5, h - 1)), 0);
    // Offsets are in container coordinates. Row 0 covers 1160 to 1200, so h - 1 = 1199 falls in
    // it, while h - 41 = 1159 is just inside row 1.
    EXPECT_EQ(table->indexFromOffset(Vec2(5, h - 41)), 1);
    EXPECT_EQ(table->indexFromOffset(Vec2(5, 1)), 29);
    // A point above the container gives the invalid index instead of being clamped to row 0.
    EXPECT_EQ(table->indexFromOffset(Vec2(5, h + 10)), TableView::kInvalidIndex);
}

} // namespace
} // namespace uitest

namespace uitest {
namespace {

// A table taken off the screen while a finger rests on a cell, the finger lifted meanwhile:
// back on the screen the next touch unhighlights that cell and is taken as usual.
TEST_F(TableViewTest, RemovalDuringATouchUnhighlightsAndTapsWorkAfterwards) {
    TableView* table = addTable(TableView::VerticalFillOrder::TOP_DOWN);
    injector->touchBegan(3, Vec2(150, 210));
    EXPECT_EQ(source.highlights, std::vector<ssize_t>{1});
    // Holds the table while it has no parent. The matching release waits until the scene has taken
    // it again.
    table->retain();
    table->removeFromParentAndCleanup(false);
    // The finger lifts while the table is off the scene, so the cell is not reported as touched
    // and its highlight is still open.
    injector->touchEnded(3, Vec2(150, 210));
    scene->addChild(table);
    table->release();
    EXPECT_TRUE(source.touched.empty());
    tap(Vec2(150, 250)); // the top row
    EXPECT_EQ(source.highlights, (std::vector<ssize_t>{1, 0}));
    // The 1 is the highlight left over from the interrupted touch, closed when the new touch
    // arrives. The 0 comes from the tap itself.
    EXPECT_EQ(source.unhighlights, (std::vector<ssize_t>{1, 0}));
    EXPECT_EQ(source.touched, std::vector<ssize_t>{0});
    EXPECT_TRUE(table->getHeldTouches().empty());
}

} // namespace
} // namespace uitest
