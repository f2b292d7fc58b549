// The WeChat bridge in three layers:
//   - WxManager_android: the static methods of the host's Java class com.orvantis.WxManager;
//   - the C glue wx_*: stores the result callback pointer of a login or share (atomics, as the
//     native result entries read them on Java's thread) and calls Java;
//   - WxManager: one waiting callback for login and one for sharing; the glue's results are
//     copied and handed to the engine thread, where the waiting callback runs once.
#pragma once

#include <functional>
#include <string>

#include "platform/JniJson.h"

class WxManager_android {
  public:
    static WxManager_android* getInstance();
    void registerApp(const std::string& appId);
    void wxLogin();
    void setTargetUrl(const std::string& url);
    void shareImage(const std::string& path, bool flag);
    void shareImageWithText(const std::string& path, const std::string& title, const std::string& text,
                            bool flag);
};

extern "C" {
// The result callbacks of the glue: (state, result map).
typedef void (*wx_result_callback)(int state, const StringMap& map);

void wx_registerApp(const char* appId);
void wx_login(wx_result_callback callback);
int wx_isInstalled();
void wx_setTargetUrl(const char* url);
void wx_shareImage(const char* path, bool flag, wx_result_callback callback);
void wx_shareImageWithText(const char* path, const char* title, const char* text, bool flag,
                           wx_result_callback callback);
}

// What the native result entries do, on Java's thread: the text becomes a map (an unparsable
// text gives an empty one) and goes to the stored callback pointer, when one is set.
void wxLoginResult(int state, const std::string& json);
void wxShareResult(int state, const std::string& json);

class WxManager {
  public:
    // The outcome Java reports: 1 success, any other value failure (kept as the int Java sent).
    enum State : int { kSuccess = 1 };
    using Callback = std::function<void(State state, const StringMap& map)>;

    static WxManager* getInstance();
    // Test-only: deletes the singleton.
    static void resetForTests();

    bool isWxInstalled() { return wx_isInstalled() != 0; }
    void initWithAppid(const std::string& appId) { wx_registerApp(appId.c_str()); }
    void setTargetUrl(const std::string& url) { wx_setTargetUrl(url.c_str()); }

    void login(Callback callback);
    void shareImage(const std::string& path, bool flag, Callback callback);
    void shareImageWithText(const std::string& path, const std::string& title, const std::string& text,
                            bool flag, Callback callback);

    // Engine thread: runs and clears the waiting callback of the kind.
    void dispatchLoginEvent(State state, const StringMap& map);
    void dispatchShareEvent(State state, const StringMap& map);

    // The glue's callback pointers: copy the map and post the dispatch to the engine thread.
    static void loginHandle(int state, const StringMap& map);
    static void shareHandle(int state, const StringMap& map);

  private:
    WxManager() = default;
    Callback _loginCallback;
    Callback _shareCallback;
};
