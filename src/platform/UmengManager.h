// UmengManager: the share service the game uses. It registers the WeChat application at
// launch, shares an image through WxManager and tells every registered listener the outcome
// (success, error text) one engine-thread turn after WxManager's own callback. A singleton
// created on first use; listeners are retained from addTarget to removeTarget.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {
class Ref;
}

class UmengManager {
  public:
    using Listener = std::function<void(bool success, const std::string& error)>;

    static UmengManager* getInstance();
    // Test-only: releases the listeners and deletes the singleton.
    static void resetForTests();
    virtual ~UmengManager();

    bool isShareEnable() { return isWxInstall(); }
    bool isWxInstall();
    void shareImageToWx(const std::string& path, bool flag);
    void shareImageToWx(const std::string& path, const std::string& title, const std::string& text);

    // A null object is ignored; a second add of the same object replaces its callback.
    void addTarget(engine::Ref* object, Listener callback);
    void removeTarget(engine::Ref* object);
    // Posts the fan-out; it calls the listeners present when it runs, in address order.
    void dispatchShareEvent(bool success, const std::string& error);

    std::string getWxAppId();
    std::string getWxAppSecrit();
    std::string getUmengKey();

  private:
    UmengManager() = default;
    void init();
    std::map<engine::Ref*, Listener> _listeners;
};
