// The hero line-up screen: the load-button rule, placements written to heroData with their
// flight, the line-up switch, locked cards, the events that refresh places and cards, and the
// first-visit tutorial story.
#include "HeroScreensTestSupport.h"

#include "actions/Action.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/StoryDialogManager.h"
#include "render/Label.h"
#include "screens/campaign/StoryDialog.h"
#include "screens/heroes/EquipHeadUnit.h"
#include "screens/heroes/HSRightUnit.h"
#include "screens/heroes/HeroSelectLayer.h"
#include "screens/heroes/HeroUpLayer.h"
#include "screens/heroes/InterfaceHelpLayer.h"
#include "ui/ControlButton.h"
#include "ui/ExtScrollView.h"
#include "ui/MenuItem.h"

using heroestest::HeroScreenTest;

namespace {

// Checks the load-button rule as a pure function first, then drives the real screen by taps and
// compares three views of a line-up: the saved rows, the cards and the places. A tap on a card
// selects it, a load button writes the save at once, and a flight later brings the place and the
// displaced hero's card up to date, so the tests must let time pass before reading those. On a
// fresh save hero 25 attacks and heroes 4 and 11 defend. A saved line-up value is 0 for none, 1
// for attack and 2 for defence.
TEST(LineUpRule, LoadButtonsFollowTheLineUpCounts) {
    using S = HeroSelectLayer::LineUpState;
    // The rule keeps both line-ups from running empty. With two heroes in the shown line-up,
    // buttons 0 and 1 trade with someone, while button 2 would fill an empty place and leave the
    // other side with nobody, so a sole attacker or defender gets {true, true, false}. With three
    // heroes shown, button 2 is a trade as well and opens up.
    struct Case {
        S state;
        std::array<bool, 3> enabled;
    } cases[] = {
        {{false, false, 0, 0, 1, 1, 2}, {false, false, false}}, // nothing selected
        {{true, false, 0, 0, 1, 1, 2}, {false, false, false}},  // locked hero
        {{true, true, 1, 1, 1, 1, 2}, {false, false, false}},   // already in the shown line-up
        {{true, true, 0, 0, 1, 1, 2}, {true, true, true}},      // in no line-up
        {{true, true, 1, 1, 2, 1, 2}, {true, true, false}},     // last attacker: only trades
        {{true, true, 1, 1, 2, 2, 1}, {true, true, true}},      // not the last attacker
        {{true, true, 2, 2, 1, 2, 1}, {true, true, false}},     // last defender, two attackers
        {{true, true, 2, 2, 1, 3, 1}, {true, true, true}},
        {{true, true, 2, 0, 1, 1, 1}, {true, true, true}}, // the card's stale value decides
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeroSelectLayer::loadButtonStates(c.state), c.enabled)
            << c.state.select << "/" << c.state.cardSelect << " shown " << c.state.shown << " a1 "
            << c.state.attackCount << " a2 " << c.state.defenceCount;
}

class HeroLineUpTest : public HeroScreenTest {
  protected:
    // Returns a pointer, so it uses EXPECT: the ASSERT macros need a void function. The one frame
    // lets the new screen settle before a test taps it.
    HeroSelectLayer* open() {
        HeroSelectLayer* screen = HeroSelectLayer::create();
        EXPECT_NE(screen, nullptr);
        scene->addChild(screen);
        frames(1);
        return screen;
    }
    static engine::extension::ControlButton* loadButton(HeroSelectLayer* s, int i) {
        return static_cast<engine::extension::ControlButton*>(s->getLoadButtons()->getObjectAtIndex(i));
    }
    // Places and load buttons share their index: button i fills place i.
    static EquipHeadUnit* place(HeroSelectLayer* s, int i) {
        return static_cast<EquipHeadUnit*>(s->getPlaces()->getObjectAtIndex(i));
    }
    std::array<bool, 3> enabled(HeroSelectLayer* s) {
        return {loadButton(s, 0)->isEnabled(), loadButton(s, 1)->isEnabled(), loadButton(s, 2)->isEnabled()};
    }
    // The hero each place shows (-1 for an empty place).
    std::vector<int> shownPlaces(HeroSelectLayer* s) {
        std::vector<int> out;
        // The place's own tag changes as soon as a hero is sent there, but its model changes only
        // on landing. Reading the model gives the hero actually drawn, and the tag serves only to
        // tell an empty place.
        for (int i = 0; i < 3; ++i)
            out.push_back(place(s, i)->getHeroTag() == -1 ? -1 : place(s, i)->getModel().heroTag);
        return out;
    }
    // Scrolls the grid so that the card is in view, then taps it.
    void tapCard(HeroSelectLayer* s, int hero) {
        HSRightUnit* card = s->rightUnitWithHeroTag(hero);
        ASSERT_NE(card, nullptr);
        engine::extension::ScrollView* grid = s->getScrollView();
        const float viewTop = grid->getViewSize().height;
        // Puts the card's top edge 5 units below the top of the view. With a view 600 high and a
        // card 200 high at y 1000, the offset is -605, so the card spans 395 to 595 and the tap
        // hits it.
        grid->setContentOffset(
            engine::Vec2(0, viewTop - card->getPositionY() - card->getContentSize().height - 5));
        tapNode(card);
    }
    void showLineUp(HeroSelectLayer* s, int type) { tapNode(s->getTypeBtn(type)); }
    // Reads the save, not the card, so a test can tell a written placement from one that is merely
    // displayed.
    int select(int hero) {
        return std::stoi(one("select isselect from heroData where tag=" + std::to_string(hero)));
    }
};

TEST_F(HeroLineUpTest, PlacementsWriteTheLineUpOfThePlacedAndTheDisplacedHero) {
    // Here shown is the index of the type button, 0 or 1, while the saved values and the rule's
    // state count line-ups from 1. In the first case button 1 shows the defence, hero 25 takes
    // place 0 from hero 4, and the save ends with 25 at 2 and 4 at 1. A displaced hero thus
    // inherits the old line-up of the one who replaces it: hero 11, replaced by a free hero, drops
    // to 0.
    struct Case {
        const char* name;
        int unlockFirst; // a hero to own besides the first three (-1 none)
        int shown;       // type button: 0 attack, 1 defence
        int hero;        // the card selected
        std::array<bool, 3> enabled;
        int placeIndex; // -1: no placement
        int displaced;  // the hero shown at that place before (-1 none)
        int heroAfter, displacedAfter;
    } cases[] = {
        {"fresh save: the attacker swaps with a defender", -1, 1, 25, {true, true, false}, 0, 4, 2, 1},
        {"a free hero onto an empty place", 0, 0, 0, {true, true, true}, 2, -1, 1, -1},
        {"a free hero onto an occupied place", 0, 1, 0, {true, true, true}, 1, 11, 2, 0},
        {"a hero already in the shown line-up", -1, 0, 25, {false, false, false}, -1, -1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placements persist, so each case needs a new save. The live data object goes first, then
        // its file, and only then does the init build a fresh one; removing the file alone would
        // leave the old rows in use.
        GameData::destroyInstance();
        std::filesystem::remove(savePath());
        GameData::gameDataInit();
        // Done before the screen opens, since a locked card cannot be selected.
        if (c.unlockFirst != -1) GameData::shareData()->updateHeroData(c.unlockFirst, "unlock", "1");
        HeroSelectLayer* s = open();
        EXPECT_EQ(enabled(s), (std::array<bool, 3>{false, false, false}));
        // The screen opens on the attack line-up, so only the defence needs a tap.
        if (c.shown != 0) showLineUp(s, c.shown);
        tapCard(s, c.hero);
        ASSERT_EQ(s->getSelectedCard(), s->rightUnitWithHeroTag(c.hero));
        EXPECT_EQ(enabled(s), c.enabled);
        if (c.placeIndex != -1) {
            EXPECT_EQ(place(s, c.placeIndex)->getHeroTag(), c.displaced);
            tapNode(loadButton(s, c.placeIndex));
            EXPECT_EQ(select(c.hero), c.heroAfter);
            if (c.displaced != -1) {
                EXPECT_EQ(select(c.displaced), c.displacedAfter);
            }
            // The selected card shows its new line-up at once; the place and the displaced
            // hero's card only when the flight has landed.
            EXPECT_EQ(s->getSelectedCard()->getSelect(), c.heroAfter);
            // The selected hero now belongs to the shown line-up, which is the case where the rule
            // turns all three buttons off.
            EXPECT_EQ(enabled(s), (std::array<bool, 3>{false, false, false}));
            EXPECT_EQ(place(s, c.placeIndex)->getHeroTag(), c.hero);
            if (c.displaced != -1) {
                // During the flight the place already carries the new tag but still draws the old
                // hero.
                EXPECT_EQ(place(s, c.placeIndex)->getModel().heroTag, c.displaced);
                EXPECT_NE(s->rightUnitWithHeroTag(c.displaced)->getSelect(), c.displacedAfter);
            }
            // The flight is sampled twice: at 1 second the updates are still waiting, two if a
            // hero was displaced and one otherwise, and at 2.2 seconds none may be left.
            seconds(1.0f);
            EXPECT_EQ(s->getPending()->count(), c.displaced != -1 ? 2 : 1);
            seconds(1.2f);
            EXPECT_EQ(s->getPending()->count(), 0);
            EXPECT_EQ(place(s, c.placeIndex)->getModel().heroTag, c.hero);
            if (c.displaced != -1) {
                EXPECT_EQ(s->rightUnitWithHeroTag(c.displaced)->getSelect(), c.displacedAfter);
            }
        }
        // Takes the screen off the scene so that the next case opens on its own.
        s->removeFromParent();
    }
}

// The save holds which line-up a hero is in but not at which place, so a gap does not survive a
// switch. Hero 0 lands on place 2, giving {25, -1, 0}; after going to defence and back the places
// fill from the left by tag, giving {0, 25, -1}.
TEST_F(HeroLineUpTest, ALineUpSwitchRebuildsThePlacesInTableOrder) {
    GameData::shareData()->updateHeroData(0, "unlock", "1");
    HeroSelectLayer* s = open();
    EXPECT_EQ(shownPlaces(s), (std::vector<int>{25, -1, -1}));
    tapCard(s, 0);
    tapNode(loadButton(s, 2));
    seconds(2.2f);
    EXPECT_EQ(shownPlaces(s), (std::vector<int>{25, -1, 0}));
    // Drops the sounds of the earlier taps, so the count at the end covers the two switches alone.
    recorder.sounds.clear();
    showLineUp(s, 1);
    EXPECT_EQ(toastText(), "Choose a defending hero");
    EXPECT_EQ(shownPlaces(s), (std::vector<int>{4, 11, -1}));
    showLineUp(s, 0);
    EXPECT_EQ(toastText(), "Choose an attacking hero");
    EXPECT_EQ(shownPlaces(s), (std::vector<int>{0, 25, -1}));
    EXPECT_EQ(recorder.count("button"), 2);
}

TEST_F(HeroLineUpTest, LockedCardsAreNeverSelectedAndCardsComeOwnedFirst) {
    HeroSelectLayer* s = open();
    std::vector<int> order;
    for (engine::Ref* obj : *s->getCards())
        order.push_back(static_cast<HSRightUnit*>(obj)->getHeroTag());
    ASSERT_EQ(order.size(), 26u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), (std::vector<int>{25, 4, 11, 0, 1}));
    // An unlocked card is selected first so that the locked tap has a selection to clear;
    // otherwise the null check would hold without proving anything.
    tapCard(s, 25);
    ASSERT_NE(s->getSelectedCard(), nullptr);
    HSRightUnit* locked = s->rightUnitWithHeroTag(1);
    EXPECT_FALSE(locked->isUnlocked());
    engine::Node* lock = locked->getContentNode()->getChildByName("spt_lock");
    ASSERT_NE(lock, nullptr);
    tapCard(s, 1);
    EXPECT_EQ(s->getSelectedCard(), nullptr);
    EXPECT_FALSE(s->rightUnitWithHeroTag(25)->getActiveNode()->isVisible());
    // The running action shows that the lock itself reacts to the refused tap.
    EXPECT_GT(lock->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(enabled(s), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(select(1), 0);
}

TEST_F(HeroLineUpTest, PopupLevelUpRefreshesThePlaceAndTheCard) {
    GameData::shareData()->setMer(5000);
    HeroSelectLayer* s = open();
    // Kept as a number, because the place's model is refreshed in place by the level-up.
    const float before = place(s, 0)->getModel().attack();
    tapNode(place(s, 0)); // hero 25's place opens its popup
    HeroUpLayer* popup = heroestest::findNode<HeroUpLayer>(s, [](HeroUpLayer*) { return true; });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getHeroTag(), 25);
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    // Called directly, and no frames run before the checks, so the save, the place and the card
    // must all be updated within this call.
    popup->lvUp();
    EXPECT_EQ(one("select lv from heroData where tag=25"), "1");
    EXPECT_GT(place(s, 0)->getModel().attack(), before);
    EXPECT_EQ(s->rightUnitWithHeroTag(25)->getModel().lv, 1);
    EXPECT_EQ(heroestest::countNodes<HeroUpLayer>(s), 1);
    // An empty place opens nothing.
    tapNode(place(s, 1));
    // The first popup is still open, so a count of 1 means that no second one was added.
    EXPECT_EQ(heroestest::countNodes<HeroUpLayer>(s), 1);
}

TEST_F(HeroLineUpTest, CardNamesShowInSimplifiedChineseOnly) {
    // The card is built here without its screen, so the test loads its asset group itself.
    QXAssetsManager::loadAssets(8);
    // Builds a new card on each call, so the card and the text it is searched by both follow the
    // language set at that moment. A label that is not found counts as not shown.
    auto nameShown = []() {
        HSRightUnit* card = HSRightUnit::create(25);
        engine::Label* name =
            heroestest::findNode<engine::Label>(card->getContentNode(), [](engine::Label* l) {
                return l->getString() == Config::localString("hero_name_25");
            });
        return name && name->isVisible();
    };
    EXPECT_FALSE(nameShown());
    QXAssetsManager::setLanguageType(kLanguageZh);
    EXPECT_TRUE(nameShown());
}

TEST_F(HeroLineUpTest, LeavingUnloadsTheLineUpSheetsButKeepsTheHeads) {
    auto has = [](const char* frame) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr;
    };
    HeroSelectLayer* s = open();
    EXPECT_TRUE(has("hs_rightUnitBg.png") && has("front_4.png") && has("headBg.png"));
    s->removeFromParent();
    // Removal only drops the scene's reference; the autorelease pool may still hold one. Draining
    // it destroys the screen, and the sheets are unloaded only then.
    pool.drain(); // the screen goes
    EXPECT_FALSE(has("hs_rightUnitBg.png"));
    EXPECT_FALSE(has("front_4.png"));
    // The head frames are used by other screens too, so leaving this one must not unload them.
    EXPECT_TRUE(has("headBg.png"));
}

TEST_F(HeroLineUpTest, HelpShowsThreePicturesAndTheTutorialStoryPlaysOnce) {
    HeroSelectLayer* s = open();
    s->help();
    InterfaceHelpLayer* help =
        heroestest::findNode<InterfaceHelpLayer>(s, [](InterfaceHelpLayer*) { return true; });
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getChildrenCount(), 4u); // the veil and three pictures
    s->removeFromParent();

    // Marks the story as playable before the screen opens, and the next line confirms it, so a
    // missing dialog below can be blamed on the screen and not on the setup.
    StoryDialogManager::getInstance()->setStoryCanPlay(StoryDialogManager::getIdOfTutorial(1), true);
    ASSERT_TRUE(StoryDialogManager::getInstance()->needToPlayOfTutorial(1));
    open();
    frames(2);
    // Counted over the whole scene, so a dialog attached outside the screen is found and a second
    // copy would fail.
    EXPECT_EQ(heroestest::countNodes<StoryDialog>(scene), 1);
}

} // namespace
