// LaunchLayer: the launch splash. It shows the splash picture covering the screen for two
// seconds, then replaces the running scene with the main menu directly, without a transition.
// There is no skipping by touch.
#pragma once

#include "scene/Layer.h"

namespace engine {
class Scene;
}

class LaunchLayer : public engine::Layer {
  public:
    static constexpr float kSplashSeconds = 2.0f;

    // A new scene holding a new splash; the scene is empty when the splash cannot be built.
    static engine::Scene* scene();
    static LaunchLayer* create();
    bool init() override;

  private:
    // Replaces the running scene with the main menu (the running screen stays when the menu
    // cannot be built).
    void startGame(float dt);
};
