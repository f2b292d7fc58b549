// Director set-up shared by the test programs: a fresh director on a headless view, its
// tear-down, frame stepping, and a fixture that runs one empty scene with an input injector
// on the director's dispatcher and registers solid sprite frames under a name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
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

namespace testsupport {

// Drops any director and queued engine-thread work, then makes a new director showing a
// headless view of w x h named `viewName`.
inline engine::Director* freshHeadlessDirector(const std::string& viewName, float w, float h) {
    engine::Director::destroyInstance();
    engine::EngineThreadQueue::resetForTests();
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::HeadlessGLView::createWithRect(viewName, engine::Rect(0, 0, w, h)));
    return director;
}

// Destroys the director, then drains the frame pool and the engine-thread queue.
inline void dropDirector() {
    engine::Director::destroyInstance();
    engine::AutoreleasePool::framePool()->drain();
    engine::EngineThreadQueue::resetForTests();
}

inline void stepFrames(engine::Director* director, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i)
        director->tick(dt);
}

// A fresh director with a headless view (480 x 320 unless given) running one empty scene, and
// an injector on its dispatcher; the frame and texture caches are emptied afterwards.
class RunningSceneTest : public ::testing::Test {
  protected:
    explicit RunningSceneTest(std::string viewName = "test", float width = 480, float height = 320)
        : _viewName(std::move(viewName)), _width(width), _height(height) {}

    void SetUp() override {
        director = freshHeadlessDirector(_viewName, _width, _height);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->tick(0);
        injector = std::make_unique<engine::InputInjector>(director->getEventDispatcher());
    }

    void TearDown() override {
        injector.reset();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::framePool()->drain();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::EngineThreadQueue::resetForTests();
    }

    void frames(int n, float dt = 1.0f / 60.0f) { stepFrames(director, n, dt); }

    // A fixed-priority listener after the scene graph that claims everything it is offered,
    // so a test can see whether a touch got past the nodes above it.
    void installCatchAll() {
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++catchAllBegan;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(l, 100);
    }

    void tap(const engine::Vec2& p, int id = 0) {
        injector->touchBegan(id, p);
        injector->touchEnded(id, p);
    }

    // Registers a w x h single-colour frame under `name` in the frame cache; null on failure.
    static engine::SpriteFrame* solidFrame(const std::string& name, int w, int h,
                                           engine::Color4B color = engine::Color4B(200, 80, 40, 255)) {
        std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4));
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i] = color.r;
            px[i + 1] = color.g;
            px[i + 2] = color.b;
            px[i + 3] = color.a;
        }
        engine::Image image;
        if (!image.initWithRawData(px.data(), w, h)) return nullptr;
        engine::Texture2D* tex = engine::Texture2D::createWithImage(image);
        if (!tex) return nullptr;
        engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(tex, engine::Rect(0, 0, float(w), float(h)));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        return frame;
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::InputInjector> injector;
    int catchAllBegan = 0;

  private:
    std::string _viewName;
    float _width, _height;
};

} // namespace testsupport
