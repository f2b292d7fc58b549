// GameApplication: the application object the engine drives. Its launch sets up the view and
// the static configuration, starts the platform services in a fixed order, opens the save data,
// installs the offer-wall reward hook and the back-key listener, and runs the launch splash.
// Going to the background stops the frame loop and coming back starts it again; nothing else.
// It also fills every hook by which a lower module reaches a higher one. Engine thread only.
#pragma once

#include "input/EventKeyboard.h"
#include "platform/JniJson.h"
#include "scene/Application.h"

namespace engine {
class Event;
}

class GameApplication : public engine::Application {
  public:
    GameApplication() = default;
    ~GameApplication() override = default;

    // Red, green, blue and alpha 8 bits, depth 24, stencil 8.
    void initGLContextAttrs() override;
    // Always true.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The service start-up: search paths and common sheets, save data, online configuration,
    // analytics account, offer-wall reward hook, texture-archive key.
    void initData();

    // The offer-wall reward: the honour of "reward_point" is granted and shown in a toast; a map
    // without that entry changes nothing.
    static void offerWallReward(const StringMap& reward);
    // The back key asks the store channel to exit when the channel supports that; the game
    // never quits on it by itself. Other keys do nothing.
    static void backKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    // Registers what the battle scene is assembled from beside its units: the HUD, the tutorial
    // overlay, the build, upgrade and hero-house menus (the battle tests run on them too).
    static void installBattleParts();

  private:
    // Routes the foundation's and the bridges' hooks to the services above them.
    static void installHooks();
    // Routes the battle's way out (city, battle selection, help book, item card) to the
    // campaign and hero screens.
    static void installBattleNeighbours();
};
