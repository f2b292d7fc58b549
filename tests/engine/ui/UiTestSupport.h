// Shared fixture for the UI and layout tests: a fresh director with a 480 x 320 headless view
// running one scene, an injector feeding the director's dispatcher, frame stepping, solid
// sprite frames registered under a name, and a lower catch-all listener that records which
// touches got through.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/InputInjector.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "sched/EngineThread.h"

namespace uitest {

using namespace engine;

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::destroyInstance();
        EngineThreadQueue::resetForTests();
        director = Director::getInstance();
        director->setOpenGLView(HeadlessGLView::createWithRect("ui", Rect(0, 0, 480, 320)));
        scene = Scene::create();
        director->runWithScene(scene);
        director->tick(0);
        injector = std::make_unique<InputInjector>(director->getEventDispatcher());
    }

    void TearDown() override {
        injector.reset();
        Director::destroyInstance();
        AutoreleasePool::framePool()->drain();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        EngineThreadQueue::resetForTests();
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

    // A fixed-priority listener after the scene graph that claims everything it is offered,
    // so a test can see whether a touch got past the nodes above it.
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
    int catchAllBegan = 0;
};

} // namespace uitest
