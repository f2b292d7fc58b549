// Online switches, the version gate and the small platform services.
#include "platform/PlatformHelper.h"

#include <json/json.h>

#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "foundation/JsonHelpers.h"
#include "foundation/QXPlatformQueries.h"
#include "platform/KTPlayCache.h"
#include "platform/OnlineConfigManager.h"
#include "platform/PlatformHooks.h"
#include "platform/vnSDKDelegate.h"
#include "scene/Application.h"
#include "scene/Device.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace {
// Answers the game's feature questions from the online configuration and the store channel, and
// sends the force score and the leaderboard request to whichever service can take them. Switches
// are read from OnlineConfigManager at each call and nothing is cached here, so an answer can
// change once the configuration arrives. A channel's own settings sit under its store id at the
// top level of the document, beside the global sections. Start-up loads the configuration through
// initialize, which runs the version gate when the reply is in.
Json::Value configAt(const std::vector<std::string>& path) {
    return OnlineConfigManager::getInstance()->getJsonForPath(path);
}
bool readsAsOne(const Json::Value& value) {
    return jsonInt(value) == 1;
}
// A channel-level switch: on when missing.
bool channelSwitch(const std::string& channel, const std::string& key) {
    // Null is tested first so that a missing key means on. With {"storeA": {"video": 0}}, "video"
    // is off for storeA while "interstitial", which is absent, is on.
    const Json::Value value = configAt({channel, key});
    return value.isNull() || readsAsOne(value);
}
std::string currentChannel() {
    return vnSDKDelegate::getInstance()->storeId();
}
} // namespace

void PlatformHelper::initialize() {
    // The gate has to wait for the asynchronous load, so it is passed as the callback. If another
    // load is already under way, loadData drops it and the gate does not run for this call.
    OnlineConfigManager::getInstance()->loadData(
        "", [](bool ok, const std::string text) { PlatformHelper::versionGate(ok, text); });
}

void PlatformHelper::versionGate(bool ok, const std::string& text) {
    (void)text;
    // A failed load with no cached copy lets the game go on, as do a channel without an entry and
    // an entry without "min_version". A cached copy counts as ok, so the gate also works offline.
    if (!ok) return;
    const Json::Value channel = configAt({currentChannel()});
    if (channel.isNull()) return;
    const Json::Value minimum = jsonMember(channel, "min_version");
    if (minimum.isNull()) return;
    // Equal versions pass: a minimum of "1.2" ends the process for application version "1.1" but
    // not for "1.2".
    if (jsonString(minimum) > engine::Device::getAppVersion()) engine::Application::exitProcess(0);
}

bool PlatformHelper::isStoreInterstitialEnable(const std::string& channel) {
    return channelSwitch(channel, "interstitial");
}

bool PlatformHelper::isStoreVideoEnable(const std::string& channel) {
    return channelSwitch(channel, "video");
}

bool PlatformHelper::isStoreAtPlaceEnable(const std::string& channel, const std::string& place) {
    return channelSwitch(channel, place);
}

// Three switches must agree: the global one for the place, which has to be present, then the
// channel's "interstitial" and the channel's entry for the place, which may be absent. With
// {"interstitial": {"shop": 1}, "storeA": {"shop": 0}}, storeA gets false for "shop", and a
// channel with no entry gets true.
bool PlatformHelper::isInterstitialAtPlaceEnable(const std::string& place) {
    if (!readsAsOne(configAt({"interstitial", place}))) return false;
    const std::string channel = currentChannel();
    return isStoreInterstitialEnable(channel) && isStoreAtPlaceEnable(channel, place);
}

// Same chain as for interstitials but over the "video" section, with the build variant as a last
// condition.
bool PlatformHelper::isVideoAtPlaceEnable(const std::string& place) {
    if (!readsAsOne(configAt({"video", place}))) return false;
    const std::string channel = currentChannel();
    return isStoreVideoEnable(channel) && isStoreAtPlaceEnable(channel, place) && !isSBVersion();
}

// Looks at the global section alone; the channel's switches have no say here.
bool PlatformHelper::isTutorialInterstitialAdsEnable() {
    const Json::Value value = configAt({"interstitial", "tutorial"});
    return !value.isNull() && readsAsOne(value);
}

bool PlatformHelper::isWxShareEnable() {
    return channelSwitch(currentChannel(), "wx_share");
}

// The channel can veto but not grant: a channel value of 0 gives false whatever the global value
// is, while a channel value of 1 still needs the global switch to be 1.
bool PlatformHelper::IsKTPlayRedemptioEnable() {
    const Json::Value channel = configAt({currentChannel(), "ktplay_redemptio"});
    if (!channel.isNull() && jsonInt(channel) == 0) return false;
    const Json::Value global = configAt({"ktplay_redemptio"});
    return !global.isNull() && readsAsOne(global);
}

int PlatformHelper::victoryTimes() {
    return GameData::shareData()->getIntForKey("victory_times", 0);
}

void PlatformHelper::increaseVictoryTime(int times) {
    (void)times;
    // setIntForKey takes the value before the key, the reverse of getIntForKey, which takes the
    // key and then the default.
    GameData::shareData()->setIntForKey(victoryTimes() + 1, "victory_times");
}

void PlatformHelper::reportForceScore() {
    const int force = GameTool::getUserForceValue();
    const int hero = GameTool::getStrongestHero();
    vnSDKDelegate* channel = vnSDKDelegate::getInstance();
    // The channel's board takes precedence, and the early return keeps the score from being
    // reported to KTPlay as well.
    if (channel->isSupport("reportScore", "placeholder")) {
        Json::Value score;
        // The score travels as text: a force of 1500 becomes the string "1500", not a number.
        score["score"] = Json::Value(std::to_string(force));
        channel->callVoidMethod("reportScore", jsonCompact(score));
        return;
    }
    // The strongest hero's value goes along as the tag of the KTPlay score.
    KTPlayCache::getInstance()->reportScore("TotalPower", force, std::to_string(hero));
}

bool PlatformHelper::isSupportLocalLeadboard() {
    return vnSDKDelegate::getInstance()->isSupport("showLeaderboard");
}

void PlatformHelper::showLeaderboard() {
    vnSDKDelegate* channel = vnSDKDelegate::getInstance();
    if (channel->isSupport("showLeaderboard")) {
        channel->callVoidMethod("showLeaderboard");
        return;
    }
    // A board screen that failed to build would leave an empty scene without a way back.
    PlatformHooks& hooks = PlatformHooks::get();
    // Type 2 is the world board. The hook is tested before the call because calling an empty
    // std::function throws.
    engine::Node* layer = hooks.createLeaderboardLayer ? hooks.createLeaderboardLayer(2) : nullptr;
    if (!layer) return;
    auto* scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::getInstance()->pushScene(scene);
}

bool PlatformHelper::isZh_hans() {
    return vnSDKDelegate::getInstance()->isZh_hans();
}

// The lambdas capture nothing and fetch the channel delegate when they are called, so installing
// them does not itself touch the delegate.
void PlatformHelper::installFoundationQueries() {
    QXPlatformQueries& queries = QXPlatformQueries::get();
    queries.isZhHans = [] { return PlatformHelper::isZh_hans(); };
    queries.isSBVersion = [] { return PlatformHelper::isSBVersion(); };
    queries.channelSupports = [](const std::string& name) {
        return vnSDKDelegate::getInstance()->isSupport(name);
    };
    queries.channelCallBool = [](const std::string& name, const std::string& argument) {
        return vnSDKDelegate::getInstance()->callBoolMethod(name, argument);
    };
}
