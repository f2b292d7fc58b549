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
