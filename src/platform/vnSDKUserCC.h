// vnSDKUserCC: one static function per static method of the host's store-channel facade
// (Java class com.orvantis.sdkPlugin.vnSDKWrapper), called through the engine's host bridge,
// and the user-event entry through which the host reports channel events.
//
// Each call looks the method up anew; a missing method gives false, "" or no effect. The calls
// run on their caller's thread (the engine thread for every game call).
#pragma once

#include <atomic>
#include <string>

class vnSDKUserCC {
  public:
    using UserHandler = void (*)(const std::string& json);

    // The user-event handler; null until vnSDKDelegate is created. Read on the host's thread.
    static std::atomic<UserHandler> s_useHandler;

    static std::string storeId();
    static void setAccount(const std::string& json);
    static bool isNetworkEnable();
    static bool isSupportFunc(const std::string& name);
    static bool isSupportFunc(const std::string& name, const std::string& argument);
    static void callVoidFunc(const std::string& name);
    static void callVoidFunc(const std::string& name, const std::string& argument);
    static bool callBoolFunc(const std::string& name);
    // Looks the method up but never calls it; always "".
    static std::string callStringFunc(const std::string& name);

    // What the native entry point does with the event text, on the calling thread: hands it
    // to the installed handler, or drops it when none is installed yet.
    static void userCallback(const std::string& json);
};
