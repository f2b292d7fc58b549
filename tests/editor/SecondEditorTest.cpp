// The second editor's menu, scene choice, monster data and base values screens: their buttons,
// the numbers they pass on, what they show from the enemy table and the file, and what each
// save writes while keeping the other screens' keys.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/ChooiseSceneDataLayer.h"
#include "editor/EditorDataFile.h"
#include "editor/LevelInitDataLayer.h"
#include "editor/LevelMonsterDataLayer.h"
#include "editor/MenuScene.h"
#include "render/Sprite.h"
#include "screens/campaign/AboutScene.h"

namespace {

using editortest::EditorTest;

// Opens the screens one or two at a time and looks at the texts they show, the static scene and
// level numbers behind them and the files they save. Those numbers outlive the screens and pick
// the file, so they are set before a data screen is opened. The tests with file cases reuse one
// file name and remove the file before each round. They change one field, save, and compare the
// file with the shown texts plus that one change.
class SecondEditorTest : public EditorTest {
  protected:
    // T is the layer expected on the new scene. Callers that go on to use the layer assert it
    // first; others call this only to change the screen.
    template <class T> T* open(engine::Scene* scene) {
        director->replaceScene(scene);
        return shown<T>();
    }
    std::string file(int scene, int level) { return writablePath(EditorDataFile::fileName(scene, level)); }
    void writeFile(int scene, int level, const std::string& body) {
        writeWritable(EditorDataFile::fileName(scene, level), "<plist><dict>" + body + "</dict></plist>");
    }
    static std::string texts(const std::vector<std::string>& items) {
        std::string s = "<array>";
        for (const auto& i : items)
            s += "<string>" + i + "</string>";
        return s + "</array>";
    }
    static std::vector<std::string> listAt(engine::Dictionary* root, const char* key) {
        return EditorDataFile::texts(root ? root->objectForKey(key) : nullptr);
    }
    // The enemy table's column `key` for the 17 types, as the screen reads it.
    static std::vector<std::string> table(const char* key) {
        std::vector<std::string> out;
        engine::Array* rows = engine::arrayFromFile("enemyInfo.plist");
        // File order is kept, so element i belongs to row i of the screen's columns.
        for (engine::Ref* r : *rows)
            out.push_back(static_cast<engine::Dictionary*>(r)->valueForKey(key)->str());
        return out;
    }
};

TEST_F(SecondEditorTest, TheMenuCancelsAPressLeftBehindAndLeadsToTheChoiceOrTheCredits) {
    openFreshSave();
    MenuScene* menu = open<MenuScene>(MenuScene::scene());
    ASSERT_NE(menu, nullptr);
    const engine::Vec2 edit = design(480, 450);
    injector->touchBegan(0, edit);
    // Opacity 150 marks the pressed button and 255 the released one, in step with the pressed
    // code.
    EXPECT_EQ(menu->getButton(MenuScene::kEdit)->getOpacity(), 150);
    injector->touchMoved(0, edit + engine::Vec2(0, 10));
    EXPECT_EQ(menu->getPressedCode(), MenuScene::kEdit) << "a move inside keeps it pressed";
    injector->touchMoved(0, design(480, 380));
    // Moving 70 design units down leaves the button and ends the press for good: the touch is
    // released back on the button below and still starts nothing.
    EXPECT_EQ(menu->getPressedCode(), -1);
    EXPECT_EQ(menu->getButton(MenuScene::kEdit)->getOpacity(), 255);
    injector->touchEnded(0, edit);
    frames(40);
    EXPECT_EQ(shown<MenuScene>(0), menu) << "a cancelled press does nothing";

    tap(edit);
    EXPECT_NE(shown<ChooiseSceneDataLayer>(), nullptr);
    open<MenuScene>(MenuScene::scene());
    tap(design(480, 300));
    EXPECT_NE(shown<AboutScene>(), nullptr);
}

TEST_F(SecondEditorTest, TheChoiceCountsFromOneAndRefusesLevelsBeyondFive) {
    // The result is the text's number less one, except that 0 and text without a number count as
    // 1. A negative number is not caught at this point: "-3" gives -4, and it is left to the
    // button's range check to refuse such a scene.
    const struct {
        const char* text;
        int number;
    } numbers[] = {{"1", 0}, {"3", 2}, {"0", 0}, {"", 0}, {"x", 0}, {"5", 4}, {"6", 5}, {"-3", -4}};
    for (const auto& n : numbers)
        EXPECT_EQ(ChooiseSceneDataLayer::chosenNumber(n.text), n.number) << n.text;

    // "6" becomes level 5, one past the last, and "-1" becomes scene -2, so both are refused. "0"
    // is taken as the first scene. The numbers given for the refused cases are not compared.
    const struct {
        const char *scene, *level;
        bool accepted;
        int sceneNumber, levelNumber;
    } cases[] = {
        {"3", "5", true, 2, 4}, {"1", "6", false, 0, 0}, {"-1", "1", false, 0, 0}, {"0", "1", true, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " / " + c.level);
        // The numbers are static, so without this reset the second round would open with the first
        // round's scene, and the field would show "3" where "1" is expected.
        ChooiseSceneDataLayer::setSceneNumber(0);
        ChooiseSceneDataLayer::setLevelNumber(0);
        ChooiseSceneDataLayer* choice = open<ChooiseSceneDataLayer>(ChooiseSceneDataLayer::myScene());
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->getSceneField()->getString(), "1");
        typeInto(choice->getSceneField(), design(600, 400), c.scene);
        typeInto(choice->getLevelField(), design(600, 300), c.level);
        // The press acts wherever it is released.
        injector->touchBegan(0, design(600, 100));
        injector->touchEnded(0, design(100, 600));
        frames(1);
        if (!c.accepted) {
            EXPECT_EQ(shown<ChooiseSceneDataLayer>(0), choice);
            EXPECT_NE(bannerOn(choice).find("超出范围"), std::string::npos);
            continue;
        }
        LevelMonsterDataLayer* monsters = shown<LevelMonsterDataLayer>();
        ASSERT_NE(monsters, nullptr);
        EXPECT_EQ(ChooiseSceneDataLayer::getNumberDATA0(), c.sceneNumber);
        EXPECT_EQ(ChooiseSceneDataLayer::getNumberDATA1(), c.levelNumber);
        EXPECT_EQ(monsters->getFile().getPath(), file(c.sceneNumber, c.levelNumber));
    }
    // A search with rfind from position 0 can match only at the start, so this asks whether a name
    // begins with "Test2". Opening the monster screen must not create the file; only saving does.
    for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename().string().rfind("Test2", 0), std::string::npos) << "nothing is written";
}

TEST_F(SecondEditorTest, MonsterValuesComeFromTheFileOnlyWhenAllThreeListsAreThere) {
    const std::vector<std::string> speeds = table("movespeed"), hps = table("hp"), golds = table("deathgold");
    // Guards the iterator arithmetic below, which takes the tail of hps from 10 on.
    ASSERT_EQ(speeds.size(), 17u);
    std::vector<std::string> fileSpeeds, fileHps, fileGolds;
    for (int i = 0; i < 17; ++i) {
        fileSpeeds.push_back("s" + std::to_string(i));
        fileHps.push_back("h" + std::to_string(i));
        fileGolds.push_back("g" + std::to_string(i));
    }
    // Ten of 17 values are in the file, so rows 0 to 9 come from it and the last seven from the
    // enemy table.
    const std::vector<std::string> shortHps(fileHps.begin(), fileHps.begin() + 10);
    std::vector<std::string> mixedHps = shortHps;
    mixedHps.insert(mixedHps.end(), hps.begin() + 10, hps.end());
    // A missing list sends all three back to the table, while a short one is only filled up at its
    // end.
    const struct {
        const char* what;
        std::string body;
        std::vector<std::string> speed, hp, gold;
    } cases[] = {
        {"no file", "", speeds, hps, golds},
        {"all three",
         "<key>DataSpeed</key>" + texts(fileSpeeds) + "<key>DataValue</key>" + texts(fileHps) +
             "<key>DataMoney</key>" + texts(fileGolds),
         fileSpeeds, fileHps, fileGolds},
        {"no DataMoney", "<key>DataSpeed</key>" + texts(fileSpeeds) + "<key>DataValue</key>" + texts(fileHps),
         speeds, hps, golds},
        {"a short list",
         "<key>DataSpeed</key>" + texts(fileSpeeds) + "<key>DataValue</key>" + texts(shortHps) +
             "<key>DataMoney</key>" + texts(fileGolds),
         fileSpeeds, mixedHps, fileGolds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The save at the end of a round leaves this file behind, so it is cleared before the next
        // body is written.
        std::filesystem::remove(file(0, 1));
        if (!c.body.empty())
            writeFile(0, 1, c.body + "<key>homeValueMoney</key>" + texts({"1", "2", "3", "4"}));
        ChooiseSceneDataLayer::setSceneNumber(0);
        ChooiseSceneDataLayer::setLevelNumber(1);
        LevelMonsterDataLayer* monsters = open<LevelMonsterDataLayer>(LevelMonsterDataLayer::scene());
        ASSERT_NE(monsters, nullptr);
        EXPECT_EQ(monsters->getShownSpeeds(), c.speed);
        EXPECT_EQ(monsters->getShownValues(), c.hp);
        EXPECT_EQ(monsters->getShownMoney(), c.gold);
        EXPECT_EQ(monsters->getField(1, 3)->getString(), c.hp[3]);
        EXPECT_EQ(monsters->getField(1, 3)->getPlaceHolder(), c.hp[3]);
        // Rows 1-9 down the left column from y 480, rows 10-17 down the right one.
        EXPECT_EQ(monsters->getField(0, 8)->getPosition(), design(190, 120));
        // Rows are 45 apart: row 8 is at 480 - 8 x 45 = 120, row 9 starts again at 480 and row 16
        // is at 480 - 7 x 45 = 165.
        EXPECT_EQ(monsters->getField(0, 9)->getPosition(), design(660, 480));
        EXPECT_EQ(monsters->getField(2, 16)->getPosition(), design(910, 165));

        // A tap on a field opens it under the highlight; "下一步" saves all three lists.
        typeInto(monsters->getField(2, 0), design(440, 480), "99");
        // The offset is taken off after design() has converted the point, so it is not scaled with
        // the design coordinates.
        EXPECT_EQ(monsters->getHighlight()->getPosition(), design(440, 480) - engine::Vec2(50, 20));
        tap(design(770, 60));
        ASSERT_NE(shown<LevelInitDataLayer>(), nullptr);
        engine::Dictionary* root = editortest::readPlist(file(0, 1));
        ASSERT_NE(root, nullptr);
        // Only the edited entry differs. All three lists are written as shown, even where the
        // values came from the table, so a short list is complete after the save.
        std::vector<std::string> gold = c.gold;
        gold[0] = "99";
        EXPECT_EQ(listAt(root, "DataSpeed"), c.speed);
        EXPECT_EQ(listAt(root, "DataValue"), c.hp);
        EXPECT_EQ(listAt(root, "DataMoney"), gold);
        if (!c.body.empty()) {
            EXPECT_EQ(listAt(root, "homeValueMoney"), (std::vector<std::string>{"1", "2", "3", "4"}));
        }
    }
}

TEST_F(SecondEditorTest, BaseValuesShowTheirDefaultsAndEverySaveKeepsTheMonsterLists) {
    // A missing list and a short one have different defaults. With no list the third value is
    // "1.0" and the fourth "1"; with a list too short for them they are "1" and an empty text. The
    // gold falls back to "500" either way.
    const struct {
        const char* what;
        std::string body;
        std::vector<std::string> shown;
    } cases[] = {
        {"no file", "", {"1000", "500", "1.0", "1"}},
        {"four", "<key>homeValueMoney</key>" + texts({"300", "700", "0.5", "2"}), {"300", "700", "0.5", "2"}},
        {"three", "<key>homeValueMoney</key>" + texts({"300", "700", "0.5"}), {"300", "700", "0.5", ""}},
        {"two", "<key>homeValueMoney</key>" + texts({"300", "700"}), {"300", "700", "1", ""}},
        {"one", "<key>homeValueMoney</key>" + texts({"300"}), {"300", "500", "1", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file(1, 0));
        // The key "other" is none of the editor's lists used in these tests, so it shows that a
        // save also keeps entries it has no field for.
        if (!c.body.empty())
            writeFile(1, 0,
                      c.body + "<key>DataSpeed</key>" + texts({"7"}) + "<key>other</key><string>x</string>");
        // Set before the scene is made, so that the layer opens the file with index 1 x 5 + 0 = 5.
        LevelInitDataLayer::setNumber(1, 0);
        LevelInitDataLayer* base = open<LevelInitDataLayer>(LevelInitDataLayer::scene());
        ASSERT_NE(base, nullptr);
        std::vector<std::string> shownTexts;
        for (engine::TextFieldTTF* f : base->getFields())
            shownTexts.push_back(f->getString());
        EXPECT_EQ(shownTexts, c.shown);
        EXPECT_EQ(base->getFields()[3]->getPlaceHolder(), "1");
        typeInto(base->getFields()[1], design(450, 350), "650");
        tap(design(170, 60)); // back to the monster data, saving first
        LevelMonsterDataLayer* monsters = shown<LevelMonsterDataLayer>();
        ASSERT_NE(monsters, nullptr);
        engine::Dictionary* root = editortest::readPlist(file(1, 0));
        ASSERT_NE(root, nullptr);
        // An empty field is saved as it stands: the round "three" writes 300, 650, 0.5 and an
        // empty text.
        std::vector<std::string> saved = c.shown;
        saved[1] = "650";
        EXPECT_EQ(listAt(root, "homeValueMoney"), saved);
        if (!c.body.empty()) {
            EXPECT_EQ(listAt(root, "DataSpeed"), std::vector<std::string>{"7"});
            EXPECT_EQ(root->valueForKey("other")->str(), "x");
        }
    }
}

TEST_F(SecondEditorTest, TheNumberSettersReachOnlyTheScreenShownAndOutliveIt) {
    ChooiseSceneDataLayer* first = open<ChooiseSceneDataLayer>(ChooiseSceneDataLayer::myScene());
    ASSERT_NE(first, nullptr);
    ChooiseSceneDataLayer* second = open<ChooiseSceneDataLayer>(ChooiseSceneDataLayer::myScene());
    ASSERT_NE(second, nullptr);
    engine::AutoreleasePool::framePool()->drain(); // the first screen is gone
    // The first screen ended after the second was opened, and its end must not cut the setter off
    // from the second. The number 4 shows as "5", counted from one.
    ChooiseSceneDataLayer::setSceneNumber(4);
    EXPECT_EQ(second->getSceneField()->getString(), "5");
    LevelMonsterDataLayer* monsters = open<LevelMonsterDataLayer>(LevelMonsterDataLayer::scene());
    ASSERT_NE(monsters, nullptr);
    // Draining releases the replaced choice screen now, so the setter below runs with none alive.
    engine::AutoreleasePool::framePool()->drain();
    // With no choice screen left the setter keeps the number only.
    ChooiseSceneDataLayer::setLevelNumber(3);
    EXPECT_EQ(ChooiseSceneDataLayer::getNumberDATA1(), 3);
    open<MenuScene>(MenuScene::scene());
    engine::AutoreleasePool::framePool()->drain();
    LevelMonsterDataLayer::setSceneNumber(2);
    LevelMonsterDataLayer::setLevelNumber(1);
    LevelInitDataLayer::setNumber(2, 1);
    LevelInitDataLayer* base = open<LevelInitDataLayer>(LevelInitDataLayer::scene());
    ASSERT_NE(base, nullptr);
    // Index 2 x 5 + 1 = 11, from numbers set while no base values screen was open.
    EXPECT_EQ(base->getFile().getPath(), file(2, 1));
}

} // namespace
