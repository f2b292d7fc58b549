// The intro storyboard: page changes refused while a page fades in, story 550 on the fifth
// page, and the way on two seconds after the last page.
#include <gtest/gtest.h>

#include "CampaignTestSupport.h"
#include "foundation/ui/CusTransitionFade.h"
#include "screens/campaign/StartAnimationLayer.h"
#include "screens/campaign/StoryDialog.h"
#include "ui/UIText.h"

namespace {

using campaigntest::CampaignTest;

// Finds the parts of the storyboard by type or node name among its children. Time is counted in
// frames, 60 to the second.
class StoryboardTest : public CampaignTest {
  protected:
    StartAnimationLayer* show() {
        auto* board = StartAnimationLayer::create();
        scene->addChild(board);
        return board;
    }
    void tapPage() { tap(engine::Vec2(480, 320)); }
    std::string pageText(StartAnimationLayer* board) {
        auto* text =
            dynamic_cast<engine::ui::Text*>(board->getCurrentPage()->findChildByNameRecursive("text_intro"));
        // The fallback text keeps a missing node apart from one whose text is empty.
        return text ? text->getString() : "<none>";
    }
    bool fadeStarted() {
        // The fade is looked for as a child of the running scene, where it is placed when the way
        // on begins.
        for (engine::Node* child : director->getRunningScene()->getChildren())
            if (dynamic_cast<CusTransitionFade*>(child)) return true;
        return false;
    }
    StoryDialog* story(StartAnimationLayer* board) {
        for (engine::Node* child : board->getChildren())
            if (auto* s = dynamic_cast<StoryDialog*>(child)) return s;
        return nullptr;
    }
};

TEST_F(StoryboardTest, TapsDuringAPageChangeAreRefusedNotQueued) {
    StartAnimationLayer* board = show();
    EXPECT_TRUE(board->isBusy());
    EXPECT_EQ(pageText(board), Config::localString("start_animation_dialog_0"));
    tapPage();
    // 15 frames are a quarter of a second, longer than the 0.2 s of a page change. Had the early
    // tap been queued, it would have turned the page by now.
    frames(15);
    EXPECT_EQ(board->getPage(), 0) << "the tap during the fade-in was dropped";
    EXPECT_FALSE(board->isBusy());
    tapPage();
    EXPECT_EQ(board->getPage(), 1);
    frames(15);
    EXPECT_EQ(pageText(board), Config::localString("start_animation_dialog_1"));
    EXPECT_EQ(board->getScreenshot(7)->getChildrenCount(), 0u);
}

TEST_F(StoryboardTest, TheFifthPageOpensStory550EveryPass) {
    StartAnimationLayer* board = show();
    // Each tap comes after 15 frames, because one made during the fade-in would be refused and the
    // count of pages would fall behind.
    for (int page = 0; page < StartAnimationLayer::kStoryPage; ++page) {
        frames(15);
        tapPage();
    }
    frames(15);
    ASSERT_EQ(board->getPage(), StartAnimationLayer::kStoryPage);
    // On this page the tap opens the story instead of turning the page, and the board stays busy
    // for as long as the story runs.
    tapPage();
    ASSERT_NE(story(board), nullptr);
    EXPECT_TRUE(board->isBusy());
    tapPage();
    EXPECT_EQ(board->getPage(), StartAnimationLayer::kStoryPage) << "taps wait for the story";
}

TEST_F(StoryboardTest, WithoutTheStoryThePagesGoOnAndTheLastLeadsOnAfterTwoSeconds) {
    // Has to come before show(), so that story 550 is already missing from the data when its page
    // opens it.
    writeOverlayArray("data/DialogText.plist", {});
    StartAnimationLayer* board = show();
    // The story that is not there ends at once; its page change takes 0.2 s more.
    for (int page = 0; page < StartAnimationLayer::kPages - 1; ++page) {
        frames(30);
        tapPage();
    }
    frames(15);
    ASSERT_EQ(board->getPage(), StartAnimationLayer::kPages - 1);
    // With the 15 frames above this makes 105, or 1.75 s, just short of the two seconds. The 30
    // frames further down bring it to 135, or 2.25 s, so the fade must begin between the two
    // checks.
    frames(90);
    tapPage();
    EXPECT_EQ(board->getPage(), StartAnimationLayer::kPages) << "a tap on the last page only ends the taps";
    EXPECT_FALSE(fadeStarted());
    frames(30);
    EXPECT_TRUE(fadeStarted()) << "two seconds after the last page appeared";
}

} // namespace
