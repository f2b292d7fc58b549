// The achievements screen: the row state and the reward parsing, the random item of a grade with
// its weights over the types the table holds, the rows by tab, a claim of each reward kind in the
// save, a set exchanged while enough pieces are held, piece names on a tap, and rewards naming
// what the tables lack, which change nothing.
#include "RewardScreensTestSupport.h"

#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/AchievementData.h"
#include "foundation/CommonUtiles.h"
#include "foundation/GameData.h"
#include "foundation/GatherManager.h"
#include "render/Sprite.h"
#include "screens/heroes/AchiveLayer.h"
#include "screens/heroes/AchiveUnit.h"
#include "screens/heroes/InterfaceHelpLayer.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using rewardtest::RewardScreenTest;

namespace {

// Every value is stored as a string, numbers included, so the reward parsers have to convert the
// text themselves. Note that setObject takes the object first and the key second.
engine::Dictionary* dictOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
    engine::Dictionary* dic = engine::Dictionary::create();
    for (const auto& [key, value] : entries)
        dic->setObject(engine::String::create(value), key);
    return dic;
}

// The body must be one complete root element, an array or a dict, since only the header and the
// outer tag are added.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + body + "</plist>";
}

class AchievementsTest : public RewardScreenTest {
  protected:
    AchiveLayer* open() {
        AchiveLayer* screen = AchiveLayer::create();
        EXPECT_NE(screen, nullptr);
        scene->addChild(screen);
        frames(1);
        return screen;
    }
    static std::string textOf(AchiveUnit* row, const char* name) {
        auto* text = dynamic_cast<engine::ui::Text*>(row->getLayout()->findChildByNameRecursive(name));
        return text ? text->getString() : "<none>";
    }
    // This is a void function because ASSERT needs one. A failed assertion ends only this helper,
    // and the calling test carries on.
    void showGathers(AchiveLayer* screen) {
        tapNode(screen->getContainer()->findChildByNameRecursive("btn_gather"));
        ASSERT_EQ(screen->getType(), AchiveUnit::kTypeGather);
    }
};

TEST_F(AchievementsTest, RowStatesAndRewards) {
    // State -1 is not reached, 0 reached and 1 received. Only 0 enables the button and only 1
    // shows the mark; the same 0 and 1 appear in the saved achievement rows further down.
    const struct {
        int state;
        bool enabled;
        std::string title;
        bool mark;
    } states[] = {
        {-1, false, "not reached", false}, {0, true, "reached", false}, {1, false, "received", true}};
    for (const auto& s : states) {
        const AchiveUnit::ButtonState b = AchiveUnit::buttonStateOf(s.state);
        EXPECT_EQ(b.enabled, s.enabled) << s.state;
        EXPECT_EQ(b.titleKey, s.title) << s.state;
        EXPECT_EQ(b.markShown, s.mark) << s.state;
    }

    using R = AchiveUnit;
    // The two parsers accept different keys: achievements know honor, hero and pro, sets know
    // honor and pro_grade, so a plain pro in a set gives no reward. A level counts only if prolv
    // is present: 41 with prolv 3 has level 3, while 40 alone has level 0 and hasLevel false. An
    // empty or null dictionary gives kRewardNone.
    const struct {
        engine::Dictionary* reward;
        bool gather;
        int kind, value, level;
        bool hasLevel;
    } rewards[] = {
        {dictOf({{"honor", "500"}}), false, R::kRewardHonor, 500, 0, false},
        {dictOf({{"hero", "22"}}), false, R::kRewardHero, 22, 0, false},
        {dictOf({{"pro", "41"}, {"prolv", "3"}}), false, R::kRewardPro, 41, 3, true},
        {dictOf({{"pro", "40"}}), false, R::kRewardPro, 40, 0, false},
        {dictOf({{"hero", "3"}, {"honor", "9"}}), false, R::kRewardHonor, 9, 0, false}, // honour first
        {dictOf({}), false, R::kRewardNone, 0, 0, false},
        {nullptr, false, R::kRewardNone, 0, 0, false},
        {dictOf({{"honor", "300"}}), true, R::kRewardHonor, 300, 0, false},
        {dictOf({{"pro_grade", "2"}}), true, R::kRewardGrade, 2, 0, false},
        {dictOf({{"pro", "2"}}), true, R::kRewardNone, 0, 0, false},
    };
    // The gather flag chooses the parser. All four fields are compared, so level and hasLevel also
    // have to keep their defaults when no level is given.
    for (const auto& r : rewards) {
        const R::Reward got = r.gather ? R::gatherRewardOf(r.reward) : R::achieveRewardOf(r.reward);
        EXPECT_EQ(got.kind, r.kind) << r.value;
        EXPECT_EQ(got.value, r.value);
        EXPECT_EQ(got.level, r.level);
        EXPECT_EQ(got.hasLevel, r.hasLevel);
    }
}

TEST_F(AchievementsTest, ARandomItemOfAGradeFollowsTheTypeWeights) {
    // r = raw / (2^32 - 1): weapon below 0.3, horse below 0.6, armor below 0.8, adorn above; the
    // second draw picks among the grade's kinds of that type, in file order.
    engine::RandomSource* random = engine::RandomSource::getInstance();
    // The second scripted draw is 0, so each roll returns the first grade-1 kind of its type: 0.1
    // a weapon (8), 0.4 a horse (11), 0.7 an armor (10) and 0.9 an adornment (9).
    const struct {
        double r;
        int kind;
    } rolls[] = {{0.1, 8}, {0.4, 11}, {0.7, 10}, {0.9, 9}};
    for (const auto& roll : rolls) {
        // The fraction is scaled up to a raw 32-bit draw. The cast cuts off less than one raw
        // step, far too little to carry these rolls over a type limit.
        random->setScriptedSequence({static_cast<uint32_t>(roll.r * 4294967295.0), 0});
        EXPECT_EQ(AchiveLayer::randomKindOfGrade(1), roll.kind) << roll.r;
    }
    // The first draw picks weapons again, and the second draw of 1 moves from kind 8 to the next
    // weapon of the grade.
    random->setScriptedSequence({static_cast<uint32_t>(0.1 * 4294967295.0), 1});
    EXPECT_EQ(AchiveLayer::randomKindOfGrade(1), 12); // the second grade-1 weapon

    // A table with grade-1 weapons and adornments only: their weights 0.3 and 0.2 share the roll.
    std::string kinds;
    // Tag 0 is a weapon and tag 1 an adornment, both of grade 1. Tag 2 is a weapon of grade 2, so
    // a pick that ignored the grade would have a wrong candidate.
    for (const auto& [tag, type, grade] :
         std::vector<std::tuple<int, int, int>>{{0, 0, 1}, {1, 1, 1}, {2, 0, 2}})
        kinds += "<dict><key>tag</key><integer>" + std::to_string(tag) +
                 "</integer><key>name</key><string>pro_" + std::to_string(tag) +
                 "</string><key>type</key><integer>" + std::to_string(type) +
                 "</integer><key>grade</key><integer>" + std::to_string(grade) +
                 "</integer><key>owner</key><integer>-1</integer></dict>";
    fixtureFile("data/proInfo.plist", plist("<array>" + kinds + "</array>"));
    // The weights present add up to 0.5, so weapons take 0.3 / 0.5 = 0.6 of the roll. That is why
    // 0.59 still gives the weapon and 0.61 the adornment.
    const struct {
        double r;
        int kind;
    } thin[] = {{0.5, 0}, {0.59, 0}, {0.61, 1}, {0.99, 1}};
    for (const auto& roll : thin) {
        random->setScriptedSequence({static_cast<uint32_t>(roll.r * 4294967295.0), 0});
        EXPECT_EQ(AchiveLayer::randomKindOfGrade(1), roll.kind) << roll.r;
    }
    // The script is removed and the counter set to zero right before the call, so the count read
    // afterwards belongs to this call alone.
    random->clearScriptedSequence();
    random->resetDrawCount();
    EXPECT_EQ(AchiveLayer::randomKindOfGrade(3), -1); // no kind of the grade: no draw either
    EXPECT_EQ(random->drawCount(), 0u);
}

TEST_F(AchievementsTest, RowsFollowTheTabsAndTheirIds) {
    AchiveLayer* screen = open();
    EXPECT_EQ(screen->getType(), AchiveUnit::kTypeAchive);
    // Thirteen achievements are expected on the first tab; the set tab is expected to have seven
    // rows.
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTableView()), 13);
    // Nothing has been reached in this save, so the buttons are disabled, and each row's title has
    // to be the table's entry for the row's own index.
    for (int id = 0; id < 3; ++id) {
        AchiveUnit* row = screen->rowAt(id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getId(), id);
        EXPECT_EQ(textOf(row, "text_title"),
                  AchievementData::getInstance()->getAchieveInfo(id)->valueForKey("title")->getCString());
        EXPECT_FALSE(row->getButton()->isEnabled());
        EXPECT_EQ(row->getButton()->getTitleText(), "Not reached");
    }
    // The first three rows cover the three forms of the reward text: an honor amount, a hero, and
    // an item with its level written as +5.
    EXPECT_EQ(textOf(screen->rowAt(0), "text_reward"), "Reward: 500 honor");
    EXPECT_EQ(textOf(screen->rowAt(1), "text_reward"), "Reward: Hero 22");
    EXPECT_EQ(textOf(screen->rowAt(2), "text_reward"), "Reward: " + Config::localString("pro_30") + " +5");

    // The help pictures point at the first two rows.
    screen->help();
    InterfaceHelpLayer* overlay =
        rewardtest::findNode<InterfaceHelpLayer>(screen, [](InterfaceHelpLayer*) { return true; });
    ASSERT_NE(overlay, nullptr);
    // Names are collected in child order and other nodes are skipped, so both the set of pictures
    // and their order are checked.
    std::vector<std::string> pictures;
    for (engine::Node* n : overlay->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(n)) pictures.push_back(sprite->getSpriteFrameName());
    EXPECT_EQ(pictures, (std::vector<std::string>{"al_archive_help0.png", "al_archive_help1.png",
                                                  "al_archive_help2.png"}));
    // The overlay is removed so that the tap on the other tab is made with the plain screen
    // showing.
    overlay->removeFromParent();

    showGathers(screen);
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTableView()), 7);
    AchiveUnit* row = screen->rowAt(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getType(), AchiveUnit::kTypeGather);
    // Each pair is a piece id and the number needed: set 0 takes one of piece 0, two of piece 1,
    // one of piece 2 and two of piece 3. None are held, so the exchange button is disabled.
    EXPECT_EQ(row->getNeeds(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 1}, {3, 2}}));
    EXPECT_FALSE(row->getButton()->isEnabled());
    EXPECT_EQ(row->getButton()->getTitleText(), "Exchange");
}

TEST_F(AchievementsTest, EachRewardKindIsGrantedOnceReachedAndTheRowTurnsReceived) {
    AchievementData* records = AchievementData::getInstance();
    // The states are stored before the screen opens. The three ids stand for the three reward
    // kinds: 0 pays honor, 1 a hero and 9 an item.
    for (int id : {0, 1, 9})
        records->setAchieveState(AchievementData::kAchieveReached, id);
    AchiveLayer* screen = open();
    // Every claim changes achievementTable plus the tables its reward lives in. The sets are
    // compared whole, so a write to any other dumped table fails the test.
    const struct {
        int id;
        std::set<std::string> tables;
        std::string toast;
    } claims[] = {
        {0, {"achievementTable", "game_data"}, "You got 500 honor!"},
        {1, {"achievementTable", "heroData"}, "Hero 22 joined you!"},
        {9, {"achievementTable", "proStore", "proTable"}, "You got " + Config::localString("pro_41") + "+3!"},
    };
    for (const auto& c : claims) {
        SCOPED_TRACE(c.id);
        // Rows further down are scrolled to the top of the list first.
        screen->getTableView()->setContentOffset(
            engine::Vec2(0, screen->getTableView()->minContainerOffset().y + 106.0f * c.id));
        // Rows are taken as 106 high, so id 9 is scrolled by 954 from the offset that shows the
        // top of the list. The row is looked up only after that scroll and a frame, so the tap
        // goes to the cell now in view.
        frames(1);
        AchiveUnit* row = screen->rowAt(c.id);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->getButton()->isEnabled());
        EXPECT_EQ(row->getButton()->getTitleText(), "Reached");
        // The save is copied and the recorded sounds are cleared just before the tap, so the
        // differences and the one "buy" belong to this claim only.
        const rewardtest::Dump before = dump();
        recorder.sounds.clear();
        tapNode(row->getButton());
        const rewardtest::Changes changed = changes(before, dump());
        EXPECT_EQ(tablesOf(changed), c.tables);
        const std::string id = std::to_string(c.id);
        // A change is listed as the old row with a minus and the new row with a plus. For id 0
        // that is "-0|0" and "+0|1", from reached to received.
        EXPECT_EQ(changed.at("achievementTable"),
                  (std::vector<std::string>{"-" + id + "|0", "+" + id + "|1"}));
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(recorder.count("buy"), 1);
        EXPECT_FALSE(row->getButton()->isEnabled());
        EXPECT_EQ(row->getButton()->getTitleText(), "Received");
        EXPECT_TRUE(row->getLayout()->findChildByNameRecursive("spt_flag_get")->isVisible());
        // The save starts with 1000, and the reward of 500 makes 1500.
        if (c.id == 0) {
            EXPECT_EQ(changed.at("game_data"),
                      (std::vector<std::string>{"-game_mer|1000", "+game_mer|1500"}));
        }
        // The hero's row was already in the table; the claim updates it and turns its fourth
        // column from 0 to 1.
        if (c.id == 1) {
            EXPECT_EQ(changed.at("heroData"), (std::vector<std::string>{"-22|0|0|0|0", "+22|0|0|1|0"}));
        }
        // A single difference means that a row was added, since an update would list two. Only
        // part of the row is searched for, which leaves its leading id open: kind 41, level 3,
        // then 0.
        if (c.id == 9) {
            ASSERT_EQ(changed.at("proTable").size(), 1u);
            EXPECT_NE(changed.at("proTable")[0].find("|41|3|0"), std::string::npos); // enhanced, no rolls
        }
        // Claimed, it cannot be claimed again.
        const rewardtest::Dump after = dump();
        tapNode(row->getButton());
        EXPECT_EQ(dump(), after);
    }
}

TEST_F(AchievementsTest, ASetIsExchangedWhileEnoughPiecesAreHeld) {
    // Set 0 asks for three of piece 5 and pays 100 honor. Set 1 asks for one of piece 6 and gives
    // a random item of grade 1.
    fixtureFile(
        "data/gather_info.plist",
        plist("<dict><key>0</key><dict><key>pros</key><array><dict><key>id</key><string>5</string>"
              "<key>count</key><string>3</string></dict></array><key>reward</key><dict><key>honor</key>"
              "<string>100</string></dict></dict><key>1</key><dict><key>pros</key><array><dict><key>id</key>"
              "<string>6</string><key>count</key><string>1</string></dict></array><key>reward</key><dict>"
              "<key>pro_grade</key><string>1</string></dict></dict></dict>"));
    // Seven pieces allow exactly two exchanges: 7 to 4 and 4 to 1, which is below the three
    // needed. The eighth and ninth pieces would be needed for a third.
    GatherManager::getInstance()->addGather(5, 7);
    GatherManager::getInstance()->addGather(6, 1);
    AchiveLayer* screen = open();
    showGathers(screen);
    AchiveUnit* row = screen->rowAt(0);
    ASSERT_NE(row, nullptr);
    // The same row is used for both rounds, so after the first exchange it has to stay in place
    // with its button enabled.
    for (int held : {7, 4}) {
        SCOPED_TRACE(held);
        ASSERT_TRUE(row->getButton()->isEnabled());
        const rewardtest::Dump before = dump();
        tapNode(row->getButton());
        const rewardtest::Changes c = changes(before, dump());
        EXPECT_EQ(c.at("CollectionTable"),
                  (std::vector<std::string>{"-5|" + std::to_string(held), "+5|" + std::to_string(held - 3)}));
        EXPECT_EQ(tablesOf(c), (std::set<std::string>{"CollectionTable", "game_data"}));
    }
    EXPECT_FALSE(row->getButton()->isEnabled()); // one left of three
    // Two exchanges at 100 each on top of the starting 1000.
    EXPECT_EQ(GameData::shareData()->getMer(), 1200);

    // A random grade-1 item with rolls for the second set.
    AchiveUnit* second = screen->rowAt(1);
    const rewardtest::Dump before = dump();
    tapNode(second->getButton());
    const rewardtest::Changes c = changes(before, dump());
    // Using the last piece leaves a row with a count of 0; the row is not deleted.
    EXPECT_EQ(c.at("CollectionTable"), (std::vector<std::string>{"-6|1", "+6|0"}));
    ASSERT_EQ(c.at("proTable").size(), 1u);
    std::vector<std::string> cols;
    // The leading plus sign is cut off before the split. Column 1 is then the item's kind and
    // column 3 the mark for rolls, which was 0 for the claimed achievement item.
    CommonUtiles::splitString(c.at("proTable")[0].substr(1), "|", cols);
    // The draw is not scripted here, so the kind can differ between runs and only its grade is
    // fixed.
    EXPECT_EQ(GameData::shareData()->getProGradeByTag(std::atoi(cols.at(1).c_str())), 1);
    EXPECT_EQ(cols.at(3), "1");

    // A tap on a piece names it; one that moves more than 10 does not.
    ToastView::clear();
    engine::Node* piece = row->getLayout()->findChildByNameRecursive("gather_0");
    const engine::Vec2 at = centreOf(piece);
    // The toast was cleared beforehand, so an empty text after this 11-unit move shows that the
    // touch named nothing. The plain tap at the same point then does.
    injector->touchBegan(0, at);
    injector->touchMoved(0, at + engine::Vec2(11, 0));
    injector->touchEnded(0, at + engine::Vec2(11, 0));
    EXPECT_EQ(toastText(), "");
    tap(at);
    EXPECT_EQ(toastText(), GatherManager::getGatherInfo(5)->valueForKey("name")->getCString());
}

TEST_F(AchievementsTest, RewardsNamingWhatTheTablesLackChangeNothing) {
    // Item kind 999 and hero 99 are well-formed rewards, so they get past the parsing and can only
    // fail when they are looked up.
    fixtureFile(
        "data/achievement_info.plist",
        plist(
            "<dict><key>0</key><dict><key>title</key><string>Lost Relic</string><key>info</key>"
            "<string>A kind no table holds.</string><key>reward</key><dict><key>pro</key>"
            "<integer>999</integer></dict></dict><key>1</key><dict><key>title</key><string>Stranger</string>"
            "<key>info</key><string>A hero no table holds.</string><key>reward</key><dict><key>hero</key>"
            "<integer>99</integer></dict></dict></dict>"));
    AchievementData* records = AchievementData::getInstance();
    // Both are marked as reached, because otherwise the buttons would be disabled and the taps
    // would prove nothing.
    records->setAchieveState(AchievementData::kAchieveReached, 0);
    records->setAchieveState(AchievementData::kAchieveReached, 1);
    AchiveLayer* screen = open();
    ASSERT_EQ(screen->numberOfCellsInTableView(screen->getTableView()), 2);
    // One copy serves both taps: the save has to be the same after the two failed claims as before
    // the first.
    const rewardtest::Dump before = dump();
    for (int id : {0, 1}) {
        AchiveUnit* row = screen->rowAt(id);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->getButton()->isEnabled());
        tapNode(row->getButton());
        // A refused claim must leave the row claimable, so the button may not turn to received
        // before the grant has succeeded.
        EXPECT_TRUE(row->getButton()->isEnabled()) << id; // still to be claimed
    }
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(toastText(), "");
}

} // namespace
