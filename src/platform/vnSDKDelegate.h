// vnSDKDelegate: the store-channel facade the game calls. Channel id, network and feature
// queries, the named channel functions the game uses ("exit", "rateUs", "moreGame", ...), the
// account record, and user events from the host, which are handed to the engine thread and
// dispatched there (code 28 mutes music and sound effects; registered handlers follow in name
// order). A singleton created on first use; its creation installs the user-event handler.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/JniJson.h"

class vnSDKDelegate {
  public:
    using UserEventHandler = std::function<void(int code, const StringMap& map)>;

    static vnSDKDelegate* getInstance();
    // Test-only: deletes the singleton and uninstalls the user-event handler.
    static void resetForTests();

    std::string storeId();
    // Sends the map to the channel as JSON text.
    void setAccount(const StringMap& account);
    bool isNetworkEnable();
    bool isSupport(const std::string& name);
    bool isSupport(const std::string& name, const std::string& argument);
    void callVoidMethod(const std::string& name);
    void callVoidMethod(const std::string& name, const std::string& argument);
    // Only argument-less calls reach the channel: a non-empty argument answers false.
    bool callBoolMethod(const std::string& name, const std::string& argument);

    bool isSupportExit() { return isSupport("exit"); }
    void exit() { callVoidMethod("exit"); }
    bool isSupportRateUs() { return isSupport("rateUs"); }
    void rateUs() { callVoidMethod("rateUs"); }
    bool isSupportMoreGame() { return isSupport("moreGame"); }
    void moreGame() { callVoidMethod("moreGame"); }
    // False unless the device language is Chinese; then the channel tells the script.
    bool isZh_hans();
    bool isGamblingDisabled() { return isSupport("isGamblingDisabled"); }
    // True unless the channel implements "isKTPlayEnable" and answers false.
    bool isKTPlayEnable();
    bool isStoreAGA();

    void addUserEventHandler(const std::string& name, UserEventHandler handler);
    void removeUserHandler(const std::string& name);
    // Engine thread: the built-in effect of the code, then every handler in name order.
    void dispatchUserEvent(int code, const StringMap& map);

    // The installed user-event handler: parses on the calling thread, dispatches on the engine thread.
    static void userEventHandle(const std::string& json);

  private:
    vnSDKDelegate();
    std::map<std::string, UserEventHandler> _handlers;
};
