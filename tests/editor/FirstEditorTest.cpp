// The first editor's frame and simple views: the pressed and action codes and when they act,
// the choice of chapter map and battle, the menu's ways, and the base values as shown, typed,
// discarded and saved.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "base/Dictionary.h"
#include "files/Plist.h"
#include "render/Sprite.h"
#include "screens/campaign/AboutScene.h"

namespace {

using editortest::EditorTest;

// Drives the first editor through injected touches and counted frames, then reads the result from
// the layer, the director's scene stack and the saved plist. The view and the chosen map and
// battle are statics of enterEditor, so they outlive a layer, and each test opens its view through
// openFirst before touching anything. A change of view brings a new layer, so a test must fetch
// the layer again with current() instead of using the old pointer.
class FirstEditorTest : public EditorTest {
  protected:
    // The first editor's layer now shown, on view `view`.
    Editor_Enter_Layer* current(int view) {
        Editor_Enter_Layer* layer = shown<Editor_Enter_Layer>();
        // EXPECT rather than ASSERT, because gtest's fatal checks cannot stand in a function that
        // returns a value. The layer can therefore come back null after a failure.
        EXPECT_NE(layer, nullptr);
        EXPECT_EQ(enterEditor::ViewId, view);
        return layer;
    }
    // Must run before the view opens. The 60 matches map 12, battle 0, with five battles to a map:
    // 12 * 5 + 0.
    void useFixtureLevel() {
        writeOverlay("levelData/levelData60.plist",
                     editortest::readText(editortest::fixture("editor_level.plist")));
    }
};

TEST_F(FirstEditorTest, NextActsInTheNextFrameWhileTheFingerIsDownAndIgnoresOtherTouches) {
    Editor_Enter_Layer* choice = openFirst(Editor_Enter_Layer::kChoiceView);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getGamekey(0), -1);
    EXPECT_EQ(choice->getGamekey(1), -1);
    typeInto(choice->getSceneField(), design(550, 380), "12");
    typeInto(choice->getLevelField(), design(550, 280), "3");

    injector->touchBegan(0, design(610, 120));
    // Slot 1 holds the action for the next frame and slot 0 the button still held down. Next fills
    // slot 1 on the press itself.
    EXPECT_EQ(choice->getGamekey(1), 1) << "the next button needs no release";
    // A touch while the action waits is taken and ignored, even on the back button.
    injector->touchBegan(1, design(350, 120));
    EXPECT_EQ(choice->getGamekey(0), -1);
    frames(1);
    Editor_Enter_Layer* menu = current(Editor_Enter_Layer::kMenuView);
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu, choice);
    EXPECT_EQ(enterEditor::SceneNumber, 12);
    EXPECT_EQ(enterEditor::LevelNumber, 3);
    injector->touchEnded(0, design(610, 120));
    injector->touchEnded(1, design(350, 120));
    frames(2);
    EXPECT_EQ(current(Editor_Enter_Layer::kMenuView), menu) << "the releases do nothing on the new view";
}

TEST_F(FirstEditorTest, BackActsOnlyAfterTheReleaseWhereverItEndsAndPushesTheCredits) {
    openFreshSave();
    enterEditor::SceneNumber = 4;
    // Map 4 and battle 2 are not zero, so the zeros checked at the end prove a reset.
    Editor_Enter_Layer* choice = openFirst(Editor_Enter_Layer::kChoiceView, 4, 2);
    injector->touchBegan(0, design(350, 120));
    // Three frames with the finger still down show that time alone does not trigger back: the code
    // stays in slot 0 and the scene stack stays at one.
    frames(3);
    EXPECT_EQ(choice->getGamekey(0), 0);
    EXPECT_EQ(choice->getButtons()[0]->getOpacity(), 150) << "the pressed back button is dimmed";
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    // The finger lifts far from the button at (350, 120), and back is still taken: its code 0
    // moves into the action slot, to be carried out in the next frame.
    injector->touchEnded(0, design(900, 600));
    EXPECT_EQ(choice->getGamekey(1), 0);
    frames(1);
    settle();
    ASSERT_EQ(director->getSceneStackSize(), 2u) << "the credits are pushed over the editor";
    EXPECT_NE(shown<AboutScene>(), nullptr);
    EXPECT_EQ(enterEditor::SceneNumber, 0);
    EXPECT_EQ(enterEditor::LevelNumber, 0);
}

TEST_F(FirstEditorTest, ABattleOutsideZeroToFourOrANegativeMapKeepsTheChoiceWithABanner) {
    struct Case {
        const char *scene, *level;
        bool accepted;
    };
    // Battle 5 is the first past the upper limit. The pair of an empty and a non-numeric text is
    // accepted, so a lack of digits alone does not bring the banner.
    const Case cases[] = {
        {"0", "5", false}, {"-1", "0", false}, {"2", "-3", false}, {"", "x", true}, {"3", "4", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " / " + c.level);
        Editor_Enter_Layer* choice = openFirst(Editor_Enter_Layer::kChoiceView);
        choice->getSceneField()->setString(c.scene);
        choice->getLevelField()->setString(c.level);
        tap(design(610, 120));
        frames(2);
        if (c.accepted) {
            EXPECT_NE(current(Editor_Enter_Layer::kMenuView), nullptr);
            continue;
        }
        // The same pointer is expected: a refusal leaves the layer in place, and the banner hangs
        // on it.
        EXPECT_EQ(current(Editor_Enter_Layer::kChoiceView), choice);
        EXPECT_NE(bannerOn(choice).find("超出范围"), std::string::npos);
        EXPECT_EQ(enterEditor::SceneNumber, 0);
    }
    // Runs after all five pairs, so it covers the accepted one too. rfind with position 0 matches
    // only at the start of the name, so npos means the name does not begin with "levelData".
    for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename().string().rfind("levelData", 0), std::string::npos)
            << "no level file is written";
}

TEST_F(FirstEditorTest, TheMenuOpensEachViewAndItsMonsterButtonOnlyClearsTheCode) {
    const struct {
        int button, view;
    } cases[] = {{0, Editor_Enter_Layer::kMenuView},
                 {1, Editor_Enter_Layer::kBaseView},
                 {2, Editor_Enter_Layer::kWaveView},
                 {3, Editor_Enter_Layer::kBarrierView},
                 {4, Editor_Enter_Layer::kChoiceView}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Editor_Enter_Layer* menu = openFirst(Editor_Enter_Layer::kMenuView, 2, 3);
        // Buttons stand 80 apart downwards from y 500, so button 3 is tapped at y 260.
        tap(design(480, 500 - 80.0f * c.button));
        EXPECT_EQ(menu->getGamekey(1), c.button);
        frames(2);
        Editor_Enter_Layer* now = current(c.view);
        // Button 0 must leave the very same layer with its code back at -1, while the others must
        // bring a new layer whose code is clear as well.
        EXPECT_EQ(now == menu, c.button == 0);
        EXPECT_EQ(now->getGamekey(1), -1);
        // Going back to the choice forgets the map number; the other views keep map 2.
        EXPECT_EQ(enterEditor::SceneNumber, c.view == Editor_Enter_Layer::kChoiceView ? 0 : 2);
    }
}

TEST_F(FirstEditorTest, BaseValuesShowTwoDecimalsDropUnsavedTypingAndSaveSixDecimals) {
    useFixtureLevel();
    Editor_Enter_Layer* base = openFirst(Editor_Enter_Layer::kBaseView, 12, 0);
    std::vector<std::string> shownTexts;
    for (engine::TextFieldTTF* field : base->getBaseFields())
        shownTexts.push_back(field->getString());
    EXPECT_EQ(shownTexts, (std::vector<std::string>{"15.00", "640.00", "0.00", "0.50", "1.25"}));

    typeInto(base->getBaseFields()[0], design(450, 450), "99");
    tap(design(700, 240)); // back, without saving
    frames(2);
    tap(design(480, 420)); // the menu's base values
    frames(2);
    // Fetched again, because going to the menu and back has built a new layer that reads its
    // values afresh.
    base = current(Editor_Enter_Layer::kBaseView);
    EXPECT_EQ(base->getBaseFields()[0]->getString(), "15.00") << "unsaved typing is dropped";
    // The save goes to the writable folder, apart from the overlay the fixture was put in, so a
    // missing file here proves that typing and leaving wrote nothing.
    EXPECT_FALSE(editortest::exists(writablePath("levelData60.plist")));

    typeInto(base->getBaseFields()[0], design(450, 450), "10");
    // The trailing letter is dropped on saving: "2.5x" ends up as 2.500000.
    typeInto(base->getBaseFields()[4], design(450, 50), "2.5x");
    tap(design(700, 400)); // save
    frames(1);
    EXPECT_EQ(bannerOn(base), "保存成功");
    bool ok = false;
    engine::Dictionary* root =
        engine::plist::parseDictionary(editortest::readText(writablePath("levelData60.plist")), &ok);
    ASSERT_TRUE(ok);
    auto* map = static_cast<engine::Dictionary*>(root->objectForKey("map"));
    // The fields map to the keys in order: field 0 is hp and field 4 is enemy_scale. The three
    // untouched ones are written again too, so 640.00 becomes 640.000000.
    EXPECT_EQ(map->valueForKey("hp")->str(), "10.000000");
    EXPECT_EQ(map->valueForKey("gold")->str(), "640.000000");
    EXPECT_EQ(map->valueForKey("barrier_gold_scale")->str(), "0.000000");
    EXPECT_EQ(map->valueForKey("barrier_hp_scale")->str(), "0.500000");
    EXPECT_EQ(map->valueForKey("enemy_scale")->str(), "2.500000");
    // The banner slides in, waits and goes.
    frames(60 * 3);
    EXPECT_EQ(bannerOn(base), "");
}

} // namespace
