// Scene changes through a colour. CusTransitionFade covers the running scene with a colour that
// fades in, then builds the next scene with a factory and pushes it or replaces the running one
// behind a colour that fades out. FadeTransitionFreeDuration is the engine's fade-through-colour
// transition with a free split between its fade-in and fade-out.
#pragma once

#include <functional>

#include "scene/Layer.h"
#include "scene/Transition.h"

namespace engine {
class LayerColor;
}

// 1 pushes the next scene onto the stack; any other value replaces the running scene.
enum TransSceneMode { kTransSceneReplace = 0, kTransScenePush = 1 };

// A full-screen layer that swallows every touch, holding the factory of the next scene.
class CusTransition : public engine::Layer {
  public:
    using SceneFactory = std::function<engine::Scene*()>;

    bool init() override;
    ~CusTransition() override;
    // After the base exit the cover takes itself off its parent, so a scene shown again after a
    // pushed one comes back clean.
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // Runs the factory and keeps the scene it returns.
    void loadOutScene();
    engine::Scene* getOutScene() const { return _outScene; }

  protected:
    float _duration = 0;
    SceneFactory _factory;
    engine::Scene* _outScene = nullptr; // retained once built
    int _mode = kTransSceneReplace;
};

class CusTransitionFade : public CusTransition {
  public:
    // Builds the cover and adds it to the running scene at z 10, where it starts at once.
    static CusTransitionFade* create(float duration, const SceneFactory& factory,
                                     const engine::Color3B& color, int mode);
    void onEnter() override;
    // Sets the cover's fade-in time (-1 = the whole duration).
    void setEnterDuration(float seconds) { _enterDuration = seconds; }
    // Installs the next scene behind a fade from the colour.
    void runTransition();
    engine::LayerColor* getCoverLayer() const { return _cover; }

  protected:
    engine::Color3B _color;
    float _enterDuration = -1.0f;
    engine::LayerColor* _cover = nullptr;
};

class FadeTransitionFreeDuration : public engine::TransitionFade {
  public:
    static FadeTransitionFreeDuration* create(float duration, engine::Scene* scene,
                                              const engine::Color3B& color);
    // Seconds of fading in; -1 keeps the engine's half-and-half fade.
    void setEnterDuration(float seconds) { _enterDuration = seconds; }
    float getEnterDuration() const { return _enterDuration; }
    void onEnter() override;

  protected:
    float _enterDuration = -1.0f;
};
