// Shared fixture of the hero and equipment screen tests: a fresh first-run save in a temporary
// writable folder on the staged content pack, the game's search paths and common sheets, a
// running scene on a headless 960 x 640 view with an input injector on the real dispatcher, and
// a recorder of the sounds the screens ask for.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DirectorTestSupport.h"
#include "GameDataFixture.h"
#include "SoundRecorder.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/FoundationHooks.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXParticleManager.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/ui/StuckView.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/InputInjector.h"
#include "loaders/LayoutLoader.h"
#include "net/FakeHttpTransport.h"
#include "net/HttpClient.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "sched/EngineThread.h"
#include "ui/UIText.h"

namespace heroestest {

using testsupport::SoundRecorder;

class HeroScreenTest : public savetest::SaveDataTest {
  protected:
    void SetUp() override {
        SaveDataTest::SetUp();
        director = testsupport::freshHeadlessDirector("heroes", 960, 640);
        GameData::gameDataInit();
        ASSERT_NE(GameData::shareData()->getDb(), nullptr);
        QXAssetsManager::initialize();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->tick(0);
        injector = std::make_unique<engine::InputInjector>(director->getEventDispatcher());
        FoundationHooks::setAudio(&recorder);
        // Screens that ask the network (the daily view's time request) get a transport that
        // answers only what a test scripts.
        engine::HttpClient::destroyInstance();
        engine::HttpClient::getInstance()->setTransport(std::make_unique<engine::FakeHttpTransport>());
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        FoundationHooks::setAudio(nullptr);
        injector.reset();
        ToastView::clear();
        StuckView::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::framePool()->drain();
        engine::LayoutLoader::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::EngineThreadQueue::resetForTests();
        QXParticleManager::destroyInstance();
        StoryDialogManager::destroyInstance();
        QXAssetsManager::resetForTests();
        SaveDataTest::TearDown();
    }

    void frames(int n, float dt = 1.0f / 60.0f) { testsupport::stepFrames(director, n, dt); }
    // Advances the manual clock by `seconds` in frames of 1/60 s.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    void tap(const engine::Vec2& p, int id = 0) {
        injector->touchBegan(id, p);
        injector->touchEnded(id, p);
    }
    // The world position of a node's centre.
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    void tapNode(engine::Node* node, int id = 0) { tap(centreOf(node), id); }

    // A single text cell of the save file ("<none>" when the query gives no row).
    std::string one(const std::string& sql) {
        auto rows = saveRows(sql);
        return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
    }

    // The text the current toast shows ("" without a toast).
    static std::string toastText() {
        ToastView* toast = ToastView::current();
        if (!toast) return "";
        std::vector<engine::Node*> todo{toast};
        while (!todo.empty()) {
            engine::Node* n = todo.back();
            todo.pop_back();
            if (auto* text = dynamic_cast<engine::ui::Text*>(n)) return text->getString();
            for (engine::Node* c : n->getChildren())
                todo.push_back(c);
        }
        return "";
    }

    // An owned item of the kind put into a free store place; its item slot.
    int storeItem(int kind) {
        GameData* data = GameData::shareData();
        const int slot = data->getEmptyProSlotTag();
        data->updateProSlot(slot, "ptype=" + std::to_string(kind) + ",plv=0,pgrade=0");
        data->refProSlotToStore(slot, data->getEmptyStoreTagByType(data->getProTypeByTag(kind)));
        return slot;
    }
    // An owned item of the kind that no store place holds; its item slot.
    int looseItem(int kind, int plv = 0) {
        GameData* data = GameData::shareData();
        const int slot = data->getEmptyProSlotTag();
        data->updateProSlot(slot,
                            "ptype=" + std::to_string(kind) + ",plv=" + std::to_string(plv) + ",pgrade=0");
        return slot;
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::InputInjector> injector;
    SoundRecorder recorder;
};

// Depth-first search for a node of type T below `root` that satisfies `pred`.
template <class T, class Pred> T* findNode(engine::Node* root, Pred pred) {
    if (!root) return nullptr;
    if (auto* t = dynamic_cast<T*>(root); t && pred(t)) return t;
    for (engine::Node* c : root->getChildren())
        if (T* found = findNode<T>(c, pred)) return found;
    return nullptr;
}
template <class T> int countNodes(engine::Node* root) {
    if (!root) return 0;
    int n = dynamic_cast<T*>(root) ? 1 : 0;
    for (engine::Node* c : root->getChildren())
        n += countNodes<T>(c);
    return n;
}

} // namespace heroestest
