// Shared fixture of the toolkit tests: the shared running-scene fixture on a 960 x 640 view,
// with the fixed text measurer and a recorder of the sounds the toolkit asks for.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DirectorTestSupport.h"
#include "SoundRecorder.h"
#include "files/FileUtils.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/ui/StuckView.h"
#include "foundation/ui/ToastView.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/InputInjector.h"
#include "loaders/LayoutLoader.h"
#include "render/Font.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "sched/EngineThread.h"

namespace toolkittest {

using namespace engine;

using testsupport::SoundRecorder;

class ToolkitTest : public testsupport::RunningSceneTest {
  protected:
    ToolkitTest() : RunningSceneTest("toolkit", 960, 640) {}

    void SetUp() override {
        TextMeasurer::set(std::make_unique<FixedTextMeasurer>());
        RunningSceneTest::SetUp();
        FoundationHooks::setAudio(&recorder);
    }

    void TearDown() override {
        FoundationHooks::setAudio(nullptr);
        ToastView::clear();
        StuckView::destroyInstance();
        LayoutLoader::destroyInstance();
        RunningSceneTest::TearDown();
        TextMeasurer::set(nullptr);
        Config::resetCachesForTests();
        FileUtils::destroyInstance();
    }

    SoundRecorder recorder;
};

} // namespace toolkittest
