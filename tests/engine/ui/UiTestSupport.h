// Shared fixture for the UI and layout tests: a fresh director with a 480 x 320 headless view
// running one scene, an injector feeding the director's dispatcher, frame stepping, solid
// sprite frames registered under a name, touch sequences fed by phase, and a lower catch-all
// listener that records which touches got through.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "DirectorTestSupport.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"

namespace uitest {

using namespace engine;

class UiTest : public testsupport::RunningSceneTest {
  protected:
    UiTest() : RunningSceneTest("ui") {}

    // Feeds one touch (id 0) through phases: 'b'egan, 'm'oved, 'e'nded, 'c'ancelled.
    void play(const std::vector<std::pair<char, Vec2>>& steps) {
        for (const auto& [phase, p] : steps) {
            if (phase == 'b') injector->touchBegan(0, p);
            if (phase == 'm') injector->touchMoved(0, p);
            if (phase == 'e') injector->touchEnded(0, p);
            if (phase == 'c') injector->touchCancelled(0, p);
        }
    }
};

} // namespace uitest
