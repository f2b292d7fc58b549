// The second editor's wave order editor at 960 x 640: the palette's tap, drag and scroll, row
// taps and drags, the list's scroll limits, deleting and adding waves, and the "wavedata" save.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/EditorDataFile.h"
#include "editor/EditorMonster.h"
#include "editor/EditorMonsterOrderLayer.h"
#include "editor/LevelInitDataLayer.h"

namespace {

using editortest::EditorTest;
using Row = EditorMonsterOrderLayer::Row;

// Drives the wave order editor with simulated touches and checks the rows, scroll offsets and
// saved file that result. openWith writes a level file, selects scene 0, level 0 and puts the
// editor on screen. The tests then touch points worked out by palette, label and monster, let
// frames pass and read the state back through the editor's getters. Added or shifted monsters
// slide into place, so their positions are checked after frames(10).
class WaveOrderEditorTest : public EditorTest {
  protected:
    // The editor of scene 0, level 0 over a file holding `waves` (none: no file).
    EditorMonsterOrderLayer* openWith(const std::vector<std::vector<std::string>>& waves,
                                      bool withFile = true) {
        if (withFile) {
            std::string body = "<key>wavedata</key><dict><key>scene0level0</key><array>";
            // Both lists sit beside scene0level0 in the dictionary, not under it, and hold one
            // text per wave: wave 0 gets 20 and 1.0, wave 1 gets 21 and 1.1. The distinct values
            // let a test tell which wave a row came from.
            std::string lag = "<array>", ratio = "<array>";
            for (std::size_t i = 0; i < waves.size(); ++i) {
                body += "<array>";
                for (const auto& t : waves[i])
                    body += "<string>" + t + "</string>";
                body += "</array>";
                lag += "<string>" + std::to_string(20 + i) + "</string>";
                ratio += "<string>1." + std::to_string(i) + "</string>";
            }
            // The note key means nothing to these tests except that a save has to carry it over
            // unchanged.
            body += "</array><key>timelag</key>" + lag + "</array><key>timeRaio</key>" + ratio +
                    "</array><key>note</key><string>kept</string></dict>";
            writeWritable("Test2levelData0.plist", "<plist><dict>" + body + "</dict></plist>");
        }
        // The scene and level are chosen before myCreate, because the call that builds the editor
        // takes no arguments to name them.
        EditorMonsterOrderLayer::setNumber(0, 0);
        director->replaceScene(EditorMonsterOrderLayer::myCreate());
        return shown<EditorMonsterOrderLayer>();
    }
    static std::vector<int> types(const Row& row) {
        std::vector<int> out;
        for (const EditorMonster* m : row.monsters)
            out.push_back(m->getType());
        return out;
    }
    // The centre of palette monster i, of wave n's label and of its monster k.
    static engine::Vec2 palette(int i) { return engine::Vec2(90.0f * i + 50, 60); }
    static engine::Vec2 label(int n) { return engine::Vec2(50, 510 - 100.0f * n); }
    // Monsters stand 90 apart from x 140 and waves 100 apart downwards from y 510, so monster(1,
    // 3) is (410, 410). These are the points of an unscrolled list; a scrolled row or list needs
    // its offset added.
    static engine::Vec2 monster(int n, int k) { return engine::Vec2(140 + 90.0f * k, 510 - 100.0f * n); }
};

TEST_F(WaveOrderEditorTest, WithoutAFileThereAreNoRowsUntilOneIsAdded) {
    EditorMonsterOrderLayer* editor = openWith({}, false);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->getRows().empty());
    tap(palette(4));
    frames(2);
    EXPECT_TRUE(editor->getRows().empty()) << "a palette tap without a wave adds nothing";
    tap(engine::Vec2(900, 595));
    // The dimmed button is read before any frame runs. One frame later the row exists and the
    // opacity is back to 255.
    EXPECT_EQ(editor->getAddButton()->getOpacity(), 150);
    frames(1);
    ASSERT_EQ(editor->getRows().size(), 1u);
    const Row& row = editor->getRows()[0];
    EXPECT_EQ(row.label->getString(), "第 1 波:");
    EXPECT_EQ(row.interval->getString(), "10");
    EXPECT_EQ(row.ratio->getString(), "1");
    EXPECT_EQ(row.layer->getPosition(), engine::Vec2(0, 460));
    EXPECT_EQ(editor->getAddButton()->getOpacity(), 255);
}

TEST_F(WaveOrderEditorTest, APaletteTapAppendsToTheLastWaveAndADragUpwardsToTheWaveUnderIt) {
    EditorMonsterOrderLayer* editor = openWith({{"9"}, {"0", "1", "2"}});
    ASSERT_EQ(editor->getRows().size(), 2u);
    // The second wave shows 21 and 1.1, the entries at its own index in timelag and timeRaio.
    EXPECT_EQ(editor->getRows()[1].interval->getString(), "21");
    EXPECT_EQ(editor->getRows()[1].ratio->getString(), "1.1");
    tap(palette(4));
    frames(10);
    const Row& last = editor->getRows()[1];
    ASSERT_EQ(types(last), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(last.monsters.back()->getNameLabel()->getString(), "怪 5");
    EXPECT_EQ(last.monsters.back()->getPosition(), monster(1, 3)) << "slid to x 410 on its row";

    // Up out of the palette, released on the first wave's label: one monster for that wave.
    injector->touchBegan(0, palette(6));
    // The move is 20 up and only 2 sideways, so it lifts an icon out of the palette instead of
    // scrolling it.
    injector->touchMoved(0, palette(6) + engine::Vec2(2, 20));
    ASSERT_NE(editor->getDragged(), nullptr);
    EXPECT_EQ(editor->getDragged()->getType(), 6);
    // The release point (60, 515) is slightly off the label's centre, so the drop has to match an
    // area and not one exact point.
    injector->touchMoved(0, label(0) + engine::Vec2(10, 5));
    injector->touchEnded(0, label(0) + engine::Vec2(10, 5));
    frames(10);
    EXPECT_EQ(types(editor->getRows()[0]), (std::vector<int>{9, 6}));
    // The second wave still has its four monsters, which shows that a drop goes to the wave under
    // it and not to the last one.
    EXPECT_EQ(types(editor->getRows()[1]).size(), 4u);
    EXPECT_EQ(editor->getDragged(), nullptr);
    EXPECT_EQ(editor->getRows()[0].monsters.back()->getPosition(), monster(0, 1));
    // Released anywhere else, the dragged icon only goes away.
    drag(palette(2), engine::Vec2(500, 300));
    frames(2);
    EXPECT_EQ(editor->getDragged(), nullptr);
    // Two monsters in the first wave and four in the second, the same six as before this gesture.
    EXPECT_EQ(types(editor->getRows()[0]).size() + types(editor->getRows()[1]).size(), 6u);
}

TEST_F(WaveOrderEditorTest, ASidewaysPaletteMoveScrollsWithinItsLimitsAndNeverDrags) {
    EditorMonsterOrderLayer* editor = openWith({{}});
    // The cases run in order on one editor, so the offsets add up: -110, then -220. Adding 400
    // would give 180 and stops at 0; -600 less 300 would give -900 and stops at -630. Reordering
    // the cases changes the expected values.
    const struct {
        float dx, dy, offset;
    } cases[] = {{-110, 0, -110}, {-110, 30, -220}, {400, 0, 0},
                 {-300, 0, -300}, {-300, 0, -600},  {-300, 0, -630}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // Sideways first (more than 10 pixels), then up: it scrolls, it does not drag.
        injector->touchBegan(0, palette(4));
        injector->touchMoved(0, palette(4) + engine::Vec2(c.dx, 0));
        // The first move has already made this gesture a scroll, so the later 30 pixels upwards
        // must not lift an icon.
        injector->touchMoved(0, palette(4) + engine::Vec2(c.dx, c.dy));
        EXPECT_EQ(editor->getDragged(), nullptr);
        injector->touchEnded(0, palette(4) + engine::Vec2(c.dx, c.dy));
        frames(2);
        EXPECT_FLOAT_EQ(editor->getPaletteOffset(), c.offset);
        // The icons themselves move: the first one rests at x 50 and shifts by the whole offset.
        EXPECT_FLOAT_EQ(editor->getPalette()[0]->getPositionX(), 50 + c.offset);
        // Letting go after a scroll must not count as a palette tap, which would append to the
        // only wave.
        EXPECT_TRUE(editor->getRows()[0].monsters.empty());
    }
}

TEST_F(WaveOrderEditorTest, ARowTapRemovesAMonsterAndASidewaysDragScrollsTheRow) {
    EditorMonsterOrderLayer* editor = openWith({{"0", "1", "2", "3"}});
    tap(monster(0, 1) + engine::Vec2(3, 0));
    frames(10);
    ASSERT_EQ(types(editor->getRows()[0]), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(editor->getRows()[0].monsters[1]->getPosition(), monster(0, 1))
        << "the later ones slid 90 left";
    // The row keeps its offset as text with six decimals, so the comparison is with a string and
    // not a number.
    EXPECT_EQ(editor->getRows()[0].offset, "0.000000");

    drag(monster(0, 2), monster(0, 2) - engine::Vec2(100, 0));
    frames(2);
    EXPECT_EQ(types(editor->getRows()[0]).size(), 3u) << "a drag keeps every monster";
    EXPECT_EQ(editor->getRows()[0].offset, "-100.000000");
    EXPECT_EQ(editor->getRows()[0].monsters[0]->getPosition(), monster(0, 0) - engine::Vec2(100, 0));
    // From -100 a drag of 300 would reach 200, but the row stops at 0.
    drag(monster(0, 2), monster(0, 2) + engine::Vec2(300, 0));
    frames(2);
    EXPECT_EQ(editor->getRows()[0].offset, "0.000000") << "a row does not scroll right of its start";
    // A palette tap follows the scrolled row.
    drag(monster(0, 2), monster(0, 2) - engine::Vec2(50, 0));
    frames(2);
    tap(palette(1));
    frames(10);
    // The new monster has index 3, so its place is 140 + 270 = 410, less the 50 the row is
    // scrolled: x 360.
    EXPECT_EQ(editor->getRows()[0].monsters.back()->getPosition(), monster(0, 3) - engine::Vec2(50, 0));
}

TEST_F(WaveOrderEditorTest, TheListScrollsOnlyWithFiveWavesOrMoreUpToNinetyPerExtraWave) {
    // Up to four waves the limit is 0. Five allow 180 and six 270, which is 90 for each wave
    // beyond the third once the list scrolls at all.
    const struct {
        int waves;
        float most;
    } cases[] = {{1, 0}, {4, 0}, {5, 180}, {6, 270}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waves);
        EditorMonsterOrderLayer* editor = openWith(std::vector<std::vector<std::string>>(c.waves, {"1"}));
        ASSERT_EQ(static_cast<int>(editor->getRows().size()), c.waves);
        // The drag covers 350 pixels, more than the largest limit of 270, so the offset ends at
        // the limit in each case.
        drag(engine::Vec2(920, 200), engine::Vec2(920, 550), 7);
        frames(2);
        EXPECT_FLOAT_EQ(editor->getListOffset(), c.most);
        EXPECT_FLOAT_EQ(editor->getRows()[0].label->getPositionY(), 510 + c.most);
        EXPECT_FLOAT_EQ(editor->getRows()[0].monsters[0]->getPositionY(), 510 + c.most);
        // The interval text rests at y 500, ten below the label, and has to move by the same
        // amount as the rest of its row.
        EXPECT_FLOAT_EQ(editor->getRows()[0].interval->getPositionY(), 500 + c.most);
        drag(engine::Vec2(920, 550), engine::Vec2(920, 150), 7);
        frames(2);
        EXPECT_FLOAT_EQ(editor->getListOffset(), 0);
    }
}

TEST_F(WaveOrderEditorTest, DeletingTheFirstOfThreeRenumbersAndRaisesTheOthers) {
    EditorMonsterOrderLayer* editor = openWith({{"1"}, {"2"}, {"3", "3"}});
    // A tap on a wave's label deletes that wave.
    tap(label(0));
    frames(10);
    ASSERT_EQ(editor->getRows().size(), 2u);
    EXPECT_EQ(editor->getRows()[0].label->getString(), "第 1 波:");
    EXPECT_EQ(editor->getRows()[1].label->getString(), "第 2 波:");
    EXPECT_EQ(types(editor->getRows()[1]), (std::vector<int>{3, 3}));
    EXPECT_EQ(editor->getRows()[0].label->getPosition(), label(0));
    EXPECT_EQ(editor->getRows()[1].monsters[1]->getPosition(), monster(1, 1));
    // The mark of the second row belongs at 500 - 100 = 400. The row came from the third wave, so
    // it has moved up by one place.
    EXPECT_EQ(editor->getRows()[1].intervalMark->getPosition(), engine::Vec2(850, 400));
    // 21 was written for the old second wave, so the interval travels with its wave while the
    // label is numbered afresh.
    EXPECT_EQ(editor->getRows()[0].interval->getString(), "21");
}

TEST_F(WaveOrderEditorTest, SavingRebuildsTheThreeListsAndKeepsTheOtherKeys) {
    EditorMonsterOrderLayer* editor = openWith({{"2", "2"}, {}});
    // A tap on a mark opens its field.
    typeInto(editor->getRows()[1].interval, engine::Vec2(850, 400), "7.5");
    // One field is changed in each row and the other left alone, so the save must mix typed and
    // loaded values.
    typeInto(editor->getRows()[0].ratio, engine::Vec2(790, 500), "2");
    // This tap saves and leaves for LevelInitDataLayer, so the rows are not read again and the
    // result is checked in the file.
    tap(engine::Vec2(800, 595));
    ASSERT_NE(shown<LevelInitDataLayer>(), nullptr);
    engine::Dictionary* root = editortest::readPlist(writablePath("Test2levelData0.plist"));
    ASSERT_NE(root, nullptr);
    auto* data = static_cast<engine::Dictionary*>(root->objectForKey("wavedata"));
    auto* waves = static_cast<engine::Array*>(data->objectForKey("scene0level0"));
    ASSERT_EQ(waves->count(), 2);
    EXPECT_EQ(EditorDataFile::texts(waves->getObjectAtIndex(0)), (std::vector<std::string>{"2", "2"}));
    // The empty wave is written as an empty array. Dropping it would shift later waves against
    // their timelag and timeRaio entries.
    EXPECT_TRUE(EditorDataFile::texts(waves->getObjectAtIndex(1)).empty());
    EXPECT_EQ(EditorDataFile::texts(data->objectForKey("timelag")), (std::vector<std::string>{"20", "7.5"}));
    EXPECT_EQ(EditorDataFile::texts(data->objectForKey("timeRaio")), (std::vector<std::string>{"2", "1.1"}));
    EXPECT_EQ(data->valueForKey("note")->str(), "kept");
}

} // namespace
