// Puts every platform bridge singleton, the bridges' hooks and the KTPlay and analytics
// stand-ins back to their first state. Tests linking the platform bridges use it.
#pragma once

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

namespace testsupport {

inline void resetBridges() {
    vnSDKDelegate::resetForTests();
    OnlineConfigManager::resetForTests();
    vnAdsManagerCC::resetForTests();
    UmengManager::resetForTests();
    WxManager::resetForTests();
    KTPlayCache::resetForTests();
    HttpManager::resetForTests();
    PlatformHooks::resetForTests();
    ktplay_standin::reset();
    talkingdata_standin::reset();
}

} // namespace testsupport
