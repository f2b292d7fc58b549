// Shared fixture of the level-editor tests: a fresh save environment on the staged content
// pack (the writable folder is a temporary one), an overlay folder in front of the search paths
// for the tests' own maps and level files, a headless director of the given view size running
// one empty scene, an input injector, both editors' scale sets for that size, and helpers to
// open an editor screen, wait for a scene change, tap, drag and type.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DirectorTestSupport.h"
#include "GameDataFixture.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "editor/Configuration.h"
#include "editor/EditorBanner.h"
#include "editor/EditorWaveLayerReader.h"
#include "editor/Editor_Enter_Layer.h"
#include "editor/WaveCellReader.h"
#include "files/FileUtils.h"
#include "files/Plist.h"
#include "loaders/LayoutLoader.h"
#include "render/Font.h"
#include "render/Label.h"
#include "render/RenderSetup.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

namespace editortest {

inline std::string fixture(const std::string& name) {
    return std::string(QX_TEST_SOURCE_DIR) + "/fixtures/" + name;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The dictionary of a property-list file; null when it does not parse as one.
inline engine::Dictionary* readPlist(const std::string& path) {
    bool ok = false;
    engine::Dictionary* dict = engine::plist::parseDictionary(readText(path), &ok);
    return ok ? dict : nullptr;
}

inline bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Log lines at warning level and above, while alive.
struct Warnings {
    std::vector<std::string> lines;
    Warnings() {
        engine::setLogSink([this](engine::LogLevel level, const std::string&, const std::string& message) {
            if (level >= engine::LogLevel::Warning) lines.push_back(message);
        });
    }
    ~Warnings() { engine::setLogSink({}); }
    bool contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

class EditorTest : public savetest::SaveDataTest {
  protected:
    explicit EditorTest(float width = 960, float height = 640) : width(width), height(height) {}

    void SetUp() override {
        SaveDataTest::SetUp();
        engine::TextMeasurer::set(std::make_unique<engine::FixedTextMeasurer>());
        overlay = tmp.file("overlay");
        std::filesystem::create_directories(overlay);
        engine::FileUtils::getInstance()->setSearchPaths(
            {overlay, "en", "zh", "default", "default/particle", "default/map", "default/shader"});
        director = testsupport::freshHeadlessDirector("editor", width, height);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->tick(0);
        injector = std::make_unique<engine::InputInjector>(director->getEventDispatcher());
        jw::Configuration::initConfig(engine::Size(width, height));
        enterEditor::ViewId = 0;
        enterEditor::SceneNumber = enterEditor::LevelNumber = 0;
    }

    void TearDown() override {
        if (engine::TextFieldTTF* field = engine::TextFieldTTF::attachedField()) field->detachWithIME();
        injector.reset();
        engine::RenderSetup::uninstall();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::framePool()->drain();
        engine::LayoutLoader::destroyInstance();
        WaveCellReader::purge();
        EditorWaveLayerReader::purge();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::EngineThreadQueue::resetForTests();
        if (jw::gameLevelDataDicitonary) jw::gameLevelDataDicitonary->release();
        jw::gameLevelDataDicitonary = nullptr;
        jw::Configuration::initConfig(engine::Size());
        engine::TextMeasurer::set(nullptr);
        SaveDataTest::TearDown();
    }

    void frames(int n) { testsupport::stepFrames(director, n); }
    // A design point of the 960 x 640 space in pixels of this view.
    engine::Vec2 design(float x, float y) const { return engine::Vec2(x * width / 960, y * height / 640); }

    void tap(const engine::Vec2& p) {
        injector->touchBegan(0, p);
        injector->touchEnded(0, p);
    }
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 4) {
        injector->touchBegan(0, from);
        for (int i = 1; i <= steps; ++i)
            injector->touchMoved(0, from + (to - from) * (float(i) / float(steps)));
        injector->touchEnded(0, to);
    }
    // A vertical swipe over the middle of the screen, then frames past the map editor's 0.6 s
    // palette lock.
    void swipe(float dy) {
        drag(design(480, 300), design(480, 300 + dy));
        frames(40);
    }
    // Taps `field`'s place (a point in screen pixels), then types `text` into it, replacing
    // what it held.
    void typeInto(engine::TextFieldTTF* field, const engine::Vec2& at, const std::string& text) {
        tap(at);
        ASSERT_TRUE(field->isAttached()) << "the tap did not open the keyboard on the field";
        field->setString("");
        engine::TextFieldTTF::injectText(text);
    }

    // The first node of type T in the running scene once no transition runs, or null after
    // `most` frames.
    template <class T> T* shown(int most = 90) {
        for (int i = 0; i <= most; ++i) {
            engine::Scene* running = director->getRunningScene();
            if (running && !dynamic_cast<engine::TransitionScene*>(running) &&
                !director->hasPendingSceneChange())
                for (engine::Node* child : running->getChildren())
                    if (auto* found = dynamic_cast<T*>(child)) return found;
            frames(1);
        }
        return nullptr;
    }
    // Steps frames while a transition or a scene change is under way.
    void settle() {
        for (int i = 0; i < 90 && (director->hasPendingSceneChange() ||
                                   dynamic_cast<engine::TransitionScene*>(director->getRunningScene()));
             ++i)
            frames(1);
    }

    // The first editor on `view` for chapter map `scene`, battle `level`.
    Editor_Enter_Layer* openFirst(int view, int scene = 0, int level = 0) {
        enterEditor::SceneNumber = scene;
        enterEditor::LevelNumber = level;
        Editor_Enter_Layer::setViewId(view);
        director->replaceScene(Editor_Enter_Layer::myCreate());
        frames(1);
        return shown<Editor_Enter_Layer>();
    }
    // The banner's text on `parent`, or "" without one.
    static std::string bannerOn(const engine::Node* parent) {
        const EditorBanner* banner = EditorBanner::find(parent);
        return banner ? banner->getText() : "";
    }

    // The fixture map (three tower places, two routes) as "map<index>.tmx", with the staged
    // tile-set picture beside it.
    void useFixtureMap(int index) {
        std::filesystem::copy_file(fixture("editor_map.tmx"),
                                   overlay + "/map" + std::to_string(index) + ".tmx",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(savetest::stagedContent() + "/default/map/map_tiles_1.png",
                                   overlay + "/map_tiles_1.png",
                                   std::filesystem::copy_options::overwrite_existing);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    void writeOverlay(const std::string& rel, const std::string& text) {
        const std::string path = overlay + "/" + rel;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    std::string writablePath(const std::string& name) const { return tmp.file(name); }
    void writeWritable(const std::string& name, const std::string& text) const {
        std::ofstream(tmp.file(name), std::ios::binary | std::ios::trunc) << text;
    }

    float width, height;
    std::string overlay;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::InputInjector> injector;
};

} // namespace editortest
