// The city market: what each city sells and how it is sorted into tabs and rows, the tabs, a
// purchase with exactly the price in the save, the refusals that change nothing, and closing.
#include "RewardScreensTestSupport.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/GameData.h"
#include "screens/heroes/ChangeUnit.h"
#include "screens/heroes/ProChangeTableCell.h"
#include "screens/heroes/ProChangeView.h"
#include "ui/MenuItem.h"

using rewardtest::RewardScreenTest;

namespace {

// Fixture for the market tests. Its helpers put a real market into the scene, reach one tile of
// the current tab by row and side, and reduce a list of kinds to plain tags, so that the tests can
// compare against numbers.
class MarketTest : public RewardScreenTest {
  protected:
    ProChangeView* open(int city) {
        ProChangeView* market = ProChangeView::createWithType(city);
        EXPECT_NE(market, nullptr);
        market->setPosition(480, 320);
        scene->addChild(market, 10000);
        frames(1);
        return market;
    }
    // Gives null both when the table has no cell at that row and when the cell is of another
    // class, since a dynamic_cast of null is null too.
    static ChangeUnit* tile(ProChangeView* market, int row, bool left) {
        auto* cell = dynamic_cast<ProChangeTableCell*>(market->getTableView()->cellAtIndex(row));
        return cell ? (left ? cell->getLeft() : cell->getRight()) : nullptr;
    }
    static std::vector<int> tagsOf(engine::Array* list) {
        std::vector<int> tags;
        for (engine::Ref* obj : *list)
            tags.push_back(static_cast<engine::Dictionary*>(obj)->valueForKey("tag")->intValue());
        return tags;
    }
};

TEST_F(MarketTest, EachCitySellsItsGradeSortedByTypeInFileOrder) {
    // Cities 0 to 2 sell the grade of their own number; 3 and -1 lie outside that range and fall
    // back to grade 0.
    const struct { int city, grade; } cities[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
    for (const auto& c : cities)
        EXPECT_EQ(ProChangeView::gradeOfCity(c.city), c.grade) << c.city;

    GameData* data = GameData::shareData();
    for (int grade = 0; grade <= 2; ++grade) {
        for (int type = 0; type < 4; ++type) {
            // The expected list comes from a plain scan of the whole table, so it keeps the
            // table's order. Comparing vectors then fails on a wrong order as well as on a wrong
            // member.
            std::vector<int> expected;
            for (engine::Ref* obj : *data->prosInfo()) {
                auto* kind = static_cast<engine::Dictionary*>(obj);
                if (kind->valueForKey("grade")->intValue() == grade &&
                    kind->valueForKey("type")->intValue() == type)
                    expected.push_back(kind->valueForKey("tag")->intValue());
            }
            EXPECT_EQ(tagsOf(ProChangeView::listOfGradeAndType(grade, type)), expected)
                << grade << " " << type;
        }
    }

    // Two kinds share a row and an odd one takes a row of its own: 5 kinds need 3 rows, 8 need 4.
    const struct { int kinds, rows; } rows[] = {{0, 0}, {1, 1}, {2, 1}, {5, 3}, {8, 4}};
    for (const auto& r : rows)
        EXPECT_EQ(ProChangeView::rowsForCount(r.kinds), r.rows) << r.kinds;

    // A list of five: the last row has its left kind only.
    engine::Array* five = engine::Array::create();
    // The list holds tags 10 to 14. Row 2 starts at index 4, which is tag 14, and there is no
    // index 5; row 1 covers indexes 2 and 3, tags 12 and 13.
    for (int i = 0; i < 5; ++i)
        five->addObject(data->getProInfoByTag(10 + i));
    std::pair<int, int> kinds(-1, -1);
    ProChangeView::proTagFromInfoByIndex(five, 2, kinds);
    EXPECT_EQ(kinds, std::make_pair(14, -1));
    // Reset between the calls, so that nothing left from row 2 can pass for a result of row 1.
    kinds = {-1, -1};
    ProChangeView::proTagFromInfoByIndex(five, 1, kinds);
    EXPECT_EQ(kinds, std::make_pair(12, 13));
}

TEST_F(MarketTest, TabsSwitchTheTableSilentlyAndOnlyTheCurrentOneIsDisabled) {
    ProChangeView* market = open(1);
    EXPECT_EQ(market->getGrade(), 1);
    EXPECT_EQ(market->getSelectedTab(), market->getTab(0));
    EXPECT_FALSE(market->getTab(0)->isEnabled());
    ASSERT_NE(tile(market, 0, true), nullptr);
    EXPECT_EQ(tile(market, 0, true)->getType(), 8);
    EXPECT_EQ(tile(market, 0, false)->getType(), 12);

    // Drops whatever opening the market recorded, so the check below covers the tab's tap alone.
    recorder.sounds.clear();
    tapNode(market->getTab(2));
    EXPECT_TRUE(recorder.sounds.empty());
    EXPECT_EQ(market->getTableView()->getTag(), 2);
    EXPECT_FALSE(market->getTab(2)->isEnabled());
    EXPECT_TRUE(market->getTab(0)->isEnabled());
    EXPECT_EQ(tile(market, 0, true)->getType(), 10);
    EXPECT_EQ(tile(market, 0, false)->getType(), 14);
    // The disabled tab does not answer.
    tapNode(market->getTab(2));
    EXPECT_EQ(market->getSelectedTab(), market->getTab(2));
}

TEST_F(MarketTest, BuyingWithExactlyThePriceLeavesNoHonourAndAPlainItem) {
    GameData::shareData()->setMer(150);
    ProChangeView* market = open(0);
    ChangeUnit* sword = tile(market, 0, false);
    ASSERT_NE(sword, nullptr);
    const int kind = sword->getType();
    // Taken before the tap, so the question and the purchase are both measured from the same
    // state.
    const rewardtest::Dump before = dump();

    tapNode(sword);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(message(boxes()[0]),
              "Spend 150 honor on " + Config::localString("pro_" + std::to_string(kind)) + "?");
    // Asking looks the store place up, which adds a free one when there is none.
    EXPECT_EQ(changes(before, dump()), (rewardtest::Changes{{"proStore", {"+0|-1"}}}));
    recorder.sounds.clear();
    answer(0);

    // Measured from before the question, so the free place it added and the purchase then filled
    // shows as one new row holding the item, with no trace of the -1 between.
    const rewardtest::Changes c = changes(before, dump());
    EXPECT_EQ(tablesOf(c), (std::set<std::string>{"game_data", "proStore", "proTable"}));
    EXPECT_EQ(c.at("game_data"), (std::vector<std::string>{"-game_mer|150", "+game_mer|0"}));
    ASSERT_EQ(c.at("proTable").size(), 1u);
    // The row's id is given out by the store, so it is read from the row: in "+17|12|0|0" the
    // first bar is at index 3, and the two characters after the sign give "17".
    const std::string slot = c.at("proTable")[0].substr(1, c.at("proTable")[0].find('|') - 1);
    EXPECT_EQ(c.at("proTable")[0], "+" + slot + "|" + std::to_string(kind) + "|0|0"); // level 0, no rolls
    EXPECT_EQ(c.at("proStore"), (std::vector<std::string>{"+0|" + slot}));
    EXPECT_EQ(recorder.count("buy"), 1);
    EXPECT_EQ(toastText(), "You bought " + Config::localString("pro_" + std::to_string(kind)));
    EXPECT_EQ(market->getMerLabel()->getString(), "0");
    EXPECT_FALSE(market->isAlertOpen());
}

TEST_F(MarketTest, RefusedPurchasesChangeNothing) {
    GameData::shareData()->setMer(149);
    ProChangeView* market = open(0);
    const rewardtest::Dump before = dump();

    // One honour short: a box with its one button, which buys nothing.
    tapNode(tile(market, 0, true));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(message(boxes()[0]), "You need 150 honor");
    EXPECT_EQ(boxes()[0]->getMenu()->getChildrenCount(), 1u);
    // Another tile while the box is open: no second box.
    market->changeUnitPressed(tile(market, 0, false));
    // The handler was called directly, not through a tap, so this does not depend on the box
    // covering the tile.
    EXPECT_EQ(boxes().size(), 1u);
    answer(0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(changes(before, dump()),
              (rewardtest::Changes{{"proStore", {"+0|-1"}}})); // the place lookup only

    // Enough honour, then cancel.
    GameData::shareData()->setMer(150);
    // Taken after the honour was raised and after the first tap had added its free place, so the
    // cancelled purchase can be held to no difference at all.
    const rewardtest::Dump rich = dump();
    tapNode(tile(market, 0, true));
    answer(1);
    EXPECT_EQ(dump(), rich);
    // A new tap after cancelling opens a new box.
    tapNode(tile(market, 0, true));
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(MarketTest, ClosingPostsTheNotificationOnceTheViewHasLeft) {
    ProChangeView* market = open(0);
    // Closing takes the view off the scene, and the observer still asks it for its parent, so the
    // test holds its own reference until the end.
    market->retain();
    std::vector<bool> onStage;
    engine::Node* observer = engine::Node::create();
    engine::NotificationCenter::getInstance()->addObserver(
        observer, [&](engine::Ref*) { onStage.push_back(market->getParent() != nullptr); },
        "PopBoxViewExitNotification");
    tapNode(market->getChildByName("btn_close"));
    // One entry per notification: a single false means it was posted exactly once, when the view
    // no longer had a parent.
    EXPECT_EQ(onStage, std::vector<bool>{false});
    // The callback refers to locals of this test, so it must not stay registered after they are
    // gone.
    engine::NotificationCenter::getInstance()->removeAllObservers(observer);
    market->release();
}

} // namespace
