// The difficulty box with its locks and reports, the difficulty button, and the battle info
// panel's texts, grade and tutorial finger.
#include <gtest/gtest.h>

#include "CampaignScreenSupport.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/ui/RQScrollLabel.h"
#include "render/ClippingNode.h"
#include "render/Sprite.h"
#include "screens/campaign/BattleInfoNode.h"
#include "screens/campaign/BattleInfoProtocol.h"
#include "screens/campaign/BattlePopBox.h"
#include "screens/campaign/BattleSelBtn.h"
#include "ui/UIButton.h"

namespace {

using campaigntest::CampaignScreenTest;

// Drives the difficulty box and the battle info panel by taps and direct calls, and reads back
// what they report. This recorder is the delegate of both and keeps their events in order, so
// comparing a whole list reveals an extra report as well as a missing one. A test first writes map
// progress, language or tutorial state and then creates the widget, which takes its starting state
// from there. With a delegate set, the box reports an exit and leaves the hiding to its owner.
struct Recorder : BattlePopBoxPorotocol, BattleInfoProtocol {
    std::vector<int> box, panel;
    void battleBoxEventsCallBack(BattlePopBox*, int event) override { box.push_back(event); }
    void battleInfoCall(BattleInfoNode*, int event) override { panel.push_back(event); }
};

class DifficultyBoxTest : public CampaignScreenTest {
  protected:
    // Writes the progress into map 0 before creating the box, because create takes no arguments
    // and the selected button is already settled when it returns. For example, open(5, 3, 0) gives
    // an open normal, a locked hard and the easy button selected.
    BattlePopBox* open(int dlv0, int dlv1, int current) {
        data->updateMapData(0, "dlv0", std::to_string(dlv0));
        data->updateMapData(0, "dlv1", std::to_string(dlv1));
        data->updateMapData(0, "curdlv", std::to_string(current));
        BattlePopBox* box = BattlePopBox::create();
        box->setPosition(480, 320);
        box->setDelegate(&recorder);
        scene->addChild(box, 10000);
        return box;
    }
    Recorder recorder;
};

TEST(DifficultyLock, HarderDifficultiesWaitForFiveWinsOfTheEasierOne) {
    struct Case {
        const char* dlv0;
        const char* dlv1;
        bool normal, hard;
    };
    // Hard depends on both counts: with 4 and 5 it stays locked although dlv1 has reached five,
    // because dlv0 has not. With 5 and 3 normal is open and hard waits for two more wins.
    const Case cases[] = {
        {"5", "3", false, true}, {"4", "5", true, true}, {"5", "5", false, false}, {"0", "0", true, true}};
    for (const Case& c : cases) {
        engine::Dictionary* row = engine::Dictionary::create();
        row->setObject(engine::String::create(c.dlv0), "dlv0");
        row->setObject(engine::String::create(c.dlv1), "dlv1");
        EXPECT_FALSE(BattlePopBox::isDifficultyLocked(0, row));
        EXPECT_EQ(BattlePopBox::isDifficultyLocked(1, row), c.normal) << c.dlv0 << "/" << c.dlv1;
        EXPECT_EQ(BattlePopBox::isDifficultyLocked(2, row), c.hard) << c.dlv0 << "/" << c.dlv1;
    }
}

TEST_F(DifficultyBoxTest, OpenDifficultiesReportAndLockedOnesRefuse) {
    BattlePopBox* box = open(5, 3, 0);
    frames(1);
    EXPECT_EQ(box->getSelectedButton(), box->getDifficultyButton(0));
    EXPECT_TRUE(box->getDifficultyButton(0)->getMarker()->isVisible());
    // Drops the sounds recorded so far, so the exact comparison below sees the tap alone.
    audio->clear();
    tap(centreOf(box->getDifficultyButton(2)));
    EXPECT_TRUE(recorder.box.empty()) << "a locked difficulty reports nothing";
    EXPECT_EQ(effects(), std::vector<std::string>{"button-disable"});
    EXPECT_NE(ToastView::current(), nullptr);
    tap(centreOf(box->getDifficultyButton(1)));
    EXPECT_EQ(recorder.box, std::vector<int>{BattlePopBox::kNormal});
    EXPECT_EQ(box->getSelectedButton(), box->getDifficultyButton(1));
    EXPECT_FALSE(box->getDifficultyButton(0)->getMarker()->isVisible());
    EXPECT_EQ(box->getDifficultyButton(1)->getLabel()->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_EQ(box->getParent(), scene) << "choosing does not close the box";
}

TEST_F(DifficultyBoxTest, NoButtonIsSelectedForADifficultyOutsideTheThree) {
    // The buttons stand for 0 to 2, so a stored 7 matches none of them. The selection is then
    // null, not a fallback button, and callers have to expect that.
    BattlePopBox* box = open(5, 5, 7);
    EXPECT_EQ(box->getSelectedButton(), nullptr);
}

TEST_F(DifficultyBoxTest, DropsInReportsAndMovesOutOrRemovesItselfWithoutADelegate) {
    // (During the interface tutorial the finger on the easy button takes every touch.)
    TutorialManager::getInstance()->endTutorial(true);
    BattlePopBox* box = open(0, 0, 0);
    box->showWithAnimation();
    frames(45);
    EXPECT_EQ(recorder.box, std::vector<int>{BattlePopBox::kEntered});
    auto* exitBtn = box->getLayout()->findChildByNameRecursive("btn_exit");
    tap(centreOf(exitBtn));
    EXPECT_EQ(recorder.box.back(), BattlePopBox::kExit);
    // The tap on exit just reported kExit. The owner answers with hideWithAnimation, and kLeft
    // follows once the box has moved out.
    box->hideWithAnimation();
    frames(20);
    EXPECT_EQ(recorder.box.back(), BattlePopBox::kLeft);

    // With nobody to receive kExit, viewExit takes the box out of its parent itself; otherwise the
    // exit would have no effect.
    box->setDelegate(nullptr);
    box->viewExit(nullptr, engine::extension::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(box->getParent(), nullptr);
}

TEST_F(DifficultyBoxTest, ResolvesOnlyItsOwnExitSelector) {
    BattlePopBox* box = open(0, 0, 0);
    // A handler comes back when the target is the box itself and the name is viewExit; a wrong
    // name or a foreign target gives an empty one. The hooks for menu items and member variables
    // claim nothing here.
    EXPECT_TRUE(static_cast<bool>(box->onResolveControlSelector(box, "viewExit")));
    EXPECT_FALSE(static_cast<bool>(box->onResolveControlSelector(box, "other")));
    EXPECT_FALSE(static_cast<bool>(box->onResolveControlSelector(scene, "viewExit")));
    EXPECT_FALSE(static_cast<bool>(box->onResolveMenuItemSelector(box, "viewExit")));
    EXPECT_FALSE(box->onAssignMemberVariable(box, "btn_exit", box));
    box->onResolveControlSelector(box, "viewExit")(nullptr,
                                                   engine::extension::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(recorder.box, std::vector<int>{BattlePopBox::kExit});
}

class InfoPanelTest : public DifficultyBoxTest {
  protected:
    BattleInfoNode* panel() {
        BattleInfoNode* node = BattleInfoNode::create();
        node->setDelegate(&recorder);
        node->setPosition(300, 320);
        scene->addChild(node);
        return node;
    }
    // Returns the text of the first scroll label in the container. A panel without one gives a
    // marker text, so the comparison fails readably.
    std::string description(BattleInfoNode* node) {
        for (engine::Node* child : node->getContainer()->getChildren())
            if (auto* text = dynamic_cast<RQScrollLabel*>(child)) return text->getLabel()->getString();
        return "<none>";
    }
};

TEST_F(InfoPanelTest, DescriptionPerBattleOnlyInSimplifiedChinese) {
    TutorialManager::getInstance()->endTutorial(true);
    data->setSelectMap(2);
    data->setCurLv(3);
    // The language is set before each new panel, since the text is picked while the panel is
    // built. Map 2 and battle 3 give the key battleDescription2_3 here, and the map's own
    // battleDescription2 in English.
    QXAssetsManager::setLanguageType(kLanguageZh);
    EXPECT_EQ(description(panel()), Config::localString("battleDescription2_3"));
    QXAssetsManager::setLanguageType(kLanguageEn);
    EXPECT_EQ(description(panel()), Config::localString("battleDescription2"));
}

TEST_F(InfoPanelTest, TheGradeShowsWithOneLightSweepOrNotAtAll) {
    TutorialManager::getInstance()->endTutorial(true);
    data->setBattleScore(0, 0, 0, 3);
    BattleInfoNode* node = panel();
    auto* score = dynamic_cast<engine::Sprite*>(node->getLayout()->findChildByNameRecursive("spt_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_TRUE(score->isVisible());
    EXPECT_EQ(score->getSpriteFrameName(), "pb_score_s.png");
    bool sweep = false;
    // The light sweep is recognised by its type, a ClippingNode under the grade sprite.
    for (engine::Node* child : score->getChildren())
        sweep = sweep || dynamic_cast<engine::ClippingNode*>(child);
    EXPECT_TRUE(sweep);
    frames(60 * 3);
    sweep = false;
    for (engine::Node* child : score->getChildren())
        sweep = sweep || dynamic_cast<engine::ClippingNode*>(child);
    EXPECT_FALSE(sweep) << "the sweep runs once";

    // The score stored above belongs to the battle shown first, so battle 1 has none. The panel
    // reads the level again in updateShow, and the title has to disappear together with the grade.
    data->setCurLv(1);
    node->updateShow();
    EXPECT_FALSE(score->isVisible()) << "no grade for battle 1";
    EXPECT_FALSE(node->getLayout()->findChildByNameRecursive("text_score_title")->isVisible());
    EXPECT_EQ(BattleInfoNode::scoreFile(0), "pb_score_c.png");
    EXPECT_EQ(BattleInfoNode::scoreFile(4), "");
}

TEST_F(InfoPanelTest, TheTutorialFingerOnTheStartEndsTheInterfaceTutorial) {
    ASSERT_TRUE(TutorialManager::getInstance()->isTutorialEnable());
    BattleInfoNode* node = panel();
    node->showTutorial();
    engine::ui::Widget* finger = nullptr;
    // The finger hangs in the running scene, not in the panel, so it is found by its z-order.
    for (engine::Node* child : director->getRunningScene()->getChildren())
        if (child->getLocalZOrder() == 10000) finger = dynamic_cast<engine::ui::Widget*>(child);
    ASSERT_NE(finger, nullptr);
    engine::Node* start = node->getLayout()->findChildByNameRecursive("btn_start");
    // The button's position is relative to its parent and the finger's to the scene, so the
    // button's is converted through its parent before they are compared.
    EXPECT_EQ(finger->getPosition(), start->getParent()->convertToWorldSpace(start->getPosition()));
    tap(finger->getPosition());
    EXPECT_EQ(recorder.panel, std::vector<int>{BattleInfoNode::kStart});
    EXPECT_FALSE(TutorialManager::getInstance()->isTutorialEnable());
    EXPECT_EQ(finger->getParent(), nullptr);
    EXPECT_EQ(one("select value from game_data where key='interface_tutorial'"), "1");
}

} // namespace
