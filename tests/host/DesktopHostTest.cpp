// The desktop program's options and the host's set-up of the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameDataFixture.h"
#include "GameResetSupport.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopOptions.h"
#include "editor/Editor_Enter_Layer.h"
#include "editor/MenuScene.h"
#include "foundation/GameData.h"
#include "scene/Device.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "screens/campaign/LaunchLayer.h"

namespace {

// One command line with its expected outcome. `errorPart` is compared for refused lines only, so
// accepted ones leave it empty.
struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    std::string errorPart;
};

TEST(DesktopOptions, ParsesHostOptionsAndRefusesBadOnes) {
    // Gives a path that surely does not exist: "missing" is never created inside this fresh
    // folder.
    testsupport::TempDir tmp("qxopts");
    const std::string content = savetest::stagedContent();
    // The refused lines cover an unknown option, a value that is absent, one that is not a number,
    // and one out of range. For the editor, 1 is accepted but "01" is not, so the value has to
    // match exactly and is not simply read as a number.
    const OptionCase cases[] = {
        {{}, true, ""},
        {{"--headless", "--frames", "240", "--size", "1280x720", "--content", content}, true, ""},
        {{"--bogus"}, false, "unknown option"},
        {{"--frames", "abc"}, false, "--frames"},
        {{"--frames", "0"}, false, "--frames"},
        {{"--frames"}, false, "needs a value"},
        {{"--size", "960"}, false, "--size"},
        {{"--size", "0x640"}, false, "--size"},
        {{"--content", tmp.file("missing")}, false, "content folder"},
        {{"--screenshot", ""}, false, "--screenshot"},
        {{"--editor", "1"}, true, ""},
        {{"--editor", "3"}, false, "--editor"},
        {{"--editor", "01"}, false, "--editor"},
        {{"--editor"}, false, "needs a value"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Options and error are new for each case, so a value left by an earlier line cannot make
        // a later one pass.
        DesktopOptions options;
        std::string error;
        EXPECT_EQ(DesktopOptions::parse(c.args, options, error), c.ok);
        if (!c.ok) {
            // Looks for a fragment, mostly the option's name, so the rest of the message can be
            // reworded freely.
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }

    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(DesktopOptions::parse({"--headless", "--frames", "240", "--size", "1280x720", "--screenshot",
                                       "shots/menu.png", "--writable", tmp.path()},
                                      options, error));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 240);
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 720);
    EXPECT_EQ(options.screenshot, (std::filesystem::current_path() / "shots/menu.png").string())
        << "a relative screenshot is taken from the current folder";
    EXPECT_EQ(options.writableDir, tmp.dir());
    // No content folder was given on this command line, so the built-in default has to be in
    // place.
    EXPECT_EQ(options.contentDir, std::string(QX_DEFAULT_CONTENT_DIR));
    // Zero means that no editor was asked for; the parser itself accepts 1 and 2.
    EXPECT_EQ(options.editor, 0);
    ASSERT_TRUE(DesktopOptions::parse({"--editor", "2"}, options, error));
    EXPECT_EQ(options.editor, 2);
}

TEST(DesktopOptions, WritableFolderFollowsTheDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because the pointer from getenv() may no longer be valid once setenv()
    // has changed the variable. After this, `oldXdg` is used only to tell whether the variable
    // existed.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(DesktopOptions::defaultWritableDir(), "/data/home/QuorMarkinth/");
    unsetenv("XDG_DATA_HOME");
    // Without XDG_DATA_HOME the folder is built from HOME, and from the current folder if HOME is
    // not set either.
    const char* home = std::getenv("HOME");
    EXPECT_EQ(DesktopOptions::defaultWritableDir(), std::string(home ? home : ".") + "/.local/share/QuorMarkinth/");
    // Put back only if it was set before. Otherwise it stays unset, which is how the test found
    // it.
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(DesktopHost, DeviceLanguageComesFromTheLocale) {
    // The language is the part before the underscore: "zh_CN.UTF-8" gives "zh", and "ko" is taken
    // whole. "C" and "POSIX" name no language and give an empty code, as does an empty locale.
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "zh"}, {"en_GB.UTF-8", "en"}, {"ja_JP", "ja"}, {"ko", "ko"}, {"C", ""}, {"POSIX", ""}, {"", ""},
    };
    for (const auto& [lang, code] : cases) EXPECT_EQ(DesktopHost::languageOfLocale(lang), code) << lang;
}

// Starts real hosts within the test process. The game's singletons and LANG are shared by the
// whole process, so they are reset or restored around each test.
class HostStartTest : public savetest::SaveDataTest {
  protected:
    void SetUp() override {
        testsupport::resetGameSingletons();
        SaveDataTest::SetUp();
        const char* lang = std::getenv("LANG");
        _lang = lang ? lang : "";
        // An unset LANG and an empty one both leave `_lang` empty. This flag tells them apart, so
        // TearDown() can unset the variable where that was its state.
        _hadLang = lang != nullptr;
    }
    void TearDown() override {
        if (_hadLang)
            setenv("LANG", _lang.c_str(), 1);
        else
            unsetenv("LANG");
        // The singletons go before the base fixture cleans up, so none of them is left holding on
        // to what it set up.
        testsupport::resetGameSingletons();
        SaveDataTest::TearDown();
    }
    // Fills the options directly, without the parser. One frame is set because start() refuses to
    // run headless with a count of zero.
    DesktopOptions headless(const std::string& writable) const {
        DesktopOptions o;
        o.contentDir = savetest::stagedContent();
        o.writableDir = writable;
        o.headless = true;
        o.frames = 1;
        return o;
    }

  private:
    std::string _lang;
    bool _hadLang = false;
};

TEST_F(HostStartTest, RunsWithoutAWindowOnlyForACountOfFrames) {
    DesktopOptions options = headless(tmp.dir());
    // With no window to close, a run without a frame count would have no end. start() must
    // therefore return 1 before it creates an application.
    options.frames = 0;
    DesktopHost host(options);
    EXPECT_EQ(host.start(), 1);
    EXPECT_EQ(host.application(), nullptr) << "nothing was launched";
}

TEST_F(HostStartTest, UnwritableFolderOnlyWarnsAndTheGameRunsWithoutASave) {
    // A regular file where the folder's parent should be: the folder cannot be made.
    std::ofstream(tmp.file("blocker")) << "x";
    // The folder lies below a regular file, so creating it fails whatever rights the user running
    // the test has.
    DesktopHost host(headless(tmp.file("blocker") + "/save/"));
    ASSERT_EQ(host.start(), 0);
    EXPECT_FALSE(host.writable());
    host.step(3);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<LaunchLayer*>(scene->getChildren().front()), nullptr);
    // Without a writable folder no save database is opened, and code that runs in this state has
    // to cope with a null one.
    EXPECT_EQ(GameData::shareData()->getDb(), nullptr);
    // Runs on for many frames to show that the lack of a save does not end the game later either.
    host.step(200);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(HostStartTest, TakesTheDeviceLanguageFromLang) {
    // Must be set before start(), which takes the device language from it: "ja_JP.UTF-8" gives
    // "ja".
    setenv("LANG", "ja_JP.UTF-8", 1);
    DesktopHost host(headless(tmp.dir()));
    ASSERT_EQ(host.start(), 0);
    EXPECT_TRUE(host.writable());
    EXPECT_EQ(engine::Device::getCurrentLanguageCode(), "ja");
    EXPECT_TRUE(std::filesystem::exists(tmp.file("userData.db")));
}

TEST_F(HostStartTest, TheEditorOptionOpensALevelEditorInPlaceOfTheLaunchScreen) {
    const struct {
        int editor;
        bool first;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        // Two hosts are started one after the other in this test. SetUp() cleared the singletons
        // for the first only, so each pass clears them itself.
        testsupport::resetGameSingletons();
        DesktopOptions options = headless(tmp.dir());
        options.editor = c.editor;
        DesktopHost host(options);
        ASSERT_EQ(host.start(), 0);
        host.step(3);
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->getChildren().empty());
        engine::Node* shown = scene->getChildren().front();
        if (c.first) {
            auto* editor = dynamic_cast<Editor_Enter_Layer*>(shown);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->getView(), Editor_Enter_Layer::kChoiceView);
        } else {
            EXPECT_NE(dynamic_cast<MenuScene*>(shown), nullptr);
        }
        // A single scene on the stack shows that the editor took the place of the launch screen
        // and was not pushed on top of it.
        EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
    }
}

} // namespace
