// The first editor's barrier view on the fixture map and level (barrier 6 at map (520, 700) with
// a "place_id", barrier 12 at (1300, 600)): the half-size map and its place labels, taking a
// barrier out of the palette, the swipe that shows the palette again, moving, binning and
// saving in map coordinates.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "render/Sprite.h"
#include "render/tmx/TMXTiledMap.h"

namespace {

using editortest::EditorTest;

class FirstEditorBarrierTest : public EditorTest {
  protected:
    Editor_Enter_Layer* openBarriers(int level = 0) {
        writeOverlay("levelData/levelData60.plist",
                     editortest::readText(editortest::fixture("editor_level.plist")));
        useFixtureMap(60);
        Editor_Enter_Layer* view = openFirst(Editor_Enter_Layer::kBarrierView, 12, level);
        EXPECT_NE(view, nullptr);
        return view;
    }
    engine::Dictionary* record(Editor_Enter_Layer* view, int i) {
        return static_cast<engine::Dictionary*>(view->getLevel().getBarriers()->getObjectAtIndex(i));
    }
    std::string text(Editor_Enter_Layer* view, int i, const char* key) {
        return record(view, i)->valueForKey(key)->str();
    }
};

TEST_F(FirstEditorBarrierTest, TheMapShowsAtHalfSizeWithItsPlacesAndBarriers) {
    Editor_Enter_Layer* view = openBarriers();
    ASSERT_NE(view->getTiledMap(), nullptr);
    EXPECT_FLOAT_EQ(view->getTiledMap()->getScaleX(), 0.5f);
    ASSERT_EQ(view->getPlaceLabels().size(), 3u);
    const struct {
        const char* name;
        float x, y;
    } places[] = {{"tower0", 220, 220}, {"tower1", 620, 220}, {"tower2", 720, 420}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view->getPlaceLabels()[i]->getString(), places[i].name);
        EXPECT_EQ(view->getPlaceLabels()[i]->getPosition(), engine::Vec2(places[i].x, places[i].y));
    }
    EXPECT_EQ(view->getPalettePictures().size(), 67u);
    ASSERT_EQ(view->getPlacedBarriers().size(), 2u);
    EXPECT_EQ(view->getPlacedBarriers()[0]->getPosition(), engine::Vec2(260, 350));
    EXPECT_EQ(view->getPlacedBarriers()[1]->getPosition(), engine::Vec2(650, 300));
    EXPECT_TRUE(view->isPaletteShown());
}

TEST_F(FirstEditorBarrierTest, ABarrierTakenOutOfThePaletteHidesItAndASwipeShowsItAgain) {
    Editor_Enter_Layer* view = openBarriers();
    // Palette picture 1 stands at (240, 0).
    injector->touchBegan(0, engine::Vec2(240, 50));
    EXPECT_EQ(view->getGamekey(0), Editor_Enter_Layer::kBarrierPalette);
    injector->touchMoved(0, engine::Vec2(240, 150)); // straight up: the palette does not scroll
    EXPECT_EQ(view->getGamekey(0), Editor_Enter_Layer::kNewBarrier);
    EXPECT_FALSE(view->isPaletteShown());
    injector->touchMoved(0, engine::Vec2(400, 500));
    injector->touchEnded(0, engine::Vec2(400, 500));
    ASSERT_EQ(view->getLevel().getBarriers()->count(), 3);
    EXPECT_EQ(text(view, 2, "id"), "1");
    EXPECT_EQ(text(view, 2, "pos_x"), "800.000000");
    EXPECT_EQ(text(view, 2, "pos_y"), "1000.000000");
    EXPECT_EQ(view->getPlacedBarriers().back()->getPosition(), engine::Vec2(400, 500));
    frames(10);
    EXPECT_FLOAT_EQ(view->getButtons()[0]->getPositionY(), 680) << "the bin went up out of the screen";
    EXPECT_FALSE(view->isPaletteShown()) << "dropping does not bring the palette back";

    // A drag that starts between pictures only scrolls; one taken out and dropped on the
    // strip's place is placed there like anywhere else.
    const struct {
        float dy;
        bool toggles;
    } swipes[] = {{40, false}, {-49, false}, {60, true}, {-50, true}, {50, true}};
    bool shownNow = false;
    for (const auto& s : swipes) {
        SCOPED_TRACE(s.dy);
        drag(engine::Vec2(100, 300), engine::Vec2(100, 300 + s.dy));
        if (s.toggles) shownNow = !shownNow;
        EXPECT_EQ(view->isPaletteShown(), shownNow);
        frames(10);
    }
    ASSERT_TRUE(view->isPaletteShown());
    EXPECT_FLOAT_EQ(view->getButtons()[0]->getPositionY(), 580);
    drag(engine::Vec2(170, 50), engine::Vec2(170, 400)); // between pictures 0 (100) and 1 (240)
    EXPECT_EQ(view->getLevel().getBarriers()->count(), 3);
    injector->touchBegan(0, engine::Vec2(240, 50));
    injector->touchMoved(0, engine::Vec2(240, 200));
    injector->touchMoved(0, engine::Vec2(500, 40));
    injector->touchEnded(0, engine::Vec2(500, 40));
    ASSERT_EQ(view->getLevel().getBarriers()->count(), 4);
    EXPECT_EQ(text(view, 3, "pos_y"), "80.000000");
    // A sideways drag on the strip scrolls the palette under the finger (no frame has run: the
    // strip has not begun to slide away).
    drag(engine::Vec2(100, 50), engine::Vec2(40, 50));
    EXPECT_FLOAT_EQ(view->getPalettePictures()[1]->convertToWorldSpace(engine::Vec2()).x -
                        view->getPalettePictures()[0]->convertToWorldSpace(engine::Vec2()).x,
                    140);
    EXPECT_FLOAT_EQ(view->getPaletteHolder()->getPositionX(), 480 - 60);
}

TEST_F(FirstEditorBarrierTest, MovedBarriersKeepTheirOtherKeysAndOnlyTheShownBinDeletes) {
    Editor_Enter_Layer* view = openBarriers();
    drag(engine::Vec2(260, 360), engine::Vec2(300, 400));
    EXPECT_EQ(text(view, 0, "pos_x"), "600.000000");
    EXPECT_EQ(text(view, 0, "pos_y"), "800.000000");
    EXPECT_EQ(text(view, 0, "id"), "6");
    EXPECT_EQ(text(view, 0, "place_id"), "0");
    // Barrier 1 onto the bin.
    drag(engine::Vec2(650, 310), engine::Vec2(480, 580));
    ASSERT_EQ(view->getLevel().getBarriers()->count(), 1);
    EXPECT_EQ(view->getPlacedBarriers().size(), 1u);
    EXPECT_EQ(text(view, 0, "id"), "6");
    // With the bin hidden a drop there only moves the barrier.
    drag(engine::Vec2(100, 300), engine::Vec2(100, 400));
    frames(10);
    drag(engine::Vec2(300, 410), engine::Vec2(480, 580));
    ASSERT_EQ(view->getLevel().getBarriers()->count(), 1);
    EXPECT_EQ(text(view, 0, "pos_x"), "960.000000");
    EXPECT_EQ(text(view, 0, "pos_y"), "1160.000000");
    drag(engine::Vec2(100, 300), engine::Vec2(100, 400));
    frames(10);

    tap(engine::Vec2(880, 580)); // save
    EXPECT_EQ(bannerOn(view), "保存成功");
    engine::Dictionary* root = editortest::readPlist(writablePath("levelData60.plist"));
    ASSERT_NE(root, nullptr);
    auto* barriers = static_cast<engine::Array*>(root->objectForKey("barrier"));
    ASSERT_EQ(barriers->count(), 1);
    auto* saved = static_cast<engine::Dictionary*>(barriers->getObjectAtIndex(0));
    EXPECT_EQ(saved->valueForKey("pos_x")->str(), "960.000000");
    EXPECT_EQ(saved->valueForKey("place_id")->str(), "0");
    // Read again and saved unmoved, a barrier keeps its position.
    tap(engine::Vec2(80, 580)); // back
    frames(2);
    tap(design(480, 260)); // the menu's barrier view
    frames(2);
    view = shown<Editor_Enter_Layer>();
    ASSERT_EQ(view->getPlacedBarriers().size(), 1u);
    EXPECT_EQ(view->getPlacedBarriers()[0]->getPosition(), engine::Vec2(480, 580));
}

TEST_F(FirstEditorBarrierTest, AMapThatDoesNotLoadLeavesTheViewWithoutIt) {
    Editor_Enter_Layer* view = openBarriers(1); // level 61 has no map
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTiledMap(), nullptr);
    EXPECT_TRUE(view->getPlaceLabels().empty());
    EXPECT_EQ(view->getPalettePictures().size(), 67u);
    drag(engine::Vec2(240, 50), engine::Vec2(240, 300));
    EXPECT_EQ(view->getLevel().getBarriers()->count(), 1);
}

} // namespace
