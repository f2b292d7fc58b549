// The WeChat Java calls, the C glue with its atomic callback pointers, and WxManager.
#include "platform/WxManager.h"

#include <atomic>

#include "host/HostBridge.h"
#include "sched/EngineThread.h"

namespace {
// Carries login and share requests down to Java and their results back up. WxManager keeps the
// caller's callback and calls a C function, which stores a handler pointer and reaches the Java
// class through the host bridge. wxLoginResult and wxShareResult take the answer, parse its JSON
// and call the stored handler, which posts to the engine thread, where the dispatch methods run
// the caller's callback. Login and sharing have one slot each, so a second share started before
// the first result replaces the first callback.
const char* const kWx = "com/orvantis/WxManager";
using engine::HostValue;

engine::HostBridge* host() {
    return engine::HostBridge::getInstance();
}

// Atomic so that a result arriving on another thread than the request reads a complete pointer.
std::atomic<wx_result_callback> s_loginCallback{nullptr};
std::atomic<wx_result_callback> s_shareCallback{nullptr};

WxManager*& instanceSlot() {
    static WxManager* instance = nullptr;
    return instance;
}
// Maps null to an empty string, because building a std::string from a null pointer is undefined.
std::string text(const char* s) {
    return s ? s : "";
}
} // namespace

WxManager_android* WxManager_android::getInstance() {
    static WxManager_android instance;
    return &instance;
}

void WxManager_android::registerApp(const std::string& appId) {
    // The signature is in JNI form: one String argument, void result. It has to match the Java
    // method and the argument list together.
    host()->callStaticVoidMethod(kWx, "registerApp", "(Ljava/lang/String;)V", {HostValue::ofString(appId)});
}

void WxManager_android::wxLogin() {
    host()->callStaticVoidMethod(kWx, "wxLogin", "()V");
}

void WxManager_android::setTargetUrl(const std::string& url) {
    host()->callStaticVoidMethod(kWx, "setTargetUrl", "(Ljava/lang/String;)V", {HostValue::ofString(url)});
}

void WxManager_android::shareImage(const std::string& path, bool flag) {
    // "Z" stands for the boolean, so the values must follow in the order string, then bool.
    host()->callStaticVoidMethod(kWx, "shareImage", "(Ljava/lang/String;Z)V",
                                 {HostValue::ofString(path), HostValue::ofBool(flag)});
}

void WxManager_android::shareImageWithText(const std::string& path, const std::string& title,
                                           const std::string& body, bool flag) {
    host()->callStaticVoidMethod(kWx, "shareImageWithText",
                                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V",
                                 {HostValue::ofString(path), HostValue::ofString(title),
                                  HostValue::ofString(body), HostValue::ofBool(flag)});
}

extern "C" {
void wx_registerApp(const char* appId) {
    WxManager_android::getInstance()->registerApp(text(appId));
}

void wx_login(wx_result_callback callback) {
    // Stored before the Java call, so a result that arrives before the call returns already finds
    // its handler.
    s_loginCallback.store(callback);
    WxManager_android::getInstance()->wxLogin();
}

int wx_isInstalled() {
    return 1;
}

void wx_setTargetUrl(const char* url) {
    (void)url;
}

void wx_shareImage(const char* path, bool flag, wx_result_callback callback) {
    s_shareCallback.store(callback);
    WxManager_android::getInstance()->shareImage(text(path), flag);
}

void wx_shareImageWithText(const char* path, const char* title, const char* body, bool flag,
                           wx_result_callback callback) {
    // Both kinds of share use the same pointer, and wxShareResult does not tell them apart.
    s_shareCallback.store(callback);
    WxManager_android::getInstance()->shareImageWithText(text(path), text(title), text(body), flag);
}
}

void wxLoginResult(int state, const std::string& json) {
    const StringMap map = JniJson::readMap(json);
    // The pointer is loaded once, so the null test and the call see the same value; a result
    // without a stored handler is dropped.
    if (wx_result_callback callback = s_loginCallback.load()) callback(state, map);
}

void wxShareResult(int state, const std::string& json) {
    const StringMap map = JniJson::readMap(json);
    if (wx_result_callback callback = s_shareCallback.load()) callback(state, map);
}

WxManager* WxManager::getInstance() {
    if (!instanceSlot()) instanceSlot() = new WxManager();
    return instanceSlot();
}

void WxManager::resetForTests() {
    delete instanceSlot();
    instanceSlot() = nullptr;
}

void WxManager::login(Callback callback) {
    wx_login(&WxManager::loginHandle);
    _loginCallback = std::move(callback);
}

void WxManager::shareImage(const std::string& path, bool flag, Callback callback) {
    // Kept before the request goes out, so the callback is in place whenever the result is
    // dispatched.
    _shareCallback = std::move(callback);
    wx_shareImage(path.c_str(), flag, &WxManager::shareHandle);
}

void WxManager::shareImageWithText(const std::string& path, const std::string& title, const std::string& body,
                                   bool flag, Callback callback) {
    _shareCallback = std::move(callback);
    wx_shareImageWithText(path.c_str(), title.c_str(), body.c_str(), flag, &WxManager::shareHandle);
}

void WxManager::dispatchLoginEvent(State state, const StringMap& map) {
    // The callback is taken out and its slot cleared before the call. It may thus start another
    // share or login without its new callback being wiped afterwards, and a repeated result finds
    // an empty slot and does nothing. The explicit null is needed because a moved-from
    // std::function has an unspecified state.
    Callback callback = std::move(_loginCallback);
    _loginCallback = nullptr;
    if (callback) callback(state, map);
}

void WxManager::dispatchShareEvent(State state, const StringMap& map) {
    Callback callback = std::move(_shareCallback);
    _shareCallback = nullptr;
    if (callback) callback(state, map);
}

// Static, because the C functions take a plain function pointer. The map is captured by value: the
// reference points at a local of wxLoginResult, which is gone once that returns.
void WxManager::loginHandle(int state, const StringMap& map) {
    const State outcome = static_cast<State>(state);
    engine::runOnEngineThread([outcome, map] { WxManager::getInstance()->dispatchLoginEvent(outcome, map); });
}

void WxManager::shareHandle(int state, const StringMap& map) {
    const State outcome = static_cast<State>(state);
    // The manager is looked up when the task runs, not captured, so no pointer to an instance
    // waits in the queue.
    engine::runOnEngineThread([outcome, map] { WxManager::getInstance()->dispatchShareEvent(outcome, map); });
}
