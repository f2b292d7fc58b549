// Store-channel facade calls through the host bridge.
#include "platform/vnSDKUserCC.h"

#include "host/HostBridge.h"

namespace {
// JNI form of the facade's class name, with slashes for dots; the calls below pass it as their
// target class.
const char* const kWrapper = "com/orvantis/sdkPlugin/vnSDKWrapper";
// Holds only the parameter part of a JNI signature. Callers append the return type, so "V" gives
// "(Ljava/lang/String;)V" and "Z" gives a boolean method. The two-string overloads spell out their
// signature, because the parenthesis is already closed here.
const char* const kStr = "(Ljava/lang/String;)";

engine::HostBridge* host() {
    return engine::HostBridge::getInstance();
}
engine::HostValue str(const std::string& s) {
    return engine::HostValue::ofString(s);
}
} // namespace

std::atomic<vnSDKUserCC::UserHandler> vnSDKUserCC::s_useHandler{nullptr};

std::string vnSDKUserCC::storeId() {
    return host()->callStaticStringMethod(kWrapper, "storeId", "()Ljava/lang/String;");
}

void vnSDKUserCC::setAccount(const std::string& json) {
    host()->callStaticVoidMethod(kWrapper, "setAccount", std::string(kStr) + "V", {str(json)});
}

bool vnSDKUserCC::isNetworkEnable() {
    return host()->callStaticBooleanMethod(kWrapper, "isNetworkEnable", "()Z");
}

bool vnSDKUserCC::isSupportFunc(const std::string& name) {
    return host()->callStaticBooleanMethod(kWrapper, "isSupportFunc", std::string(kStr) + "Z", {str(name)});
}

// Shares its Java name with the one-argument form; the signature alone selects the two-string
// overload, so signature and argument list must change together.
bool vnSDKUserCC::isSupportFunc(const std::string& name, const std::string& argument) {
    return host()->callStaticBooleanMethod(
        kWrapper, "isSupportFunc", "(Ljava/lang/String;Ljava/lang/String;)Z", {str(name), str(argument)});
}

void vnSDKUserCC::callVoidFunc(const std::string& name) {
    host()->callStaticVoidMethod(kWrapper, "callVoidFunc", std::string(kStr) + "V", {str(name)});
}

void vnSDKUserCC::callVoidFunc(const std::string& name, const std::string& argument) {
    host()->callStaticVoidMethod(kWrapper, "callVoidFunc", "(Ljava/lang/String;Ljava/lang/String;)V",
                                 {str(name), str(argument)});
}

bool vnSDKUserCC::callBoolFunc(const std::string& name) {
    return host()->callStaticBooleanMethod(kWrapper, "callBoolFunc", std::string(kStr) + "Z", {str(name)});
}

std::string vnSDKUserCC::callStringFunc(const std::string& name) {
    (void)name;
    host()->hasStaticMethod(kWrapper, "callStringFunc", "(Ljava/lang/String;)Ljava/lang/Object;");
    return "";
}

void vnSDKUserCC::userCallback(const std::string& json) {
    // The pointer is loaded once into a local, so the null test and the call use the same value
    // even if another thread stores a different handler in between.
    if (UserHandler handler = s_useHandler.load()) handler(json);
}
