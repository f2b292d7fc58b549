// Screenshots a person looks at, drawn by the software renderer over the staged content and the
// fixture map and level: the first editor's wave and barrier views, the second editor's wave
// order editor and its map editor (at 960 x 640 and 1280 x 720). Written to $QX_SCREENSHOT_DIR
// (else screenshots/).
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorTestSupport.h"
#include "ScreenshotSupport.h"
#include "editor/EditorMapLayer.h"
#include "editor/EditorMonsterOrderLayer.h"
#include "editor/EditorTower.h"

namespace {

// Runs each editor screen at every listed view size, writes a picture of it and makes one coarse
// check that something was drawn. SetUp builds on the shared fixture, then swaps in real text
// measuring and an offscreen renderer and puts the fixture level and map in place as number 60.
// Each test opens a screen, brings it into a state worth looking at and hands shoot two points
// whose colours must differ. Points are mostly given in the 960 x 640 design and converted by
// design().
struct Size {
    float w, h;
};

class EditorScreenshotTest : public editortest::EditorTest, public testing::WithParamInterface<Size> {
  protected:
    // The size goes to the base constructor so that the director, the scale set and design() all
    // work with the same view.
    EditorScreenshotTest() : EditorTest(GetParam().w, GetParam().h) {}
    void SetUp() override {
        // The final 0 keeps a driver already chosen in the environment; the dummy one is only a
        // fallback for machines without a display.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        EditorTest::SetUp();
        engine::TextMeasurer::set(nullptr); // the real font: the texts are drawn
        // install returns the mode it really set up, so the test stops here if it is not the
        // offscreen one.
        ASSERT_EQ(
            engine::RenderSetup::install(engine::RenderMode::Offscreen, "editor", int(width), int(height)),
            engine::RenderMode::Offscreen);
        writeOverlay("levelData/levelData60.plist",
                     editortest::readText(editortest::fixture("editor_level.plist")));
        useFixtureMap(60);
    }
    // Draws a frame, writes it, and checks the pixel at `at` is not the colour at `other`.
    void shoot(const std::string& name, const engine::Vec2& at, const engine::Vec2& other) {
        frames(1);
        // The width in the name keeps the two sizes apart, as in "editor1_wave_view_960".
        const engine::Image shot =
            testsupport::writeScreenshot(director, name + "_" + std::to_string(int(width)));
        ASSERT_EQ(shot.getWidth(), int(width));
        const auto pixel = [&](const engine::Vec2& p) {
            // View points count y from the bottom and image rows from the top, so at height 640 a
            // point with y = 510 lies in row 640 - 1 - 510 = 129.
            return shot.pixel(static_cast<int>(p.x), static_cast<int>(height - 1 - p.y));
        };
        const engine::Color4B a = pixel(at), b = pixel(other);
        EXPECT_TRUE(a.r != b.r || a.g != b.g || a.b != b.b) << name << ": the marked part is drawn";
    }
};

TEST_P(EditorScreenshotTest, TheFirstEditorsWaveView) {
    Editor_Enter_Layer* view = openFirst(Editor_Enter_Layer::kWaveView, 12, 0);
    ASSERT_NE(view, nullptr);
    tap(design(760, 610)); // a fourth wave
    tap(design(560, 40));  // with enemy 5
    tap(design(760, 40));  // and enemy 7
    frames(20);
    shoot("editor1_wave_view", design(140, 510), design(900, 150));
}

TEST_P(EditorScreenshotTest, TheFirstEditorsBarrierView) {
    Editor_Enter_Layer* view = openFirst(Editor_Enter_Layer::kBarrierView, 12, 0);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getTiledMap(), nullptr);
    frames(5);
    shoot("editor1_barrier_view", design(480, 50), design(480, 320));
}

TEST_P(EditorScreenshotTest, TheSecondEditorsWaveOrderEditor) {
    // The key scene0level0 has to match setNumber(0, 0) below. It holds two waves, and timelag and
    // timeRaio have one entry for each.
    writeWritable(
        "Test2levelData0.plist",
        "<plist><dict><key>wavedata</key><dict><key>scene0level0</key><array>"
        "<array><string>0</string><string>3</string><string>3</string><string>12</string></array>"
        "<array><string>5</string><string>16</string></array></array>"
        "<key>timelag</key><array><string>10</string><string>6</string></array>"
        "<key>timeRaio</key><array><string>1</string><string>1.5</string></array></dict></dict></plist>");
    // The numbers are static and must be set before myCreate, which takes no arguments.
    EditorMonsterOrderLayer::setNumber(0, 0);
    director->replaceScene(EditorMonsterOrderLayer::myCreate());
    EditorMonsterOrderLayer* editor = shown<EditorMonsterOrderLayer>();
    ASSERT_NE(editor, nullptr);
    shoot("editor2_wave_order", design(140, 410), design(600, 300));
}

TEST_P(EditorScreenshotTest, TheSecondEditorsMapEditorOverTheFixtureMap) {
    // SetUp supplied only map60.tmx, while this screen is opened with numbers 0, 0 and needs
    // map0.tmx.
    useFixtureMap(0);
    writeWritable("Test2levelData0.plist",
                  "<plist><dict><key>DataPreset</key><dict><key>DataPresetTown</key><array>"
                  "<array><string>3</string><string>1</string><string>tower1</string></array></array>"
                  "<key>DataPresetBarrier</key><array><array><string>6</string><string>700</string>"
                  "<string>900</string></array></array></dict></dict></plist>");
    EditorMapLayer::setNumber(0, 0);
    director->replaceScene(EditorMapLayer::myEditorMapLayerCreate());
    EditorMapLayer* editor = shown<EditorMapLayer>();
    ASSERT_NE(editor, nullptr);
    drag(design(480, 300), design(480, 400)); // the tower palette and the bin slide in
    frames(40);
    ASSERT_EQ(editor->getShownPalette(), EditorMapLayer::kTowerPalette);
    // The preset file lists one tower; without this check the index 0 below could run past an
    // empty list.
    ASSERT_EQ(editor->getPlacedTowers().size(), 1u);
    // The tower's position is already in view pixels, so it does not go through design().
    shoot("editor2_map_editor", editor->getPlacedTowers()[0]->getPosition(), design(480, 320));
}

INSTANTIATE_TEST_SUITE_P(Views, EditorScreenshotTest, testing::Values(Size{960, 640}, Size{1280, 720}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // Test names may hold only letters, digits and underscores;
                             // converting the float to int first avoids the dot of "960.000000".
                             return std::to_string(int(info.param.w)) + "x" +
                                    std::to_string(int(info.param.h));
                         });

} // namespace
