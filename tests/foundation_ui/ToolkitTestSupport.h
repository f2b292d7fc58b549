// Shared fixture of the toolkit tests: a fresh director with a 960 x 640 headless view running
// one scene, the fixed text measurer, an injector feeding the real dispatcher, frame stepping,
// solid frames registered by name, and a recorder of the sounds the toolkit asks for.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/FileUtils.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/ui/StuckView.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/InputInjector.h"
#include "loaders/LayoutLoader.h"
#include "render/Font.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "sched/EngineThread.h"

namespace toolkittest {

using namespace engine;

// Records the sounds asked for through the audio shortcuts.
class SoundRecorder : public AudioShortcutsHook {
  public:
    void playBtnSound() override { sounds.push_back("button"); }
    void playDisableBtnSound() override { sounds.push_back("button-disable"); }
    void playEffect(const std::string& name, bool, float, float, float) override { sounds.push_back(name); }
    void playBackgroundMusic(int, bool) override {}
    std::vector<std::string> sounds;
};

class ToolkitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::destroyInstance();
        EngineThreadQueue::resetForTests();
        TextMeasurer::set(std::make_unique<FixedTextMeasurer>());
        director = Director::getInstance();
        director->setOpenGLView(HeadlessGLView::createWithRect("toolkit", Rect(0, 0, 960, 640)));
        scene = Scene::create();
        director->runWithScene(scene);
        director->tick(0);
        injector = std::make_unique<InputInjector>(director->getEventDispatcher());
        FoundationHooks::setAudio(&recorder);
    }

    void TearDown() override {
        FoundationHooks::setAudio(nullptr);
        ToastView::clear();
        StuckView::destroyInstance();
        injector.reset();
        LayoutLoader::destroyInstance();
        Director::destroyInstance();
        AutoreleasePool::framePool()->drain();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        EngineThreadQueue::resetForTests();
        TextMeasurer::set(nullptr);
        Config::resetCachesForTests();
        FileUtils::destroyInstance();
    }

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            director->tick(dt);
    }

    // Registers a w x h single-colour frame under `name` in the frame cache.
    static SpriteFrame* solidFrame(const std::string& name, int w, int h,
                                   Color4B color = Color4B(200, 80, 40, 255)) {
        std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4));
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i] = color.r;
            px[i + 1] = color.g;
            px[i + 2] = color.b;
            px[i + 3] = color.a;
        }
        Image image;
        if (!image.initWithRawData(px.data(), w, h)) return nullptr;
        Texture2D* tex = Texture2D::createWithImage(image);
        if (!tex) return nullptr;
        SpriteFrame* frame = SpriteFrame::createWithTexture(tex, Rect(0, 0, float(w), float(h)));
        SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        return frame;
    }

    // A fixed-priority listener after the scene graph that counts the touches it is offered.
    void installCatchAll() {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            ++catchAllBegan;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(l, 100);
    }

    void tap(const Vec2& p, int id = 0) {
        injector->touchBegan(id, p);
        injector->touchEnded(id, p);
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    std::unique_ptr<InputInjector> injector;
    SoundRecorder recorder;
    int catchAllBegan = 0;
};

} // namespace toolkittest
