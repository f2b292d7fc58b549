// StuckView: the modal busy guard. While it is on a running scene its swallowing listener claims
// every touch, so nothing below reacts; screens put it up while they wait for a result.
#pragma once

#include "scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class StuckView : public engine::Node {
  public:
    StuckView() = default;
    // The guard, created and retained on first use.
    static StuckView* getInstance();
    // Test-only: releases the guard so the next getInstance starts clean.
    static void destroyInstance();

    bool init() override;
    ~StuckView() override;

    // Moves the guard onto the running scene at z 10000 (off its old parent first).
    void load(bool showFlowerFlag);
    // Takes the guard off its parent, if it has one.
    void unload();
    // Removes every child of the guard.
    void clear();
    // Does nothing: the guard shows no busy indicator.
    void showFlower(bool show) { (void)show; }

    engine::EventListenerTouchOneByOne* getTouchListener() const { return _listener; }

  protected:
    engine::EventListenerTouchOneByOne* _listener = nullptr;
};
