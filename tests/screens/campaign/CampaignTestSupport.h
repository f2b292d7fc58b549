// Shared fixture of the campaign-screen tests: a fresh first-run save on the staged content
// pack, a headless 960 x 640 director running one empty scene with an input injector, the fixed
// text measurer, a recording audio backend behind the audio manager, and an overlay folder in
// front of the search paths where a test writes small content files of its own (stories,
// tables, layouts) that replace the staged ones.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DirectorTestSupport.h"
#include "GameDataFixture.h"
#include "audio/AudioEngine.h"
#include "audio/SimulatedAudioBackend.h"
#include "base/Random.h"
#include "base/Value.h"
#include "files/FileUtils.h"
#include "foundation/AchievementData.h"
#include "foundation/CityChatManager.h"
#include "foundation/Config.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "foundation/QXPlatformQueries.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/TutorialManager.h"
#include "foundation/ui/StuckView.h"
#include "foundation/ui/ToastView.h"
#include "loaders/LayoutLoader.h"
#include "render/Font.h"
#include "render/Image.h"
#include "render/Label.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace campaigntest {

// A plist dictionary from (key, value) pairs.
inline engine::ValueMap dict(std::initializer_list<std::pair<std::string, engine::Value>> entries) {
    engine::ValueMap map;
    for (const auto& [k, v] : entries)
        map[k] = v;
    return map;
}

// An array of texts.
inline engine::Value texts(std::initializer_list<std::string> items) {
    engine::ValueVector out;
    for (const auto& s : items)
        out.emplace_back(s);
    return engine::Value(out);
}

class CampaignTest : public savetest::SaveDataTest {
  protected:
    void SetUp() override {
        engine::TextMeasurer::set(std::make_unique<engine::FixedTextMeasurer>());
        SaveDataTest::SetUp();
        dropSingletons();
        engine::RandomSource::destroyInstance();
        engine::RandomSource::getInstance()->seed(7);
        engine::AudioEngine::destroyInstance();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        audio->setRecordQueries(false);
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        QXAudioManager::installHook();
        StoryDialogManager::installHook();

        director = testsupport::freshHeadlessDirector("campaign", 960, 640);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->tick(0);
        injector = std::make_unique<engine::InputInjector>(director->getEventDispatcher());

        overlay = tmp.file("overlay");
        std::filesystem::create_directories(overlay + "/data");
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({});
        QXAssetsManager::initialize();
        files->addSearchPath(overlay, true);
        GameData::gameDataInit();
        data = GameData::shareData();
        ASSERT_NE(data->getDb(), nullptr);
    }

    void TearDown() override {
        injector.reset();
        ToastView::clear();
        StuckView::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::framePool()->drain();
        engine::LayoutLoader::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::EngineThreadQueue::resetForTests();
        dropSingletons();
        QXAssetsManager::resetForTests();
        engine::AudioEngine::destroyInstance();
        engine::RandomSource::destroyInstance();
        FoundationHooks::setAudio(nullptr);
        SaveDataTest::TearDown();
        engine::TextMeasurer::set(nullptr);
    }

    static void dropSingletons() {
        AchievementData::destroyInstance();
        StoryDialogManager::destroyInstance();
        CityChatManager::destroyInstance();
        TutorialManager::destroyInstance();
        QXAudioManager::destroyInstance();
        QXParticleManager::destroyInstance();
        QXPlatformQueries::resetForTests();
    }

    void frames(int n, float dt = 1.0f / 60.0f) { testsupport::stepFrames(director, n, dt); }
    void tap(const engine::Vec2& p, int id = 0) {
        injector->touchBegan(id, p);
        injector->touchEnded(id, p);
    }
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 4, int id = 0) {
        injector->touchBegan(id, from);
        for (int i = 1; i <= steps; ++i)
            injector->touchMoved(id, from + (to - from) * (float(i) / float(steps)));
        injector->touchEnded(id, to);
    }

    // Writes a file of the overlay (path relative to it) and forgets cached lookups.
    void writeOverlayText(const std::string& name, const std::string& text) {
        const std::string path = overlay + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        forgetCachedContent();
    }
    void writeOverlayArray(const std::string& name, const engine::ValueVector& entries) {
        const std::string path = overlay + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueVectorToFile(entries, path));
        forgetCachedContent();
    }
    void forgetCachedContent() {
        engine::FileUtils::getInstance()->purgeCachedEntries();
        Config::resetCachesForTests();
        StoryDialogManager::destroyInstance();
        CityChatManager::destroyInstance();
    }

    // Writes a sprite sheet into the overlay: <sheet>.png with the named frames of w x h side by
    // side (each a solid colour) and <sheet>.plist describing them.
    void writeOverlaySheet(const std::string& sheet, const std::vector<std::string>& frames, int w, int h) {
        const int width = w * int(frames.size());
        std::vector<unsigned char> px(std::size_t(width * h * 4));
        // Each frame a little figure: a round head over a body in the frame's own colour.
        for (std::size_t i = 0; i < px.size(); i += 4) {
            const int x = int((i / 4) % std::size_t(width)), y = int((i / 4) / std::size_t(width));
            const int column = x / w, fx = x % w;
            const int dx = fx - w / 2, dy = y - h / 5;
            const bool head = dx * dx + dy * dy <= (w / 5) * (w / 5);
            const bool body = y > h / 3 && fx > w / 5 && fx < w - w / 5;
            px[i] = static_cast<unsigned char>(head ? 235 : 60 + 40 * (column % 5));
            px[i + 1] = static_cast<unsigned char>(head ? 200 : 120);
            px[i + 2] = static_cast<unsigned char>(head ? 160 : 200 - 30 * (column % 4));
            px[i + 3] = head || body ? 255 : 0;
        }
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(px.data(), width, h));
        const std::string base = overlay + "/" + sheet;
        std::filesystem::create_directories(std::filesystem::path(base).parent_path());
        ASSERT_TRUE(image.saveToFile(base + ".png"));
        engine::ValueMap frameMap;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::string rect = "{{" + std::to_string(int(i) * w) + ",0},{" + std::to_string(w) + "," +
                                     std::to_string(h) + "}}";
            frameMap[frames[i]] = engine::Value(
                dict({{"frame", rect},
                      {"offset", "{0,0}"},
                      {"rotated", false},
                      {"sourceColorRect", "{{0,0},{" + std::to_string(w) + "," + std::to_string(h) + "}}"},
                      {"sourceSize", "{" + std::to_string(w) + "," + std::to_string(h) + "}"}}));
        }
        const std::string textureName = std::filesystem::path(base).filename().string() + ".png";
        engine::ValueMap doc = dict(
            {{"frames", engine::Value(frameMap)},
             {"metadata",
              engine::Value(dict({{"format", 2},
                                  {"textureFileName", textureName},
                                  {"size", "{" + std::to_string(width) + "," + std::to_string(h) + "}"}}))}});
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(doc, base + ".plist"));
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    // Walker pictures and data in the overlay: one hero sheet "tw" (walk and attack frames of
    // 40 x 60) shared by the hero ids given, one enemy sheet "te" (walk frames of 50 x 40) for
    // enemy kinds 2 (under the city's key "pvffile") and 5 (only the battle's key "pvrfile"),
    // and chat lines for hero 3 and enemy 2 (enemy 5 has none).
    void writeWalkerContent(const std::vector<int>& heroes) {
        writeOverlaySheet(
            "animation/hero/tw-animation",
            {"tw-r-0.png", "tw-r-1.png", "tw-r-2.png", "tw-r-3.png", "tw-rk-0.png", "tw-rk-1.png"}, 40, 60);
        writeOverlaySheet("animation/enemy/te-animation", {"te-r-0.png", "te-r-1.png"}, 50, 40);
        const std::string hero = R"({"animation":{"pvrfile":"animation/hero/tw-animation.plist","prefix":"tw",
            "walkcount":"4,4,4","attackcount":"2,2,2","movefre":0.1,"anchorpoint":"{0.5,0}",
            "collisionrect":"{{0,0},{40,60}}"}})";
        std::string table = "{";
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            if (i) table += ",";
            table += '"';
            table += std::to_string(heroes[i]);
            table += "\":";
            table += hero;
        }
        writeOverlayText("ui_config/HeroAnimationInfo.json", table + "}");
        writeOverlayText("ui_config/EnemyAnimationInfo.json",
                         R"({"2":{"animation":{"pvrfile":"animation/enemy/none.plist",
                              "pvffile":"animation/enemy/te-animation.plist","prefix":"te","walkcount":"2",
                              "movefre":0.2,"anchorpoint":"{0.5,0}","collisionrect":"{{0,0},{50,40}}"}},
                             "5":{"animation":{"pvrfile":"animation/enemy/te-animation.plist","prefix":"te",
                              "walkcount":"2","movefre":0.2,"anchorpoint":"{0.5,0}",
                              "collisionrect":"{{0,0},{50,40}}"}}})");
        writeOverlayText("data/talks_hero.json", R"({"3":["first line","second line"],"25":["hello"]})");
        writeOverlayText("data/talks_enemy.json", R"({"2":["grr"],"5":[]})");
    }

    // The text of the toast on screen ("" without one).
    static std::string toastText() {
        ToastView* toast = ToastView::current();
        return toast ? firstLabelText(toast) : std::string();
    }
    static std::string firstLabelText(engine::Node* node) {
        if (auto* label = dynamic_cast<engine::Label*>(node)) return label->getString();
        for (engine::Node* child : node->getChildren()) {
            std::string text = firstLabelText(child);
            if (!text.empty()) return text;
        }
        return std::string();
    }
    // The middle of a node in world space (where a tap on it lands).
    static engine::Vec2 centreOf(engine::Node* node) {
        return node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }

    // Effect names played so far, in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& c : audio->calls())
            if (c.op == "playEffect") out.push_back(std::filesystem::path(c.name).stem().string());
        return out;
    }

    std::string one(const std::string& sql) {
        auto rows = saveRows(sql);
        return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::InputInjector> injector;
    engine::RecordingAudioBackend* audio = nullptr;
    GameData* data = nullptr;
    std::string overlay;
};

} // namespace campaigntest
