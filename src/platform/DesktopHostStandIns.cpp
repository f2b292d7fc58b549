// The desktop stand-ins of the host classes.
#include "platform/DesktopHostStandIns.h"

#include "host/HostBridge.h"

namespace {
using engine::HostValue;
using Args = std::vector<HostValue>;

// Answers calls meant for Java static methods with fixed values, so no JVM is needed. The
// registration function ties a class path, a method name and a JNI signature to a callable that
// takes the argument list and returns a HostValue. Two shared callables ignore their arguments and
// serve the void methods and the boolean ones that say no; lambdas give the other answers.
HostValue nothing(const Args&) {
    return HostValue::none();
}
HostValue no(const Args&) {
    return HostValue::ofBool(false);
}
} // namespace

void registerDesktopHostStandIns(engine::HostBridgeRegistry& registry, const std::string& storeId) {
    const std::string channel = "com/orvantis/sdkPlugin/vnSDKWrapper";
    // The id is captured by value, so the lambda doesn't depend on the caller's string staying
    // alive.
    registry.registerStaticMethod(channel, "storeId", "()Ljava/lang/String;",
                                  [storeId](const Args&) { return HostValue::ofString(storeId); });
    registry.registerStaticMethod(channel, "isNetworkEnable", "()Z",
                                  [](const Args&) { return HostValue::ofBool(true); });
    registry.registerStaticMethod(channel, "setAccount", "(Ljava/lang/String;)V", nothing);
    registry.registerStaticMethod(channel, "isSupportFunc", "(Ljava/lang/String;)Z", no);
    // Both overloads need an entry, as they share a name and differ only in signature.
    registry.registerStaticMethod(channel, "isSupportFunc", "(Ljava/lang/String;Ljava/lang/String;)Z", no);
    registry.registerStaticMethod(channel, "callBoolFunc", "(Ljava/lang/String;)Z", no);

    const std::string wx = "com/orvantis/WxManager";
    registry.registerStaticMethod(wx, "registerApp", "(Ljava/lang/String;)V", nothing);
    registry.registerStaticMethod(wx, "shareImage", "(Ljava/lang/String;Z)V", nothing);

    const std::string ads = "com/orvantis/vnads/vnAdsManager";
    for (const char* query : {"isVideoEnable", "isVideoReady", "isIntegralWallEnable", "isInterstitialEnable",
                              "isInterstitialReady"})
        registry.registerStaticMethod(ads, query, "()Z", no);
}
