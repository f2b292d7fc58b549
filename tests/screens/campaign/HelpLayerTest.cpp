// Help book: star rows, cards per page, swipes against taps and their snap, tabs keeping their
// own page, the operation pictures' scale; and the tip ticker's phases.
#include <gtest/gtest.h>

#include "CampaignTestSupport.h"
#include "base/Array.h"
#include "foundation/ui/PageNumNode.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "screens/campaign/HelpLayer.h"
#include "screens/campaign/HelpTitleLayer.h"
#include "screens/campaign/HelpTitleSprite.h"
#include "ui/ControlButton.h"
#include "ui/ExtScrollView.h"

using namespace campaigntest;

// Exercises the help book by touch and the tip ticker by direct steps. The book has three tabs,
// each with its own row of 960-wide pages in a scroll view, and one set of page dots that follows
// the selected tab. A drag moves the pages and they then snap to the nearest one, so the tests
// swipe, let frames pass and compare offset and dots. The ticker needs no touches: its phases
// follow from the time passed to step.
class HelpLayerTest : public CampaignTest {
  protected:
    // A fatal gtest assertion needs a void function, so this helper reports a null book with
    // EXPECT_NE and guards addChild itself.
    HelpLayer* open() {
        HelpLayer* book = HelpLayer::create();
        EXPECT_NE(book, nullptr);
        if (book) scene->addChild(book);
        frames(1);
        return book;
    }
    static int cardsOn(engine::Node* page) { return static_cast<int>(page->getChildrenCount()); }
    // Drags along a line inside the pages, then gives the snap half a second to end; an earlier
    // reading could catch it between two pages.
    void swipe(float dx) {
        drag({480, 300}, {480 + dx, 300}, 6);
        frames(30);
    }
    // Reads the pages of the selected tab, so the same call answers for another set after a tab
    // change. Page n rests at -960 * n.
    static float offset(HelpLayer* book) { return book->getSeletPages()->getContentOffset().x; }
};

TEST_F(HelpLayerTest, StarRowsShowWholeAndCutStars) {
    HelpLayer* book = open();
    struct Case {
        float rating;
        std::vector<float> widths;
        std::vector<float> xs;
    };
    // star.png is 30 wide.
    for (const Case& c : {Case{2.5f, {30, 30, 15}, {0, 30, 60}}, Case{0, {}, {}}, Case{0.5f, {15}, {0}},
                          Case{3, {30, 30, 30}, {0, 30, 60}}}) {
        // A rating of 2.5 gives two whole stars and one of 0.5 * 30 = 15. With the anchor on the
        // left edge, star i starts at 30 * i whatever its width, so the cut star leaves no gap.
        engine::Node* row = book->getStars(c.rating);
        ASSERT_EQ(row->getChildrenCount(), c.widths.size()) << c.rating;
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            auto* star = dynamic_cast<engine::Sprite*>(row->getChildren()[i]);
            ASSERT_NE(star, nullptr);
            EXPECT_FLOAT_EQ(star->getContentSize().width, c.widths[i]) << c.rating;
            EXPECT_FLOAT_EQ(star->getPositionX(), c.xs[i]) << c.rating;
            EXPECT_EQ(star->getAnchorPoint(), engine::Vec2(0, 0.5f));
        }
    }
}

TEST_F(HelpLayerTest, PagesHoldThreeCardsAndTheLastEnemyPageTwo) {
    HelpLayer* book = open();
    EXPECT_EQ(HelpLayer::getPageCount(HelpLayer::kTowers), 3);
    EXPECT_EQ(HelpLayer::getPageCount(HelpLayer::kEnemies), 6);
    EXPECT_EQ(HelpLayer::getPageCount(HelpLayer::kOperations), 2);
    EXPECT_EQ(HelpLayer::getPageCount(7), 3);
    EXPECT_EQ(cardsOn(book->getPage(HelpLayer::kTowers, 2)), 3);
    // Building the enemies' set builds their pages in order; asking again gives the same page.
    engine::Node* sixth = book->getPagesWithType(HelpLayer::kEnemies)->getContainer()->getChildren().at(5);
    EXPECT_EQ(book->getPage(HelpLayer::kEnemies, 5), sixth);
    // Five full pages and two more cards make 5 * 3 + 2 = 17 enemies, so 16 is the last valid
    // index and 17 gives null below. Three full tower pages make 9, which is likewise the first
    // index without a card.
    EXPECT_EQ(cardsOn(sixth), 2);
    EXPECT_FLOAT_EQ(sixth->getPositionX(), 5 * 960);
    EXPECT_EQ(book->getElementBg(HelpLayer::kTowers, 9), nullptr);
    EXPECT_EQ(book->getElementBg(HelpLayer::kEnemies, 17), nullptr);
    EXPECT_EQ(book->getElementBg(HelpLayer::kOperations, 0), nullptr);
    // A card: its name, the three stat labels, a portrait and the stars of its entry.
    engine::Node* card = book->getElementBg(HelpLayer::kTowers, 0);
    std::vector<std::string> texts;
    int portraits = 0;
    for (engine::Node* child : card->getChildren()) {
        if (auto* l = dynamic_cast<engine::Label*>(child)) texts.push_back(l->getString());
        if (auto* s = dynamic_cast<engine::Sprite*>(child))
            portraits += s->getSpriteFrameName() == "tower_front_0.png";
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         Config::localString("attack"), Config::localString("attackspeed"),
                         Config::localString("attackrange"), Config::localString("help_tower_0")}));
    EXPECT_EQ(portraits, 1);
    // Operation pictures fit the page: 1920 x 486 and 960 x 972 both at half size.
    for (int p = 0; p < 2; ++p) {
        engine::Node* page = book->getPage(HelpLayer::kOperations, p);
        ASSERT_EQ(page->getChildrenCount(), 1u);
        // Half size makes them 960 x 243 and 480 x 486, so the first is held by its width and the
        // second by its height.
        EXPECT_FLOAT_EQ(page->getChildren()[0]->getScale(), 0.5f) << p;
    }
}

TEST_F(HelpLayerTest, SwipesSnapToPagesAndShortMovesAreTaps) {
    HelpLayer* book = open();
    struct Step {
        float dx;
        int page;
    };
    // The steps build on each other, starting from the page the one before left. Half a page is
    // the turning point: -479 falls back and -480 turns. From page 1, -2000 stops at page 2, the
    // last; from page 2, 600 leads to -1320, which is nearest to page 1 at -960.
    for (const Step& s :
         {Step{-30, 0}, Step{-479, 0}, Step{-480, 1}, Step{-2000, 2}, Step{25, 2}, Step{600, 1}}) {
        swipe(s.dx);
        EXPECT_FLOAT_EQ(offset(book), -960.0f * s.page) << s.dx;
        EXPECT_EQ(book->getPageDots()->getSelectPage(), s.page) << s.dx;
    }
    // A touch outside the pages is not the book's.
    drag({480, 620}, {0, 620});
    frames(30);
    // Inside the pages, this drag of -480 would have led from -960 to -1440 and on to page 2.
    EXPECT_FLOAT_EQ(offset(book), -960);
}

TEST_F(HelpLayerTest, TabsKeepTheirOwnPageAndTheDotsFollow) {
    HelpLayer* book = open();
    // The first swipe reaches -1000 and snaps to -960; the second reaches -1960 and snaps to
    // -1920.
    swipe(-1000);
    swipe(-1000);
    EXPECT_FLOAT_EQ(offset(book), -1920);
    tap(centreOf(book->getTabButton(HelpLayer::kEnemies)));
    EXPECT_EQ(book->getSelectedTab(), HelpLayer::kEnemies);
    EXPECT_FALSE(book->getTabButton(HelpLayer::kEnemies)->isEnabled());
    EXPECT_TRUE(book->getTabButton(HelpLayer::kTowers)->isEnabled());
    EXPECT_EQ(book->getPageDots()->getTotal(), 6);
    EXPECT_EQ(book->getPageDots()->getSelectPage(), 0);
    EXPECT_FALSE(book->getPagesWithType(HelpLayer::kTowers)->isVisible());
    swipe(-500);
    EXPECT_EQ(book->getPageDots()->getSelectPage(), 1);
    tap(centreOf(book->getTabButton(HelpLayer::kTowers)));
    EXPECT_EQ(book->getPageDots()->getTotal(), 3);
    EXPECT_EQ(book->getPageDots()->getSelectPage(), 2);
    EXPECT_FLOAT_EQ(offset(book), -1920);
    // Asked of the enemies' set directly, because offset() reads the towers' pages again. The
    // hidden set has kept its place.
    EXPECT_FLOAT_EQ(book->getPagesWithType(HelpLayer::kEnemies)->getContentOffset().x, -960);
    // The selected tab does not answer again.
    const auto before = effects().size();
    tap(centreOf(book->getTabButton(HelpLayer::kTowers)));
    EXPECT_EQ(effects().size(), before);
}

TEST(HelpTitleSpriteTest, TickerEntersShowsLeavesAndMovesToTheNextTip) {
    engine::Director* director = testsupport::freshHeadlessDirector("ticker", 960, 640);
    ASSERT_NE(director, nullptr);
    {
        // Drained at the end of this block, so the autoreleased objects are let go before the
        // director is dropped.
        engine::AutoreleasePool pool;
        EXPECT_EQ(HelpTitleSprite::tipText(0).size(), 13 * std::string("青青河边草0").size());
        EXPECT_EQ(HelpTitleSprite::tipText(29), "青青河边草29");
        // Starts on the last tip, so the next one has to wrap round to 0.
        HelpTitleSprite* ticker = HelpTitleSprite::create(29);
        const float dt = 0.0625f; // exact in binary: 60 units a step
        struct Check {
            int steps;
            int phase;
        };
        // 8 steps to the middle, 4 s showing, 8 steps out, then the next tip.
        int done = 0;
        // The middle is 480 / 60 = 8 steps away, hence still entering after 7. The showing time is
        // exactly 64 * 0.0625 = 4 s; a step length that binary cannot hold exactly could miss the
        // change by one step.
        for (const Check& c : {Check{7, HelpTitleSprite::kEntering}, Check{1, HelpTitleSprite::kShowing},
                               Check{64, HelpTitleSprite::kLeaving}, Check{8, HelpTitleSprite::kNextTip},
                               Check{1, HelpTitleSprite::kEntering}}) {
            for (int i = 0; i < c.steps; ++i)
                ticker->step(dt);
            done += c.steps;
            EXPECT_EQ(ticker->getPhase(), c.phase) << done;
        }
        EXPECT_EQ(ticker->getTip(), 0);
        // The last step only puts the new tip at its starting place; the movement begins with the
        // step after it.
        EXPECT_FLOAT_EQ(ticker->getX(), 0);
        EXPECT_EQ(ticker->getTipLabel()->getString(), HelpTitleSprite::tipText(0));
        EXPECT_NE(HelpTitleLayer::myCreate(), nullptr);
    }
    testsupport::dropDirector();
}
