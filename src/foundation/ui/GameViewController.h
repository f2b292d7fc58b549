// GameViewController: a table of scene factories by screen. The screens register their
// factories (the foundation does not know them); loadView does nothing.
#pragma once

#include <functional>
#include <map>

namespace engine {
class Array;
class Scene;
} // namespace engine

enum GameScene { kGameSceneMainMenu = 0, kGameSceneWorldMap = 1, kGameSceneHeroSelect = 2 };

class GameViewController {
  public:
    using SceneHandler = std::function<engine::Scene*()>;
    static GameViewController* getInstance();
    static void destroyInstance();

    void setSceneHandler(GameScene scene, const SceneHandler& handler) { _handlers[scene] = handler; }
    // The hero line-up's factory, whatever scene is asked for (empty until registered).
    SceneHandler getSceneHandler(GameScene scene) const;
    void loadView(GameScene scene) { (void)scene; }
    engine::Array* getArray() const { return _array; }

  private:
    GameViewController();
    ~GameViewController();
    engine::Array* _array = nullptr; // retained, empty
    std::map<int, SceneHandler> _handlers;
};
