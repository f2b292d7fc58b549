// The few answers of the platform bridges that the foundation's managers need: whether the
// device's Chinese is simplified, the build-variant switch, and the store channel's
// "isMusicEnabled" method. The bridges fill them at start-up (they live in a module built on
// top of this one); until then the device counts as traditional Chinese, the switch is off and
// the channel supports nothing. Tests set doubles.
#pragma once

#include <functional>
#include <string>

struct QXPlatformQueries {
    // PlatformHelper::isZh_hans.
    std::function<bool()> isZhHans;
    // PlatformHelper::isSBVersion (always off in this build).
    std::function<bool()> isSBVersion;
    // vnSDKDelegate::isSupport (name) and vnSDKDelegate::callBoolMethod (name, argument).
    std::function<bool(const std::string&)> channelSupports;
    std::function<bool(const std::string&, const std::string&)> channelCallBool;

    static QXPlatformQueries& get();
    static void resetForTests();

    static bool zhHans() { return get().isZhHans && get().isZhHans(); }
    static bool sbVersion() { return get().isSBVersion && get().isSBVersion(); }
    static bool supports(const std::string& name) { return get().channelSupports && get().channelSupports(name); }
    static bool callBool(const std::string& name, const std::string& argument) {
        return get().channelCallBool && get().channelCallBool(name, argument);
    }
};
