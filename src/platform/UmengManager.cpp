// The share service over the WeChat bridge.
#include "platform/UmengManager.h"

#include <utility>
#include <vector>

#include "base/Ref.h"
#include "platform/PlatformSettings.h"
#include "platform/WxManager.h"
#include "sched/EngineThread.h"

namespace {
// Lets the game share images through WeChat and hear the outcome. A share call passes shareResult
// to WxManager; when the result comes back, shareResult reduces it to success or an error text,
// and dispatchShareEvent posts a task that calls the registered listeners. The listener map holds
// one reference on each object it contains.
UmengManager*& instanceSlot() {
    static UmengManager* instance = nullptr;
    return instance;
}
// Turns a WeChat result into a share event.
void shareResult(WxManager::State state, const StringMap& map) {
    if (state == WxManager::kSuccess) {
        UmengManager::getInstance()->dispatchShareEvent(true, "");
        return;
    }
    // Any state other than kSuccess is a failure; without an "error" entry the listeners get an
    // empty text.
    auto it = map.find("error");
    UmengManager::getInstance()->dispatchShareEvent(false, it == map.end() ? std::string() : it->second);
}
} // namespace

// init runs once for each new instance, so the first use is what registers the application id and
// sets the share page.
UmengManager* UmengManager::getInstance() {
    if (!instanceSlot()) {
        instanceSlot() = new UmengManager();
        instanceSlot()->init();
    }
    return instanceSlot();
}

void UmengManager::resetForTests() {
    delete instanceSlot();
    instanceSlot() = nullptr;
}

UmengManager::~UmengManager() {
    for (auto& [object, callback] : _listeners)
        object->release();
}

void UmengManager::init() {
    WxManager::getInstance()->initWithAppid(getWxAppId());
    WxManager::getInstance()->setTargetUrl(shareTargetHost() + "/zelk2");
}

bool UmengManager::isWxInstall() {
    return WxManager::getInstance()->isWxInstalled();
}

void UmengManager::shareImageToWx(const std::string& path, bool flag) {
    WxManager::getInstance()->shareImage(path, flag, &shareResult);
}

void UmengManager::shareImageToWx(const std::string& path, const std::string& title,
                                  const std::string& text) {
    WxManager::getInstance()->shareImageWithText(path, title, text, true, &shareResult);
}

void UmengManager::addTarget(engine::Ref* object, Listener callback) {
    if (!object) return;
    auto it = _listeners.find(object);
    if (it != _listeners.end()) {
        it->second = std::move(callback);
        return;
    }
    // Retained on the first add only. Adding an object twice and removing it once therefore leaves
    // its reference count where it began.
    object->retain();
    _listeners.emplace(object, std::move(callback));
}

void UmengManager::removeTarget(engine::Ref* object) {
    auto it = _listeners.find(object);
    if (it == _listeners.end()) return;
    // Erased before the release, because the release may destroy the object; a removeTarget call
    // from its destructor then finds no entry and returns.
    _listeners.erase(it);
    object->release();
}

void UmengManager::dispatchShareEvent(bool success, const std::string& error) {
    // The outcome is captured by value, since the caller's string may be gone when the task runs.
    engine::runOnEngineThread([success, error] {
        UmengManager* self = UmengManager::getInstance();
        // The listeners present now; each is kept alive through its call, and one removed by
        // an earlier listener's call is skipped.
        std::vector<engine::RefPtr<engine::Ref>> objects;
        // Listeners may add or remove targets while being called, which could invalidate an
        // iterator over the map, so the loop below walks this copy and looks each object up again.
        for (auto& [object, callback] : self->_listeners)
            objects.emplace_back(object);
        for (auto& object : objects) {
            auto it = self->_listeners.find(object.get());
            if (it == self->_listeners.end() || !it->second) continue;
            // Calls a copy, because a listener that removes itself or replaces its callback would
            // otherwise destroy the function while it is running.
            Listener callback = it->second;
            callback(success, error);
        }
    });
}

std::string UmengManager::getWxAppId() {
    return wxAppId();
}
std::string UmengManager::getWxAppSecrit() {
    return wxAppSecret();
}
std::string UmengManager::getUmengKey() {
    return shareServiceKey();
}
