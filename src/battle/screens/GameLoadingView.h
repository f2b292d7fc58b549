// GameLoadingView: the screen between choosing a battle and playing it: a darkened backdrop,
// the logo, a randomly chosen hero walking on the spot and a blinking "loading" text. On entry
// it frees the frames and textures nothing uses any more, may show an interstitial at the place
// "loading", and a second later (after the interstitial, whatever it reports) replaces itself
// with the battle of the selection kept in GameData, on a scene stack of one scene.
#pragma once

#include "scene/Layer.h"

namespace engine {
class FiniteTimeAction;
class Scene;
} // namespace engine

class GameLoadingView : public engine::Layer {
  public:
    GameLoadingView() = default;
    // A new scene holding a new loading view.
    static engine::Scene* scene();
    static GameLoadingView* create();
    bool init() override;

    // The walking hero, named "hero" (none without a hero table or a walk).
    void showHeroAnimation();
    // The blinking text under the hero.
    void showLoadingLabel();
    void onEnterTransitionDidFinish() override;
    // Runs the action on the view at once.
    void layerFadeOut(engine::FiniteTimeAction* action);
    // Pops the stack to its root and replaces that with the battle. A battle that does not
    // load leaves for the battle selection instead (the cause is logged).
    void loadGameLayer();

    // Whether an interstitial is shown on entry: the place switch, an ad ready, and on chapter
    // map 0 at difficulty 0 the tutorial switch too.
    static bool shouldShowInterstitial(bool placeOn, bool adReady, int mapTag, int difficulty,
                                       bool tutorialOn);

  private:
    // Waits 1 s, then loadGameLayer.
    void startBattleTimer();
};
