// The first editor's wave view on the fixture level (waves 0,0,1 / 2,3 / 4): taps against
// drags on rows and on the palette, deleting and adding waves, scrolling, and what a save
// writes.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "render/Sprite.h"

namespace {

using editortest::EditorTest;

class FirstEditorWaveTest : public EditorTest {
  protected:
    Editor_Enter_Layer* openWaves() {
        writeOverlay("levelData/levelData60.plist",
                     editortest::readText(editortest::fixture("editor_level.plist")));
        Editor_Enter_Layer* view = openFirst(Editor_Enter_Layer::kWaveView, 12, 0);
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Wave n (from 1) stands at design y 590 - 80·n, tile k at design x 140 + 100·k.
    engine::Vec2 tile(int wave, int k) const { return design(140 + 100.0f * k, 590 - 80.0f * wave); }
    static std::vector<std::string> titles(Editor_Enter_Layer* view) {
        std::vector<std::string> out;
        for (engine::Label* t : view->getTitles())
            out.push_back(t->getString());
        return out;
    }
};

TEST_F(FirstEditorWaveTest, ATapOnATileDeletesItsEnemyAndALongerDragScrollsTheRow) {
    const struct {
        float dx;
        bool deletes;
    } cases[] = {{0, true}, {5, true}, {-5, true}, {6, false}, {-40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        Editor_Enter_Layer* view = openWaves();
        drag(tile(1, 1), tile(1, 1) + engine::Vec2(c.dx, 0));
        EXPECT_EQ(view->getGamekey(0), -1);
        const auto& enemies = view->getLevel().enemyLists[0];
        frames(15);
        // The row follows the finger either way.
        EXPECT_FLOAT_EQ(std::stof(view->getRowOffsets()[0]), c.dx);
        EXPECT_FLOAT_EQ(view->getTiles()[1][0]->getPositionX(), -190) << "other rows stay";
        if (c.deletes) {
            EXPECT_EQ(enemies, (std::vector<std::string>{"0", "1"}));
            ASSERT_EQ(view->getTiles()[0].size(), 2u);
            EXPECT_FLOAT_EQ(view->getTiles()[0][1]->getPositionX(), -90 + c.dx)
                << "the later tile slid 100 left";
        } else {
            EXPECT_EQ(enemies.size(), 3u);
            EXPECT_FLOAT_EQ(view->getTiles()[0][1]->getPositionX(), -90 + c.dx);
        }
    }
}

TEST_F(FirstEditorWaveTest, ThePaletteAddsToTheLastWaveOnATapAndScrollsOnADrag) {
    Editor_Enter_Layer* view = openWaves();
    tap(design(560, 40)); // palette tile 5
    EXPECT_EQ(view->getLevel().enemyLists[2], (std::vector<std::string>{"4", "5"}));
    ASSERT_EQ(view->getTiles()[2].size(), 2u);
    EXPECT_EQ(view->getTiles()[2][1]->getPosition(), engine::Vec2(-90, 30));
    drag(design(560, 40), design(566, 40));
    EXPECT_EQ(view->getLevel().enemyLists[2].size(), 2u) << "a drag of more than 5 only scrolls";
    EXPECT_FLOAT_EQ(view->getPaletteTiles()[5]->getPositionX(), design(566, 0).x);
    tap(design(65, 50)); // between the tiles' hit squares: tile 0 at x 60 is 80 wide
    EXPECT_EQ(view->getLevel().enemyLists[2].size(), 3u) << "the scrolled tile 0 is hit where it now is";
    EXPECT_EQ(view->getLevel().enemyLists[2].back(), "0");

    // After a wave is added the palette fills the new one; an empty wave list takes nothing.
    tap(design(760, 610));
    ASSERT_EQ(view->getLevel().waveCount(), 4);
    tap(design(566 + 100, 40)); // tile 6, moved 6 with the palette
    EXPECT_EQ(view->getLevel().enemyLists[3], (std::vector<std::string>{"6"}));
}

TEST_F(FirstEditorWaveTest, DeletingTheSecondOfFourWavesRenumbersAndRaisesTheLaterOnes) {
    Editor_Enter_Layer* view = openWaves();
    tap(design(760, 610)); // a fourth wave
    ASSERT_EQ(view->getTitles().size(), 4u);
    tap(design(50, 430)); // the title of wave 2
    ASSERT_EQ(view->getLevel().waveCount(), 3);
    EXPECT_EQ(titles(view), (std::vector<std::string>{"第 1 波:", "第 2 波:", "第 3 波:"}));
    EXPECT_EQ(view->getLevel().enemyLists[1], (std::vector<std::string>{"4"}));
    EXPECT_EQ(view->getLevel().durations, (std::vector<std::string>{"1.5", "3", "1.000000"}));
    ASSERT_EQ(view->getIntervalFields().size(), 3u);
    EXPECT_EQ(view->getIntervalFields()[1]->getString(), "3.00");
    frames(15);
    // The former waves 3 and 4 stand where waves 2 and 3 stood.
    EXPECT_FLOAT_EQ(view->getTitles()[1]->getPositionY(), 270 - 80 * 2);
    EXPECT_FLOAT_EQ(view->getBars()[2]->getPositionY(), 270 - 80 * 3);
    EXPECT_FLOAT_EQ(view->getTiles()[1][0]->getPositionY(), 270 - 80 * 2);
    EXPECT_FLOAT_EQ(view->getRouteFields()[2]->getPositionY(), 270 - 80 * 3);
}

TEST_F(FirstEditorWaveTest, SavingWritesTheFieldsAsShownIncludingScrolledOffRowsAndANewWave) {
    Editor_Enter_Layer* view = openWaves();
    // A scrolled list: every node moves, and a new wave lines up with it.
    drag(design(900, 300), design(900, 330));
    EXPECT_FLOAT_EQ(view->getListOffset(), 30);
    EXPECT_FLOAT_EQ(view->getTitles()[0]->getPositionY(), 270 - 80 + 30);
    EXPECT_FLOAT_EQ(view->getTiles()[2][0]->getPositionY(), 270 - 80 * 3 + 30);
    tap(design(760, 610));
    ASSERT_EQ(view->getLevel().waveCount(), 4);
    EXPECT_FLOAT_EQ(view->getTitles()[3]->getPositionY(), 270 - 80 * 4 + 30);
    EXPECT_FLOAT_EQ(view->getBars()[3]->getPositionY(), 270 - 80 * 4 + 30);
    EXPECT_EQ(view->getRouteFields()[3]->getString(), "0.00");
    EXPECT_EQ(view->getIntervalFields()[3]->getString(), "1.00");
    // Wave 1's interval field, now 30 higher, takes the cursor box and the typing.
    const engine::Vec2 field = design(630, 510 + 30);
    typeInto(view->getIntervalFields()[0], field, "2.75");
    EXPECT_EQ(view->getCursorBox()->getPosition(), field);
    drag(design(900, 300), design(900, 600)); // wave 1 scrolls out of the band
    tap(design(200, 600));
    EXPECT_EQ(bannerOn(view), "保存成功");

    engine::Dictionary* root = editortest::readPlist(writablePath("levelData60.plist"));
    ASSERT_NE(root, nullptr);
    auto* waves = static_cast<engine::Array*>(root->objectForKey("wave"));
    ASSERT_EQ(waves->count(), 4);
    const auto text = [&](int i, const char* key) {
        return static_cast<engine::Dictionary*>(waves->getObjectAtIndex(i))->valueForKey(key)->str();
    };
    EXPECT_EQ(text(0, "duration"), "2.75");
    EXPECT_EQ(text(0, "enemys"), "0,0,1");
    EXPECT_EQ(text(1, "duration"), "2.00");
    EXPECT_EQ(text(1, "scale"), "1.20");
    EXPECT_EQ(text(0, "goldscale"), "2.00");
    EXPECT_EQ(text(1, "wayindex"), "0,1") << "routes are shown and saved as read";
    EXPECT_EQ(text(3, "enemys"), "");
    EXPECT_EQ(text(3, "wayindex"), "0.00");
    EXPECT_EQ(text(3, "duration"), "1.00");
}

} // namespace
