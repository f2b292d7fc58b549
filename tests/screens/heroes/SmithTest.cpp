// The smith: the load rule and the compose candidates, an enhance with exactly its cost (input
// stopped during the strokes), the level-19 preview and the cap, a sale per grade, composes of
// five grade-0 and three grade-4 items through their show, a mode switch giving the slots back,
// and the refusals that change nothing (short honour, a cancelled box, a row gone from the store,
// a compose without any kind to give).
#include "RewardScreensTestSupport.h"

#include "foundation/CommonUtiles.h"
#include "foundation/GameData.h"
#include "foundation/ProModel.h"
#include "foundation/ui/StuckView.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "screens/heroes/InterfaceHelpLayer.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/SmithLayer.h"
#include "screens/heroes/Storehouse.h"
#include "ui/ExtScrollView.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

using rewardtest::findNode;
using rewardtest::RewardScreenTest;

namespace {

// Fixture for the smith tests. Items are put into the store before open(), because the grid is
// filled from the store, and they are then addressed by their grid index, which is not the same
// thing as an item's slot id or its store place.
class SmithTest : public RewardScreenTest {
  protected:
    SmithLayer* open() {
        SmithLayer* smith = SmithLayer::create();
        EXPECT_NE(smith, nullptr);
        scene->addChild(smith);
        frames(1);
        return smith;
    }
    // The index is the tag of the grid button. A missing button ends this helper with a failure
    // and not the calling test.
    void tapGrid(SmithLayer* smith, int index) {
        ProButton* button = smith->getStorehouse()->getBtnByTag(index);
        ASSERT_NE(button, nullptr) << index;
        tapNode(button);
    }
    std::string slotRow(int slot) {
        return one("select tag || '|' || ptype || '|' || plv from proTable where tag=" +
                   std::to_string(slot));
    }
    // Counts the entries inside the scroll view with this tag. It gives -1 when there is no such
    // child or it is not a scroll view, so a missing panel cannot be mistaken for an empty one.
    static int infoNodes(engine::Node* owner, int tag) {
        auto* view = dynamic_cast<engine::extension::ScrollView*>(owner->getChildByTag(tag));
        return view ? static_cast<int>(view->getContainer()->getChildrenCount()) : -1;
    }
};

// The rules are static methods, so they are checked directly and no smith screen is opened.
TEST_F(SmithTest, LoadRuleAndComposeCandidates) {
    // Each row gives the grid button's state, whether a compose slot is free, how many items are
    // loaded and of which grade, and the grade of the item offered; -1 stands for no grade. With
    // four grade-0 items loaded a fifth still fits, as 4 is below 5. With three of grade 4 loaded
    // another is refused although a slot is free, as 3 is already the full count.
    const struct {
        bool shownEmpty, hasRow, emptySlot;
        int count, loadedGrade, rowGrade;
        bool load;
    } cases[] = {
        {false, true, true, 0, -1, 2, true},    {true, true, true, 0, -1, 2, false}, // already in a slot
        {false, false, true, 0, -1, -1, false},                                      // empty grid button
        {false, true, false, 4, 0, 0, false},                                        // no free slot
        {false, true, true, 4, 0, 0, true},     {false, true, true, 4, 0, 1, false}, // another grade
        {false, true, true, 2, 4, 4, true},     {false, true, true, 3, 4, 4, false}, // grade 4 takes three
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            SmithLayer::canLoad(c.shownEmpty, c.hasRow, c.emptySlot, c.count, c.loadedGrade, c.rowGrade),
            c.load)
            << c.shownEmpty << c.hasRow << c.emptySlot << " " << c.count << " " << c.loadedGrade << " "
            << c.rowGrade;
    // With nothing loaded the grade is -1 and the count is 5, the same as for grades 0 to 3.
    for (int grade : {-1, 0, 1, 2, 3})
        EXPECT_EQ(SmithLayer::needCountOfGrade(grade), 5) << grade;
    EXPECT_EQ(SmithLayer::needCountOfGrade(4), 3);

    GameData* data = GameData::shareData();
    // Reads the expected kinds from the game data instead of listing them here. The comparisons
    // below are between vectors, so the order has to match too.
    auto kindsOf = [data](int grade) {
        std::vector<int> kinds;
        for (engine::Ref* obj : *data->getGradePros(grade))
            kinds.push_back(static_cast<engine::Dictionary*>(obj)->valueForKey("tag")->intValue());
        return kinds;
    };
    // Grades below 4 give the kinds of the next grade up, whichever kinds were used.
    EXPECT_EQ(SmithLayer::composeCandidates(0, {0, 1, 2, 3, 4}), kindsOf(1));
    EXPECT_EQ(SmithLayer::composeCandidates(3, {26}), kindsOf(4)); // may give 24 or 25
    // There is no grade above 4, so the result comes from grade 4 itself without the consumed
    // kinds. The erase needs a found position, so the three tags must be in the grade-4 list.
    std::vector<int> others = kindsOf(4);
    for (int consumed : {40, 41, 24})
        others.erase(std::find(others.begin(), others.end(), consumed));
    EXPECT_EQ(SmithLayer::composeCandidates(4, {40, 41, 24}), others);
}

TEST_F(SmithTest, EnhanceWithExactlyTheCostStopsInputForTheStrokes) {
    const int slot = storeItem(0); // grade 0, level 0: (0 x 90 + 100) x 0.25 = 25
    // Exactly the cost, so the test also shows that a balance equal to the price is enough and
    // ends at 0.
    GameData::shareData()->setMer(25);
    SmithLayer* smith = open();
    EXPECT_EQ(smith->getMode(), kSmithShowEnhance);
    EXPECT_FALSE(smith->getEnhanceBtn()->isEnabled());
    tapGrid(smith, 0);
    EXPECT_EQ(smith->getEnhanceSlot()->ptype, 0);
    EXPECT_EQ(smith->getEnhancePreview()->ptype, 0);
    EXPECT_EQ(smith->getCostLabel()->getString(), "Cost: 25");
    ASSERT_TRUE(smith->getEnhanceBtn()->isEnabled());

    // Taken after the item was chosen, so the comparison contains only what the confirmed enhance
    // writes.
    const rewardtest::Dump before = dump();
    tapNode(smith->getEnhanceBtn());
    EXPECT_EQ(message(boxes().at(0)), "Spend 25 honor to enhance?");
    answer(0);
    // Honour and level are saved as soon as the box is confirmed. The strokes that follow are only
    // a show, so leaving early cannot lose the purchase.
    const rewardtest::Changes c = changes(before, dump());
    EXPECT_EQ(tablesOf(c), (std::set<std::string>{"game_data", "proTable"}));
    EXPECT_EQ(c.at("game_data"), (std::vector<std::string>{"-game_mer|25", "+game_mer|0"}));
    const std::string s = std::to_string(slot);
    // In the item's row only the third column, the level, moves from 0 to 1; the kind and the last
    // column stay.
    EXPECT_EQ(c.at("proTable"), (std::vector<std::string>{"-" + s + "|0|0|0", "+" + s + "|0|1|0"}));
    // The grid keeps its own data for each button, which has to follow the saved level.
    EXPECT_EQ(smith->getStorehouse()->getBtnDataByTag(0)->valueForKey("plv")->getCString(), std::string("1"));

    // Three strokes of 0.6 s with every input stopped, then the finish step.
    EXPECT_FALSE(director->getEventDispatcher()->isEnabled());
    // The strokes take 3 x 0.6 = 1.8 s. After 1.7 s all three have sounded but input is still
    // stopped, and the next 0.2 s cross the end.
    seconds(1.7f);
    EXPECT_FALSE(director->getEventDispatcher()->isEnabled());
    EXPECT_EQ(recorder.count("iron"), 3);
    EXPECT_EQ(recorder.count("proUpGrade"), 0);
    seconds(0.2f);
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    EXPECT_EQ(recorder.count("proUpGrade"), 1);
    EXPECT_NE(findNode<engine::ParticleSystemQuad>(smith->getEnhanceNode(), [](auto*) { return true; }),
              nullptr);
    EXPECT_EQ(smith->getCostLabel()->getString(), "Cost: 47"); // (90 + 100) x 0.25, truncated
}

// The event dispatcher is shared by the whole game, so a smith that left without switching it back
// on would leave every other screen deaf.
TEST_F(SmithTest, LeavingDuringTheStrokesGivesInputBack) {
    storeItem(0);
    GameData::shareData()->setMer(25);
    SmithLayer* smith = open();
    tapGrid(smith, 0);
    tapNode(smith->getEnhanceBtn());
    answer(0);
    ASSERT_FALSE(director->getEventDispatcher()->isEnabled());
    smith->removeFromParent();
    // Checked without running a frame: removing the screen has to restore input by itself.
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    seconds(2); // the strokes went with the screen
    EXPECT_EQ(recorder.count("proUpGrade"), 0);
}

TEST_F(SmithTest, HelpPointsAtTheModesControls) {
    SmithLayer* smith = open();
    const struct {
        int mode;
        std::size_t pictures;
        bool helpShown;
    } modes[] = {{kSmithShowEnhance, 4, true}, {kSmithShowCompose, 3, true}, {kSmithShowSell, 0, false}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        // The smith opens in the enhance mode, so the first round needs no tap.
        if (smith->getMode() != m.mode) tapNode(smith->getTab(m.mode));
        EXPECT_EQ(smith->getHelpBtn()->isVisible(), m.helpShown);
        // Called directly and not through the button, because the sell mode hides the button and
        // must still be shown to give no pictures.
        smith->help();
        InterfaceHelpLayer* overlay =
            findNode<InterfaceHelpLayer>(smith, [](InterfaceHelpLayer*) { return true; });
        // Only the overlay's sprites count as pictures. Without an overlay the loop runs over an
        // empty list and the count stays 0.
        std::size_t pictures = 0;
        for (engine::Node* n : overlay ? overlay->getChildren() : std::vector<engine::Node*>{})
            pictures += dynamic_cast<engine::Sprite*>(n) != nullptr;
        EXPECT_EQ(pictures, m.pictures);
        // The overlay has to go before the next round taps another tab beneath it.
        if (overlay) overlay->removeFromParent();
    }
}

TEST_F(SmithTest, RefusedEnhancesAndSalesChangeNothing) {
    storeItem(0);
    const int sword = storeItem(4);
    // One below the 25 that enhancing a grade-0 item at level 0 costs.
    GameData::shareData()->setMer(24);
    SmithLayer* smith = open();
    tapGrid(smith, 0);
    const rewardtest::Dump before = dump();

    // One honour short: the box says so and neither button enhances.
    for (int button : {0, 1}) {
        tapNode(smith->getEnhanceBtn());
        EXPECT_EQ(message(boxes().at(0)), "Not enough honor");
        answer(button);
    }
    // Enough, then cancelled.
    GameData::shareData()->setMer(25);
    // A second baseline with the honour raised to 25, used for the cancelled boxes from here on.
    const rewardtest::Dump rich = dump();
    tapNode(smith->getEnhanceBtn());
    answer(1);
    EXPECT_EQ(dump(), rich);
    // The store place emptied behind the grid's back: the confirmed enhance spends nothing.
    const int place =
        std::atoi(smith->getStorehouse()->getBtnDataByTag(0)->valueForKey("storetag")->getCString());
    const int slot = GameData::shareData()->getProSlotInStoreByTag(place);
    // The box is opened while the item is still there and the place is emptied before the answer.
    // The smith therefore has to look at the store again on confirming and cannot rely on what it
    // saw at the press.
    tapNode(smith->getEnhanceBtn());
    GameData::shareData()->refProSlotToStore(-1, place);
    // Taken after the test's own change to the store, so any difference later would come from the
    // confirmed enhance.
    const rewardtest::Dump emptied = dump();
    answer(0);
    EXPECT_EQ(dump(), emptied);
    // Input still works, so the strokes were not started either.
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    // Puts the item back, which makes the save equal to the second baseline again for the sale
    // checks.
    GameData::shareData()->refProSlotToStore(slot, place);

    // The same for a sale of the second item.
    tapNode(smith->getTab(kSmithShowSell));
    tapGrid(smith, 1);
    ASSERT_EQ(smith->getSellSlot()->getSlotId(), sword);
    tapNode(smith->getSellBtn());
    answer(1);
    EXPECT_EQ(dump(), rich);
    const int swordPlace =
        std::atoi(smith->getStorehouse()->getBtnDataByTag(1)->valueForKey("storetag")->getCString());
    tapNode(smith->getSellBtn());
    GameData::shareData()->refProSlotToStore(-1, swordPlace);
    const rewardtest::Dump gone = dump();
    answer(0);
    EXPECT_EQ(dump(), gone);
    // The second baseline was taken after both attempts with too little honour. It differs from
    // the first only by the test's own step from 24 to 25, so those attempts wrote nothing.
    EXPECT_EQ(changes(before, rich), (rewardtest::Changes{{"game_data", {"-game_mer|24", "+game_mer|25"}}}));
}

// The item at level 19 is stored first and the one at level 20 second, so they sit at grid indexes
// 0 and 1.
TEST_F(SmithTest, PreviewAtLevel19AndTheCapAt20) {
    GameData* data = GameData::shareData();
    for (int plv : {19, 20}) {
        const int slot = looseItem(0, plv);
        data->refProSlotToStore(slot, data->getEmptyStoreTagByType(0));
    }
    SmithLayer* smith = open();
    tapGrid(smith, 0);
    EXPECT_TRUE(smith->getEnhanceBtn()->isEnabled());
    EXPECT_EQ(smith->getEnhanceBtn()->getTitleText(), "Enhance");
    EXPECT_EQ(infoNodes(smith->getEnhanceNode(), SmithLayer::kEnhanceInfoTag), 2); // now and at level 20
    tapGrid(smith, 1);
    EXPECT_FALSE(smith->getEnhanceBtn()->isEnabled());
    EXPECT_EQ(smith->getEnhanceBtn()->getTitleText(), "Max level");
    // At the cap there is no next level to preview, so one entry remains instead of two.
    EXPECT_EQ(infoNodes(smith->getEnhanceNode(), SmithLayer::kEnhanceInfoTag), 1);
    // An empty grid button empties the slot.
    tapGrid(smith, 2);
    // An empty slot is marked by kind -1, and with nothing to enhance the cost is hidden as well.
    EXPECT_EQ(smith->getEnhanceSlot()->ptype, -1);
    EXPECT_FALSE(smith->getCostLabel()->isVisible());
}

TEST_F(SmithTest, ASalePaysATenthOfThePriceAndEmptiesOnlyThePlace) {
    // One kind for each grade from 0 to 4, with the honour it brings. They are stored in this
    // order, so row i is found at grid index i.
    const struct { int kind, gain; } sales[] = {{0, 15}, {8, 72}, {16, 360}, {26, 1250}, {40, 3750}};
    std::vector<int> slots;
    for (const auto& s : sales)
        slots.push_back(storeItem(s.kind));
    SmithLayer* smith = open();
    tapNode(smith->getTab(kSmithShowSell));
    EXPECT_FALSE(smith->getSellBtn()->isEnabled());
    // Carried forward from sale to sale, so each round checks its own gain on top of the earlier
    // ones.
    int balance = GameData::shareData()->getMer();
    for (std::size_t i = 0; i < std::size(sales); ++i) {
        SCOPED_TRACE(sales[i].kind);
        tapGrid(smith, static_cast<int>(i));
        EXPECT_EQ(smith->getGainLabel()->getString(), "Gain: " + std::to_string(sales[i].gain));
        // Read before the sale, while the button still has its data; the row check below needs the
        // place number.
        const std::string place = smith->getStorehouse()
                                      ->getBtnDataByTag(static_cast<int>(i))
                                      ->valueForKey("storetag")
                                      ->getCString();
        const rewardtest::Dump before = dump();
        tapNode(smith->getSellBtn());
        answer(0);
        const rewardtest::Changes c = changes(before, dump());
        // The item table is not among the changed ones: a sale pays honour and clears the store
        // place, and the item's own row is left behind.
        EXPECT_EQ(tablesOf(c), (std::set<std::string>{"game_data", "proStore"}));
        EXPECT_EQ(c.at("game_data"),
                  (std::vector<std::string>{"-game_mer|" + std::to_string(balance),
                                            "+game_mer|" + std::to_string(balance + sales[i].gain)}));
        // The place keeps its row, and only the slot id in it turns to -1, the mark of an empty
        // place.
        EXPECT_EQ(c.at("proStore"), (std::vector<std::string>{"-" + place + "|" + std::to_string(slots[i]),
                                                              "+" + place + "|-1"}));
        balance += sales[i].gain;
        EXPECT_EQ(smith->getSellSlot()->ptype, -1);
        EXPECT_EQ(smith->getStorehouse()->getBtnByTag(static_cast<int>(i))->ptype, -1);
        // The sound count is never reset, so it grows by one with each sale.
        EXPECT_EQ(recorder.count("sell"), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(one("select count(*) from proTable"), "5"); // the item rows stay
}

TEST_F(SmithTest, FiveGradeZeroItemsBecomeOneGradeOneItemWithRollsAfterTheShow) {
    std::vector<int> slots;
    // Five different kinds of grade 0, stored in order, so that kind, grid index and compose slot
    // are the same number in the loop below.
    for (int kind : {0, 1, 2, 3, 4})
        slots.push_back(storeItem(kind));
    SmithLayer* smith = open();
    tapNode(smith->getTab(kSmithShowCompose));
    EXPECT_FALSE(smith->getLoadBtn()->isEnabled());
    for (int i = 0; i < 5; ++i) {
        tapGrid(smith, i);
        ASSERT_TRUE(smith->getLoadBtn()->isEnabled()) << i;
        // Checked before each load, the last time with four items in the slots, so nothing short
        // of all five enables composing.
        EXPECT_FALSE(smith->getComposeBtn()->isEnabled());
        tapNode(smith->getLoadBtn());
        // Loading only makes the grid show the place as empty. The store is not written until the
        // compose itself.
        EXPECT_TRUE(smith->getStorehouse()->isInEmptyShow(i));
        EXPECT_EQ(smith->getComposeSlot(i)->ptype, i);
    }
    EXPECT_TRUE(smith->getComposeBtn()->isEnabled());
    tapGrid(smith, 0); // shown empty while its item sits in a slot
    EXPECT_FALSE(smith->getLoadBtn()->isEnabled());

    const rewardtest::Dump before = dump();
    // Composing asks for no confirmation: the result is chosen and saved within this tap, before
    // the show has run.
    tapNode(smith->getComposeBtn());
    const rewardtest::Changes c = changes(before, dump());
    EXPECT_EQ(tablesOf(c), (std::set<std::string>{"proStore", "proTable"}));
    // A single entry means one new row and no removed or altered one, so the rows of the five used
    // items stay in the table.
    ASSERT_EQ(c.at("proTable").size(), 1u);
    const std::string row = c.at("proTable")[0];
    std::vector<std::string> cols;
    // The first character is the plus sign of the comparison and is dropped, which leaves four
    // columns beginning with the slot id and the kind.
    CommonUtiles::splitString(row.substr(1), "|", cols);
    ASSERT_EQ(cols.size(), 4u);
    const int kind = std::atoi(cols[1].c_str());
    EXPECT_EQ(GameData::shareData()->getProGradeByTag(kind), 1);
    EXPECT_EQ(cols[2] + cols[3], "01"); // level 0, with rolls
    // The five places emptied, the first of them holds the result.
    std::vector<std::string> store{"-0|" + std::to_string(slots[0]),
                                   "-1|" + std::to_string(slots[1]),
                                   "-2|" + std::to_string(slots[2]),
                                   "-3|" + std::to_string(slots[3]),
                                   "-4|" + std::to_string(slots[4]),
                                   "+0|" + cols[0],
                                   "+1|-1",
                                   "+2|-1",
                                   "+3|-1",
                                   "+4|-1"};
    // The removed rows come first and the added ones after them. Place 0 goes from the first
    // item's slot id to the new one, cols[0], and places 1 to 4 end at -1.
    EXPECT_EQ(c.at("proStore"), store);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(smith->getComposeSlot(i)->ptype, -1);
    EXPECT_FALSE(smith->getComposeBtn()->isEnabled());

    // The show: the busy guard holds, the result's index stays empty until the end.
    EXPECT_NE(StuckView::getInstance()->getParent(), nullptr);
    EXPECT_EQ(smith->getStorehouse()->getBtnByTag(0)->ptype, -1);
    // The toast names the result while the guard is still up. The guard leaves within the next 1.6
    // s, about 7 s after the tap, and only then does the grid show the item.
    seconds(5.5f);
    EXPECT_EQ(toastText(), "You got " + Config::localString("pro_" + std::to_string(kind)) + "!");
    EXPECT_NE(StuckView::getInstance()->getParent(), nullptr);
    seconds(1.6f);
    EXPECT_EQ(StuckView::getInstance()->getParent(), nullptr);
    EXPECT_EQ(smith->getStorehouse()->getBtnByTag(0)->ptype, kind);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(smith->getStorehouse()->getBtnByTag(i)->ptype, -1);
    EXPECT_EQ(recorder.count("combine-item"), 1);
}

TEST_F(SmithTest, ThreeGradeFourItemsGiveAnotherGradeFourKind) {
    // One item more than a grade-4 compose takes, so the last one can be offered when the count is
    // already full.
    for (int kind : {40, 41, 42, 43})
        storeItem(kind);
    SmithLayer* smith = open();
    tapNode(smith->getTab(kSmithShowCompose));
    for (int i = 0; i < 3; ++i) {
        tapGrid(smith, i);
        tapNode(smith->getLoadBtn());
    }
    EXPECT_TRUE(smith->getComposeBtn()->isEnabled());
    tapGrid(smith, 3);
    EXPECT_FALSE(smith->getLoadBtn()->isEnabled()); // a fourth grade-4 item does not fit
    tapNode(smith->getComposeBtn());
    // The result goes to place 0, the place of the first item used. If that place is empty the
    // kind becomes -1 without a query for a row that cannot exist.
    const int kind = GameData::shareData()->getProSlotInStoreByTag(0) == -1
                         ? -1
                         : std::atoi(one("select ptype from proTable where tag=" +
                                         std::to_string(GameData::shareData()->getProSlotInStoreByTag(0)))
                                         .c_str());
    EXPECT_EQ(GameData::shareData()->getProGradeByTag(kind), 4);
    // Only the three consumed kinds are ruled out. Kind 43 may still come up, although one lies
    // unused in the store.
    EXPECT_TRUE(kind != 40 && kind != 41 && kind != 42) << kind;
    // The expected "0" needs a stored text without "base" in it; an exten that was null would give
    // null here and not 0.
    EXPECT_EQ(one("select exten like '%base%' from proTable where ptype=" + std::to_string(kind)), "0");
    seconds(7);
    EXPECT_EQ(StuckView::getInstance()->getParent(), nullptr);
}

TEST_F(SmithTest, AModeSwitchGivesEveryComposeSlotBackToTheGrid) {
    for (int kind : {0, 1})
        storeItem(kind);
    SmithLayer* smith = open();
    tapNode(smith->getTab(kSmithShowCompose));
    for (int i = 0; i < 2; ++i) {
        tapGrid(smith, i);
        tapNode(smith->getLoadBtn());
    }
    // An emptied slot selected: nothing to unload.
    tapNode(smith->getComposeSlot(4));
    EXPECT_FALSE(smith->getUnloadBtn()->isEnabled());
    // Slot 1 is emptied by hand, and its item returns to the same grid index it came from. Slot 0
    // stays loaded, so the mode switch below still has something to give back.
    tapNode(smith->getComposeSlot(1));
    ASSERT_TRUE(smith->getUnloadBtn()->isEnabled());
    tapNode(smith->getUnloadBtn());
    EXPECT_FALSE(smith->getStorehouse()->isInEmptyShow(1));
    EXPECT_EQ(smith->getStorehouse()->getBtnByTag(1)->ptype, 1);

    tapNode(smith->getTab(kSmithShowEnhance));
    // Goes over every slot, the loaded one and those that were empty already.
    for (int i = 0; i < SmithLayer::kComposeSlots; ++i)
        EXPECT_EQ(smith->getComposeSlot(i)->ptype, -1);
    EXPECT_FALSE(smith->getStorehouse()->isInEmptyShow(0));
    EXPECT_EQ(smith->getStorehouse()->getBtnByTag(0)->ptype, 0);
    EXPECT_FALSE(smith->getLoadBtn()->isVisible());
    // Slots pressed outside the compose mode do nothing.
    ProButton* selected = smith->getSelectedComposeSlot();
    // Pressed through the handler directly, since the slots belong to a mode that is no longer
    // showing. The selected slot is compared as a pointer and has to be the very same one as
    // before.
    smith->proBtnPressed(smith->getComposeSlot(3));
    EXPECT_EQ(smith->getSelectedComposeSlot(), selected);
}

TEST_F(SmithTest, AComposeWithoutAnyKindToGiveKeepsItsSlotsLoaded) {
    // Builds an item list of five kinds that are all of grade 0. With no kind of grade 1 in it, a
    // compose of grade 0 has no candidates.
    std::string kinds;
    for (int tag = 0; tag < 5; ++tag)
        kinds += "<dict><key>tag</key><integer>" + std::to_string(tag) +
                 "</integer><key>name</key><string>pro_" + std::to_string(tag) +
                 "</string><key>type</key><integer>" + std::to_string(tag % 4) +
                 "</integer><key>grade</key><integer>0</integer><key>maxlv</key><integer>20</integer>"
                 "<key>owner</key><integer>-1</integer></dict>";
    // Written before the items are stored and the smith is created, so that both work with this
    // list.
    fixtureFile("data/proInfo.plist",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array>" + kinds +
                    "</array></plist>");
    for (int kind = 0; kind < 5; ++kind)
        storeItem(kind);
    SmithLayer* smith = open();
    tapNode(smith->getTab(kSmithShowCompose));
    for (int i = 0; i < 5; ++i) {
        tapGrid(smith, i);
        tapNode(smith->getLoadBtn());
    }
    // The button only reflects that enough items are loaded. That there is nothing to give comes
    // out on the press.
    ASSERT_TRUE(smith->getComposeBtn()->isEnabled());
    const rewardtest::Dump before = dump();
    tapNode(smith->getComposeBtn());
    // The refusal has to come before the first write: the items remain in the store and in their
    // slots, and the busy guard of the show never goes up.
    EXPECT_EQ(dump(), before);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(smith->getComposeSlot(i)->ptype, i);
    EXPECT_EQ(StuckView::getInstance()->getParent(), nullptr);
}

} // namespace
