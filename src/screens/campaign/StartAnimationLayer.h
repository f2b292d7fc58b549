// StartAnimationLayer: the intro storyboard of seven animated pages, shown when the start item
// is chosen while the interface tutorial is unfinished. The player taps from page to page; on
// the fifth page a tap opens story 550, and the page after it follows once the story has
// ended; two seconds after the seventh page appears the city screen of Liangshan replaces the
// storyboard. Taps during a page change (0.2 s) or the story are refused, not queued. Nothing
// is stored.
#pragma once

#include "scene/Layer.h"

namespace engine {
class Scene;
}

class StartAnimationLayer : public engine::Layer {
  public:
    static constexpr int kPages = 7;
    static constexpr int kStoryPage = 4;
    static constexpr int kStoryId = 550;

    // A new scene holding a new storyboard, or null when it cannot be built.
    static engine::Scene* scene();
    static StartAnimationLayer* create();
    bool init() override;

    // Shows the page of the current index, fading the old one out.
    void showStoryboard();
    // The node of page i (its layout with its text and looping timeline, fitted to the screen);
    // an empty node for an index above 6.
    engine::Node* getScreenshot(int index);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    int getPage() const { return _page; }
    engine::Node* getCurrentPage() const { return _current; }
    bool isBusy() const { return _busy; }

  private:
    void nextPage();
    // Story 550 over the storyboard; the page after it shows once the story has ended.
    void playStory();
    void storyEnded();

    int _page = 0;
    engine::Node* _current = nullptr;
    bool _busy = false;
};
