// The item information panel of GameTool over a fixture item table and save.
#include <gtest/gtest.h>

#include "ModelsFixture.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/ProModel.h"
#include "foundation/ui/BaseInterfaceLayer.h"
#include "foundation/ui/PropertyFlag.h"
#include "render/Font.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace {

using modelstest::dict;
using modelstest::proEntry;

// Checks the information panel that GameTool builds for an item, and the honour display of the
// screen base, by reading the finished node tree. The fixture writes a three-item table, the texts
// and a hero table, then opens a fresh save on them. The panel tests take an item from that save
// through makeItem, wrap it in a ProModel and pass it to generalProInfoNode. Two helpers then
// reduce the panel to flag keys and label texts for comparison. The honour test needs a director
// with a view as well, which it sets up and destroys itself.
class DescriptionTest : public modelstest::ModelsTest {
  protected:
    void SetUp() override {
        ModelsTest::SetUp();
        // With a fixed measurer, label sizes depend on the text and not on an installed font. It
        // has to be in place before a test creates its first label.
        engine::TextMeasurer::set(std::make_unique<engine::FixedTextMeasurer>());
        // Item 0 has one non-zero stat in each of the four groups, plus a zero movespeed that must
        // not show up. Item 1 has no stats. Item 2 differs from the others in its last two
        // numbers, 4 and 3, which return as its grade picture and its owner.
        writePackArray("default/data/proInfo.plist",
                       {proEntry(0, 2, 1, -1, dict({{"attack", 40.0}, {"movespeed", 0.0}}),
                                 dict({{"crip", 0.1}}), dict({{"huo", 0.2}}), dict({{"attackspeed", 0.5}})),
                        proEntry(1, 1, 0, -1, dict({})), proEntry(2, 0, 4, 3, dict({{"attack", 90.0}}))});
        writePackText("default/data/LocalString.json",
                      R"({"pro_0": "Iron Sword", "pro_2": "Spear", "hero_3": "Lin", "preserve": " only"})");
        // Owner 3 is resolved in two steps: this table gives the key hero_3, and LocalString.json
        // gives the text "Lin" for that key.
        writePackText("default/ui_config/HeroUIInfo.json", R"({"3": {"name": "hero_3"}})");
        // Opened last, when the tables are already on disk. If the assertion after it fails,
        // googletest skips the test body but still runs TearDown.
        data = openFreshSave();
        ASSERT_NE(data->getDb(), nullptr);
    }
    // The measurer and the frame cache are global, so they are reset here to keep one test's state
    // out of the next. The base class goes last, the reverse of SetUp.
    void TearDown() override {
        engine::TextMeasurer::set(nullptr);
        engine::SpriteFrameCache::destroyInstance();
        ModelsTest::TearDown();
    }
    GameData* data = nullptr;
};

// Looks at direct children only and keeps their order. The title block is skipped because its cast
// to PropertyFlag gives null.
std::vector<std::string> flagKeys(engine::Node* panel) {
    std::vector<std::string> keys;
    for (engine::Node* child : panel->getChildren())
        if (auto* flag = dynamic_cast<PropertyFlag*>(child)) keys.push_back(flag->getKey());
    return keys;
}

// Depth first, a label before its own children, so the result follows the order of the children
// lists at every level.
std::vector<std::string> labelTexts(engine::Node* node) {
    std::vector<std::string> out;
    if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
    for (engine::Node* child : node->getChildren()) {
        auto more = labelTexts(child);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

} // namespace

TEST_F(DescriptionTest, PanelListsTitleThenOneFlagPerNonZeroStatTopDown) {
    ProModel model(makeItem(data, 0, 2));
    engine::Node* panel = GameTool::generalProInfoNode(model, false, engine::Size(10, 10));
    ASSERT_NE(panel, nullptr);
    const auto& rows = panel->getChildren();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0]->getName(), "label_name");
    // Name and enhance level are two separate labels inside the title block.
    EXPECT_EQ(labelTexts(rows[0]), (std::vector<std::string>{"Iron Sword", "+2"}));
    // The key's prefix tells the stat group: none for the first, then exten_, wuxing_ and tower_.
    // The zero movespeed has left no row.
    EXPECT_EQ(flagKeys(panel),
              (std::vector<std::string>{"attack", "exten_crip", "wuxing_huo", "tower_attackspeed"}));

    // Values at enhance level 2 (+5 % per level), all with a plus sign.
    auto* attack = static_cast<PropertyFlag*>(rows[1]);
    // Base attack 40 at level 2 gives 40 x (1 + 2 x 0.05) = 44.
    EXPECT_EQ(attack->getValueLabel()->getString(), "+44");
    EXPECT_TRUE(attack->isTitleShown());

    // A top-down list: title centred at the top, flags left-aligned, each under the previous.
    float width = 0, height = 0;
    // The panel is as wide as its widest row and as high as all rows together, with no gaps or
    // margins.
    for (engine::Node* r : rows) {
        width = std::max(width, r->getContentSize().width);
        height += r->getContentSize().height;
    }
    EXPECT_EQ(panel->getContentSize(), engine::Size(width, height));
    EXPECT_EQ(rows[0]->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(rows[0]->getPositionX(), width / 2);
    // The anchor is at the row's bottom, so this y puts the title's top edge exactly on the
    // panel's top edge.
    EXPECT_FLOAT_EQ(rows[0]->getPositionY(), height - rows[0]->getContentSize().height);
    // Each row's bottom lies its own height below the previous bottom. Rows of 30, 20 and 20 would
    // make a panel of 70 with bottoms at 40, 20 and 0, so the last row ends on the panel's lower
    // edge.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_FLOAT_EQ(rows[i]->getPositionX(), 0);
        EXPECT_FLOAT_EQ(rows[i]->getPositionY(),
                        rows[i - 1]->getPositionY() - rows[i]->getContentSize().height);
    }
}

TEST_F(DescriptionTest, ItemWithoutStatsGetsTheTitleOnly) {
    ProModel model(makeItem(data, 1, 0));
    engine::Node* panel = GameTool::generalProInfoNode(model, false, engine::Size(10, 10));
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    EXPECT_EQ(panel->getChildren()[0]->getName(), "label_name");
    EXPECT_EQ(panel->getContentSize(), panel->getChildren()[0]->getContentSize());
}

TEST_F(DescriptionTest, ExclusiveItemShowsOwnerLineAndGradeLabelUnderTheTitle) {
    ProModel model(makeItem(data, 2, 0));
    ASSERT_TRUE(model.isOwner());
    engine::Node* panel = GameTool::generalProInfoNode(model, true, engine::Size(10, 10));
    engine::Node* title = panel->getChildByName("label_name");
    ASSERT_NE(title, nullptr);
    // The escapes are the UTF-8 bytes of the full-width brackets around the owner's name, followed
    // by the "preserve" text. A hex escape takes in every hex digit after it, so a name starting
    // with A to F would need the literal split.
    EXPECT_EQ(labelTexts(title),
              (std::vector<std::string>{"Spear", "+0", "\xEF\xBC\x88Lin\xEF\xBC\x89 only"}));
    // The grade picture is the bottom part of the block.
    engine::Sprite* grade = nullptr;
    for (engine::Node* child : title->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(child)) grade = s;
    ASSERT_NE(grade, nullptr);
    // The 4 in the picture name is the third number of item 2's table entry.
    EXPECT_EQ(grade->getPlaceholderName(), "proview_label_4.png");
    for (engine::Node* child : title->getChildren()) {
        // The comparison is strict, so the picture must not be compared with itself.
        if (child != grade) {
            EXPECT_GT(child->getPositionY(), grade->getPositionY());
        }
    }
    EXPECT_EQ(flagKeys(panel), (std::vector<std::string>{"attack"}));
}

// The honour display shows the balance and keeps clear of a wide title plate.
TEST_F(DescriptionTest, HonourDisplayShowsTheBalanceAndMovesClearOfAWideTitle) {
    auto* director = engine::Director::getInstance();
    director->setOpenGLView(engine::HeadlessGLView::createWithRect("mer", engine::Rect(0, 0, 960, 640)));
    data->earnMer(234);
    // Read back from the save and not assumed to be 234, so the test does not depend on what a
    // fresh save starts with.
    const int balance = data->getMer();
    {
        BaseInterfaceLayer* screen = BaseInterfaceLayer::create();
        screen->updateMerShow();
        PropertyFlag* mer = screen->getMerShow();
        ASSERT_NE(mer, nullptr);
        EXPECT_EQ(mer->getValueLabel()->getString(), std::to_string(balance));
        EXPECT_EQ(mer->getTitleLabel()->getString(), "honor: ");
        EXPECT_FLOAT_EQ(mer->getScale(), 1.4f);
        EXPECT_EQ(mer->getPosition(), engine::Vec2(0.67f * 960, 0.92f * 640));
        screen->updateMerShow();
        // A second update must keep the existing display and not add another one.
        EXPECT_EQ(screen->getMerShow(), mer);
    }
    {
        BaseInterfaceLayer* screen = BaseInterfaceLayer::create();
        // The display has to exist before the title is set, since this case checks that setTitle
        // moves a display already on screen.
        screen->updateMerShow();
        // 40 characters at 21 px: the plate's right edge passes 0.67 x 960.
        screen->setTitle("a title wide enough to pass the honour");
        const engine::Scale9Sprite* plate = screen->getTitleBg();
        const float right = plate->getPositionX() + plate->getContentSize().width / 2;
        // Guards the case itself: with a narrower plate the display would have no reason to move,
        // and the next check would not test the shift.
        ASSERT_GT(right, 0.67f * 960);
        EXPECT_FLOAT_EQ(screen->getMerShow()->getPositionX(), right);
    }
    engine::Director::destroyInstance();
}
