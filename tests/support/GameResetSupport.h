// Puts every process-wide object of the game and the engine back to its first state, so that a
// test can launch the game (or build its screens) as a fresh process would: the director and
// its caches, the engine's services, the foundation's and the bridges' singletons, the hooks
// and the static configuration. Tests linking the whole game use it; it needs every module.
#pragma once

#include "BridgeResetSupport.h"
#include "audio/AudioEngine.h"
#include "base/Random.h"
#include "base/Ref.h"
#include "battle/screens/BattleNeighbours.h"
#include "editor/Configuration.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "foundation/AchievementData.h"
#include "foundation/CityChatManager.h"
#include "foundation/Config.h"
#include "foundation/FoundationHooks.h"
#include "foundation/GameData.h"
#include "foundation/GatherManager.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "foundation/QXPlatformQueries.h"
#include "foundation/StoryDialogManager.h"
#include "foundation/TutorialManager.h"
#include "foundation/ui/StuckView.h"
#include "foundation/ui/ToastView.h"
#include "host/HostBridge.h"
#include "host/TextureArchiveKey.h"
#include "input/NotificationCenter.h"
#include "loaders/LayoutLoader.h"
#include "net/HttpClient.h"
#include "render/RenderSetup.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Application.h"
#include "scene/Device.h"
#include "scene/Director.h"
#include "sched/EngineThread.h"
#include "screens/campaign/CampaignHooks.h"

namespace testsupport {

inline void resetGameSingletons() {
    ToastView::clear();
    engine::RenderSetup::uninstall();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::framePool()->drain();
    engine::EngineThreadQueue::resetForTests();
    engine::HttpClient::destroyInstance();
    StuckView::destroyInstance();
    TutorialManager::destroyInstance();
    StoryDialogManager::destroyInstance();
    AchievementData::destroyInstance();
    GatherManager::destroyInstance();
    CityChatManager::destroyInstance();
    QXAudioManager::destroyInstance();
    QXParticleManager::destroyInstance();
    QXAssetsManager::resetForTests();
    QXPlatformQueries::resetForTests();
    GameData::destroyInstance();
    Config::resetCachesForTests();
    Config::DesignSize = engine::Size();
    Config::maxinumScale = 1.0f;
    FoundationHooks::setAchievements(nullptr);
    FoundationHooks::setStories(nullptr);
    FoundationHooks::setAudio(nullptr);
    resetBridges();
    CampaignHooks::resetForTests();
    BattleNeighbours::reset();
    engine::HostBridge::resetForTests();
    engine::TextureArchiveKey::resetForTests();
    engine::NotificationCenter::destroyInstance();
    engine::LayoutLoader::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::RandomSource::destroyInstance();
    engine::Application::resetForTests();
    engine::Device::resetForTests();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    jw::Configuration::initConfig(engine::Size());
}

} // namespace testsupport
