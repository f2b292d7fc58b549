// GameViewController: the factory table.
#include "foundation/ui/GameViewController.h"

#include "base/Array.h"

namespace {
// Keeps a single controller, built on the first getInstance call, that maps screen numbers to
// scene factories. After destroyInstance the next getInstance starts again with an empty table, so
// factories must be registered anew.
GameViewController* s_controller = nullptr;
}

GameViewController* GameViewController::getInstance() {
    if (!s_controller) s_controller = new GameViewController();
    return s_controller;
}

void GameViewController::destroyInstance() {
    delete s_controller;
    s_controller = nullptr;
}

GameViewController::GameViewController() {
    _array = engine::Array::create();
    // Balanced by the release in the destructor.
    _array->retain();
}

GameViewController::~GameViewController() {
    ENGINE_SAFE_RELEASE(_array);
}

GameViewController::SceneHandler GameViewController::getSceneHandler(GameScene) const {
    auto it = _handlers.find(kGameSceneHeroSelect);
    return it == _handlers.end() ? SceneHandler() : it->second;
}
