// The store-channel facade and its user-event hand-over.
#include "platform/vnSDKDelegate.h"

#include <json/json.h>

#include "foundation/JsonHelpers.h"
#include "platform/PlatformHooks.h"
#include "platform/vnSDKUserCC.h"
#include "scene/Device.h"
#include "sched/EngineThread.h"

namespace {
vnSDKDelegate*& instanceSlot() {
    static vnSDKDelegate* instance = nullptr;
    return instance;
}
constexpr int kMuteAudioCode = 28;
} // namespace

vnSDKDelegate::vnSDKDelegate() {
    // Installing the handler here ties it to the singleton: host events reach this class only once
    // getInstance() has been called, and again after a reset only once a new instance exists.
    vnSDKUserCC::s_useHandler.store(&vnSDKDelegate::userEventHandle);
}

vnSDKDelegate* vnSDKDelegate::getInstance() {
    if (!instanceSlot()) instanceSlot() = new vnSDKDelegate();
    return instanceSlot();
}

void vnSDKDelegate::resetForTests() {
    // Uninstalled before the delete, so the host no longer finds the handler while the instance
    // goes away.
    vnSDKUserCC::s_useHandler.store(nullptr);
    delete instanceSlot();
    instanceSlot() = nullptr;
}

std::string vnSDKDelegate::storeId() {
    return vnSDKUserCC::storeId();
}

void vnSDKDelegate::setAccount(const StringMap& account) {
    vnSDKUserCC::setAccount(JniJson::writeMap(account));
}

bool vnSDKDelegate::isNetworkEnable() {
    return vnSDKUserCC::isNetworkEnable();
}

bool vnSDKDelegate::isSupport(const std::string& name) {
    return vnSDKUserCC::isSupportFunc(name);
}

bool vnSDKDelegate::isSupport(const std::string& name, const std::string& argument) {
    return vnSDKUserCC::isSupportFunc(name, argument);
}

void vnSDKDelegate::callVoidMethod(const std::string& name) {
    vnSDKUserCC::callVoidFunc(name);
}

void vnSDKDelegate::callVoidMethod(const std::string& name, const std::string& argument) {
    vnSDKUserCC::callVoidFunc(name, argument);
}

bool vnSDKDelegate::callBoolMethod(const std::string& name, const std::string& argument) {
    if (!argument.empty()) return false;
    return vnSDKUserCC::callBoolFunc(name);
}

bool vnSDKDelegate::isZh_hans() {
    // Any other language answers without asking the channel.
    if (engine::Device::getCurrentLanguageCode() != "zh") return false;
    return vnSDKUserCC::callBoolFunc("isZh_hans");
}

bool vnSDKDelegate::isKTPlayEnable() {
    // Support is asked first, so a channel that lacks the function counts as enabled instead of
    // being read as a false answer.
    if (isSupport("isKTPlayEnable")) return callBoolMethod("isKTPlayEnable", "");
    return true;
}

bool vnSDKDelegate::isStoreAGA() {
    // "ios" may stand anywhere in the id, but the other two must match in full: "ios_cn" is
    // accepted, "google_cn" is not.
    const std::string id = storeId();
    return id.find("ios") != std::string::npos || id == "amazon" || id == "google";
}

void vnSDKDelegate::addUserEventHandler(const std::string& name, UserEventHandler handler) {
    // Registering a name again replaces its handler.
    _handlers[name] = std::move(handler);
}

void vnSDKDelegate::removeUserHandler(const std::string& name) {
    _handlers.erase(name);
}

void vnSDKDelegate::dispatchUserEvent(int code, const StringMap& map) {
    // Muting comes before the handlers, so they run with the volumes already at zero. Either hook
    // may be unset.
    if (code == kMuteAudioCode) {
        PlatformHooks& hooks = PlatformHooks::get();
        if (hooks.setMusicValue) hooks.setMusicValue(0.0f);
        if (hooks.setSoundValue) hooks.setSoundValue(0.0f);
    }
    // A handler may add or remove handlers: walk a copy.
    auto handlers = _handlers;
    // Because of the copy, a handler removed during this round still runs in it, and one added
    // waits for the next event.
    for (auto& [name, handler] : handlers)
        if (handler) handler(code, map);
}

void vnSDKDelegate::userEventHandle(const std::string& json) {
    StringMap map = JniJson::readMap(json);
    auto it = map.find("code");
    // The map holds text, so the code is wrapped as a JSON string for jsonInt to convert. An event
    // without a code is still dispatched, as 0. This must happen before the map is moved into the
    // task, since the iterator points into it.
    const int code = it == map.end() ? 0 : jsonInt(Json::Value(it->second));
    engine::runOnEngineThread(
        [map = std::move(map), code] { vnSDKDelegate::getInstance()->dispatchUserEvent(code, map); });
}
