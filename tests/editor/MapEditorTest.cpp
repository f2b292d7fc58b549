// The second editor's map editor over the fixture map (places tower0 (400, 400), tower1
// (1200, 400), tower2 (1400, 800), 80 x 60, lower-left map coordinates; routes way0, way1): the
// palettes' swipes and their 0.6 s lock, towers onto places and their levels, barriers out of
// their palette, the bin, and the "DataPreset" save.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/EditorBarrier.h"
#include "editor/EditorDataFile.h"
#include "editor/EditorMapLayer.h"
#include "editor/EditorTower.h"
#include "editor/LevelInitDataLayer.h"

namespace {

using editortest::EditorTest;
using Map = EditorMapLayer;

class MapEditorTest : public EditorTest {
  protected:
    explicit MapEditorTest(float w = 960, float h = 640) : EditorTest(w, h) {}

    EditorMapLayer* openMap(const std::string& body = "") {
        useFixtureMap(0);
        if (!body.empty()) writeWritable("Test2levelData0.plist", "<plist><dict>" + body + "</dict></plist>");
        EditorMapLayer::setNumber(0, 0);
        director->replaceScene(EditorMapLayer::myEditorMapLayerCreate());
        return shown<EditorMapLayer>();
    }
    engine::Dictionary* savedPreset() {
        engine::Dictionary* root = editortest::readPlist(writablePath("Test2levelData0.plist"));
        return root ? dynamic_cast<engine::Dictionary*>(root->objectForKey("DataPreset")) : nullptr;
    }
    static std::vector<std::vector<std::string>> entries(engine::Dictionary* preset, const char* key) {
        std::vector<std::vector<std::string>> out;
        if (auto* list = dynamic_cast<engine::Array*>(preset->objectForKey(key)))
            for (engine::Ref* e : *list)
                out.push_back(EditorDataFile::texts(e));
        return out;
    }
};

TEST_F(MapEditorTest, SwipesShowSwapAndHideThePalettesAndLockTouchesForSixTenths) {
    EditorMapLayer* editor = openMap();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->getTiledMap(), nullptr);
    ASSERT_EQ(editor->getPlaces().size(), 3u);
    EXPECT_EQ(editor->getShownPalette(), Map::kNoPalette);
    const struct {
        float dy;
        int shownAfter;
        float binY;
    } steps[] = {{80, Map::kTowerPalette, 590},        {60, Map::kBarrierPaletteShown, 590},
                 {-60, Map::kNoPalette, 790},          {51, Map::kBarrierPaletteShown, 590},
                 {50, Map::kBarrierPaletteShown, 590}, {-80, Map::kNoPalette, 790},
                 {-80, Map::kNoPalette, 790}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.dy);
        swipe(s.dy);
        EXPECT_EQ(editor->getShownPalette(), s.shownAfter);
        EXPECT_FLOAT_EQ(editor->getBinImage()->getPositionY(), s.binY);
    }
    EXPECT_FLOAT_EQ(editor->getTowerPalette()[0]->getPositionY(), -120);
    EXPECT_FLOAT_EQ(editor->getBarrierPalette()[0]->getPositionY(), -190);

    // The lock: for 0.6 s after a move a swipe is refused; then it works again. (The barrier
    // palette was hidden last, so it is the one shown next.)
    drag(design(480, 300), design(480, 400));
    frames(1);
    EXPECT_EQ(editor->getShownPalette(), Map::kBarrierPaletteShown);
    EXPECT_EQ(editor->getPendingCode(), Map::kPaletteLock);
    frames(30);
    drag(design(480, 300), design(480, 400));
    frames(1);
    EXPECT_EQ(editor->getShownPalette(), Map::kBarrierPaletteShown) << "refused while locked";
    frames(10);
    EXPECT_EQ(editor->getPendingCode(), -1);
    drag(design(480, 300), design(480, 400));
    frames(1);
    EXPECT_EQ(editor->getShownPalette(), Map::kTowerPalette);
}

TEST_F(MapEditorTest, ATowerOnAPlaceIsSavedWithItsLevelAndOneOffEveryPlaceIsNot) {
    EditorMapLayer* editor = openMap();
    swipe(80); // the tower palette
    // Tower 2 of the palette stands at (330, 80); place tower1's centre is (620, 215).
    injector->touchBegan(0, engine::Vec2(330, 80));
    EXPECT_EQ(editor->getShownPalette(), Map::kNoPalette) << "taking a tower hides the palette at once";
    injector->touchMoved(0, engine::Vec2(500, 200));
    injector->touchMoved(0, engine::Vec2(620, 215));
    injector->touchEnded(0, engine::Vec2(620, 215));
    frames(2);
    ASSERT_EQ(editor->getPlacedTowers().size(), 1u);
    EXPECT_EQ(editor->getPlacedTowers()[0]->getPosition(), engine::Vec2(620, 215));
    EXPECT_EQ(editor->getPendingCode(), -1) << "that lock ends in the next frame";

    swipe(80);
    injector->touchBegan(0, engine::Vec2(150, 80)); // tower 0
    injector->touchEnded(0, engine::Vec2(150, 80)); // in the same frame: it joins once the slide ends
    frames(2);
    ASSERT_EQ(editor->getPlacedTowers().size(), 2u);
    drag(engine::Vec2(150, 80), engine::Vec2(300, 500));
    frames(2);
    EXPECT_EQ(editor->getCurrentTower(), 1);
    EXPECT_EQ(editor->getPlacedTowers()[1]->getPosition(), engine::Vec2(300, 500));

    // The tower on the place becomes current; typing 3 sets its level.
    tap(engine::Vec2(625, 220));
    frames(2);
    EXPECT_EQ(editor->getCurrentTower(), 0);
    swipe(80);
    tap(engine::Vec2(50, 80)); // the level input
    ASSERT_TRUE(editor->getLevelField()->isAttached());
    engine::TextFieldTTF::injectText("3");
    frames(1);
    EXPECT_EQ(editor->getPlacedTowers()[0]->getLevel(), 3);
    EXPECT_EQ(editor->getPlacedTowers()[0]->getLvLabel()->getString(), "3");
    EXPECT_EQ(editor->getLevelField()->getString(), "");
    EXPECT_EQ(editor->getPlacedTowers()[1]->getLevel(), 0);

    tap(engine::Vec2(900, 80)); // save
    ASSERT_NE(shown<LevelInitDataLayer>(), nullptr);
    engine::Dictionary* preset = savedPreset();
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(entries(preset, "DataPresetTown"),
              (std::vector<std::vector<std::string>>{{"2", "3", "tower1"}}));
    EXPECT_TRUE(entries(preset, "DataPresetBarrier").empty());
}

TEST_F(MapEditorTest, BarriersLeaveTheirPaletteUnderTheFingerAndTheBinTakesTowersAndBarriers) {
    editortest::Warnings warnings;
    EditorMapLayer* editor =
        openMap("<key>DataPreset</key><dict><key>DataPresetTown</key><array>"
                "<array><string>1</string><string>0</string><string>tower9</string></array>"
                "<array><string>4</string><string>2</string><string>tower2</string></array>"
                "</array></dict>");
    ASSERT_EQ(editor->getPlacedTowers().size(), 1u) << "a tower on no place of the map is not shown";
    EXPECT_TRUE(warnings.contains("tower9")) << "but logged";
    EXPECT_EQ(editor->getPlacedTowers()[0]->getPosition(), engine::Vec2(720, 415));
    swipe(80);
    swipe(80); // the barrier palette
    ASSERT_EQ(editor->getShownPalette(), Map::kBarrierPaletteShown);
    drag(engine::Vec2(600, 60), engine::Vec2(400, 60));
    frames(2);
    EXPECT_FLOAT_EQ(editor->getBarrierPalette()[3]->getPositionX(), 600 - 200) << "the palette scrolled";
    // Barrier 3 now stands at x 400: up out of the palette's band it comes off under the finger.
    injector->touchBegan(0, engine::Vec2(400, 60));
    injector->touchMoved(0, engine::Vec2(400, 120));
    injector->touchMoved(0, engine::Vec2(420, 300));
    injector->touchMoved(0, engine::Vec2(300, 320));
    injector->touchEnded(0, engine::Vec2(300, 320));
    frames(2);
    ASSERT_EQ(editor->getPlacedBarriers().size(), 1u);
    EXPECT_EQ(editor->getPlacedBarriers()[0]->getId(), 3);
    EXPECT_EQ(editor->getPlacedBarriers()[0]->getPosition(), engine::Vec2(300, 320));
    // A second one, then dropped on the bin.
    drag(engine::Vec2(400, 60), engine::Vec2(400, 400));
    frames(2);
    ASSERT_EQ(editor->getPlacedBarriers().size(), 2u);
    drag(engine::Vec2(400, 420), engine::Vec2(480, 590));
    frames(2);
    ASSERT_EQ(editor->getPlacedBarriers().size(), 1u);
    // The preset tower too: then no tower is current, and a typed level goes nowhere.
    drag(engine::Vec2(720, 415), engine::Vec2(480, 590));
    frames(2);
    EXPECT_TRUE(editor->getPlacedTowers().empty());
    EXPECT_EQ(editor->getCurrentTower(), -1);
    editor->getLevelField()->setString("5");
    frames(1);
    swipe(-80);
    swipe(80); // the barrier palette was hidden last: it comes back; swap to the towers for the save
    swipe(80);
    ASSERT_EQ(editor->getShownPalette(), Map::kTowerPalette);
    tap(engine::Vec2(900, 80));
    ASSERT_NE(shown<LevelInitDataLayer>(), nullptr);
    engine::Dictionary* preset = savedPreset();
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(entries(preset, "DataPresetTown"),
              (std::vector<std::vector<std::string>>{{"1", "0", "tower9"}}))
        << "the tower on no place is written back as read";
    EXPECT_EQ(entries(preset, "DataPresetBarrier"),
              (std::vector<std::vector<std::string>>{{"3", "600.000000", "640.000000"}}));
}

TEST_F(MapEditorTest, RouteLabelsStandAtEachRoutesEndsInColoursThatRepeatAfterSix) {
    // A map of seven short routes.
    std::string tmx =
        "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"30\" height=\"20\" tilewidth=\"64\" "
        "tileheight=\"64\">";
    for (int k = 0; k < 7; ++k)
        tmx += "<objectgroup name=\"way" + std::to_string(k) + "\"><object name=\"way" + std::to_string(k) +
               "_0\" x=\"" + std::to_string(100 + 200 * k) +
               "\" y=\"100\"><point/></object><object name=\"way" + std::to_string(k) + "_1\" x=\"" +
               std::to_string(100 + 200 * k) + "\" y=\"900\"><point/></object></objectgroup>";
    tmx += "</map>";
    writeOverlay("map1.tmx", tmx);
    EditorMapLayer::setNumber(0, 1);
    director->replaceScene(EditorMapLayer::myEditorMapLayerCreate());
    EditorMapLayer* editor = shown<EditorMapLayer>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->getRouteLabels().size(), 14u);
    EXPECT_EQ(editor->getRouteLabels()[0]->getString(), "入口 0");
    EXPECT_EQ(editor->getRouteLabels()[1]->getString(), "基地 0");
    EXPECT_EQ(editor->getRouteLabels()[0]->getPosition(), engine::Vec2(100, 1180));
    EXPECT_EQ(editor->getRouteLabels()[1]->getPosition(), engine::Vec2(100, 380));
    const engine::Color4B colours[] = {{255, 0, 0, 255}, {255, 127, 0, 255}, {255, 255, 0, 255},
                                       {0, 255, 0, 255}, {0, 0, 255, 255},   {255, 0, 255, 255},
                                       {255, 0, 0, 255}};
    for (int k = 0; k < 7; ++k) {
        const engine::Color4B c = editor->getRouteLabels()[2 * k]->getTextColor();
        EXPECT_EQ((std::vector<int>{c.r, c.g, c.b}),
                  (std::vector<int>{colours[k].r, colours[k].g, colours[k].b}))
            << k;
    }
    EXPECT_TRUE(editor->getPlaces().empty());

    // A level whose map does not load: the editor opens without it and still works.
    EditorMapLayer::setNumber(13, 0);
    director->replaceScene(EditorMapLayer::myEditorMapLayerCreate());
    editor = shown<EditorMapLayer>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getTiledMap(), nullptr);
    EXPECT_TRUE(editor->getRouteLabels().empty());
    swipe(80);
    EXPECT_EQ(editor->getShownPalette(), Map::kTowerPalette);
}

class MapEditorWideTest : public MapEditorTest {
  protected:
    MapEditorWideTest() : MapEditorTest(1440, 960) {}
};

TEST_F(MapEditorWideTest, ABarrierAtPixelThreeHundredIsSavedAtFourHundredWhenXScaleIsOneAndAHalf) {
    EditorMapLayer* editor = openMap();
    swipe(80);
    swipe(80);
    ASSERT_EQ(editor->getShownPalette(), Map::kBarrierPaletteShown);
    // Barrier 0 stands at design x 150 (pixel 225), its band from pixel y 15.
    injector->touchBegan(0, engine::Vec2(225, 60));
    injector->touchMoved(0, engine::Vec2(225, 400));
    injector->touchMoved(0, engine::Vec2(300, 450));
    injector->touchEnded(0, engine::Vec2(300, 450));
    frames(2);
    swipe(-80);
    swipe(80);
    swipe(80); // back to the towers, whose save button stands at design (900, 80)
    tap(design(900, 80));
    ASSERT_NE(shown<LevelInitDataLayer>(), nullptr);
    engine::Dictionary* preset = savedPreset();
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(entries(preset, "DataPresetBarrier"),
              (std::vector<std::vector<std::string>>{{"0", "400.000000", "600.000000"}}));
}

} // namespace
