// Shared set-up of the platform bridge tests: a temporary writable folder (mkdtemp) with a
// fresh save database, an in-memory key-value store, a clean engine-thread queue, a fake host
// bridge, the KTPlay and analytics stand-ins reset, and every bridge singleton reset.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/Ref.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/PersistProxy.h"
#include "host/HostBridge.h"
#include "net/HttpClient.h"
#include "platform/HttpManager.h"
#include "platform/KTPlayCache.h"
#include "platform/OnlineConfigManager.h"
#include "platform/PlatformHooks.h"
#include "platform/UmengManager.h"
#include "platform/WxManager.h"
#include "platform/sdk/KTPlayStandIn.h"
#include "platform/sdk/TalkingDataStandIn.h"
#include "platform/vnAdsManagerCC.h"
#include "platform/vnSDKDelegate.h"
#include "scene/Application.h"
#include "scene/Device.h"
#include "sched/EngineThread.h"

#include "BridgeResetSupport.h"
#include "TestTempDir.h"

namespace platformtest {

using TempDir = testsupport::TempDir;

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void copyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
}

// Runs engine-thread turns until `done` holds or `seconds` have passed; true when done.
inline bool pumpUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::EngineThreadQueue::getInstance()->runOneTurn();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs turns until the queue is empty (bounded).
inline void drain() {
    for (int i = 0; i < 100 && engine::EngineThreadQueue::getInstance()->size() > 0; ++i)
        engine::EngineThreadQueue::getInstance()->runOneTurn();
}

using testsupport::resetBridges;

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        engine::EngineThreadQueue::resetForTests();
        engine::HttpClient::destroyInstance();
        engine::Device::resetForTests();
        engine::Application::resetForTests();
        engine::UserDefault::setInMemoryForTests(true);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(tmp.dir());
        files->setResourceRoot(QX_STAGED_CONTENT_DIR);
        files->setSearchPaths({"en", "default"});
        GameData::destroyInstance();
        Config::resetCachesForTests();
        resetBridges();
        auto fake = std::make_unique<engine::FakeHostBridge>();
        host = fake.get();
        engine::HostBridge::setInstance(std::move(fake));
    }
    void TearDown() override {
        drain();
        resetBridges();
        engine::HostBridge::resetForTests();
        engine::HttpClient::destroyInstance();
        engine::EngineThreadQueue::resetForTests();
        GameData::destroyInstance();
        Config::resetCachesForTests();
        engine::FileUtils::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::Application::resetForTests();
        engine::Device::resetForTests();
    }

    // Puts a plain copy of the initial save database in place and opens it.
    GameData* openSave() {
        copyFile(std::string(QX_STAGED_CONTENT_DIR) + "/default/data/userData.db", tmp.dir() + "userData.db");
        engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, false);
        return GameData::shareData();
    }

    // Scripts the channel id the store-channel facade reports.
    void scriptStore(const std::string& id) {
        host->script("com/orvantis/sdkPlugin/vnSDKWrapper", "storeId", "()Ljava/lang/String;",
                     engine::HostValue::ofString(id));
    }
    // The calls the fake saw of one method.
    std::vector<engine::HostCall> callsOf(const std::string& method) const {
        std::vector<engine::HostCall> out;
        for (const auto& call : host->calls())
            if (call.method == method) out.push_back(call);
        return out;
    }

    TempDir tmp;
    engine::AutoreleasePool pool;
    engine::FakeHostBridge* host = nullptr;
};

} // namespace platformtest
