// The advertising bridge: Java calls and the engine-thread result dispatch.
#include "platform/vnAdsManagerCC.h"

#include <cctype>
#include <climits>

#include "host/HostBridge.h"
#include "sched/EngineThread.h"

namespace {
const char* const kAds = "com/orvantis/vnads/vnAdsManager";

// Returns the pointer by reference, so getInstance() can fill the slot and resetForTests() can
// empty it. There is no lock here or around the waiting callbacks; the static result entries
// therefore reach the instance only from the tasks they post to the engine thread.
vnAdsManagerCC*& instanceSlot() {
    static vnAdsManagerCC* instance = nullptr;
    return instance;
}
bool askJava(const char* method) {
    return engine::HostBridge::getInstance()->callStaticBooleanMethod(kAds, method, "()Z");
}
void callJava(const char* method) {
    engine::HostBridge::getInstance()->callStaticVoidMethod(kAds, method, "()V");
}
} // namespace

vnAdsManagerCC* vnAdsManagerCC::getInstance() {
    if (!instanceSlot()) instanceSlot() = new vnAdsManagerCC();
    return instanceSlot();
}

void vnAdsManagerCC::resetForTests() {
    delete instanceSlot();
    instanceSlot() = nullptr;
}

// The reward hook is cleared too, so it has to be set after this call, not before.
void vnAdsManagerCC::initialize() {
    _interstitialCallback = nullptr;
    _videoCallback = nullptr;
    rewardCallback = nullptr;
}

bool vnAdsManagerCC::isVideoEnable() {
    return askJava("isVideoEnable");
}
bool vnAdsManagerCC::isVideoReady() {
    return askJava("isVideoReady");
}
bool vnAdsManagerCC::isIntegralWallEnable() {
    return askJava("isIntegralWallEnable");
}
void vnAdsManagerCC::showIntegralWall() {
    callJava("showIntegralWall");
}
bool vnAdsManagerCC::isInterstitialEnable() {
    return askJava("isInterstitialEnable");
}
bool vnAdsManagerCC::isInterstitialAdsReady() {
    // The Java method's name lacks the "Ads" of this one.
    return askJava("isInterstitialReady");
}

void vnAdsManagerCC::showVideo(VideoCallback callback) {
    // Stored before Java is called, so a result that comes back quickly finds its callback
    // waiting.
    _videoCallback = std::move(callback);
    callJava("showVideo");
}

void vnAdsManagerCC::showInterstitialAds(InterstitialCallback callback) {
    _interstitialCallback = std::move(callback);
    callJava("showInterstitial");
}

void vnAdsManagerCC::dispatchInterstitialEvent(State state) {
    // Taken out of the member before it runs, so a callback that shows another ad can store its
    // successor without having it wiped afterwards. The explicit null is needed because a
    // moved-from std::function has an unspecified state.
    InterstitialCallback callback = std::move(_interstitialCallback);
    _interstitialCallback = nullptr;
    if (callback) callback(state);
}

void vnAdsManagerCC::dispatchVideoEvent(State state, const StringMap& map) {
    VideoCallback callback = std::move(_videoCallback);
    _videoCallback = nullptr;
    if (callback) callback(state, map);
}

void vnAdsManagerCC::dispatchReward(const StringMap& map) {
    // An empty map counts as no reward, so the hook can rely on at least one entry.
    if (rewardCallback && !map.empty()) rewardCallback(map);
}

void vnAdsManagerCC::interstitialShowComplete(bool completed) {
    const State state = completed ? kCompleted : kNotCompleted;
    engine::runOnEngineThread([state] { vnAdsManagerCC::getInstance()->dispatchInterstitialEvent(state); });
}

void vnAdsManagerCC::videoSuccessToComplete(bool completed) {
    const State state = completed ? kCompleted : kNotCompleted;
    // The amount is attached whether or not the video was completed, so the callback must check
    // the state before granting anything.
    StringMap map{{"reward_point", "40"}};
    engine::runOnEngineThread(
        [state, map = std::move(map)] { vnAdsManagerCC::getInstance()->dispatchVideoEvent(state, map); });
}

void vnAdsManagerCC::giveReward(const std::string& json) {
    // Parsed on the calling thread; the task owns its map and does not depend on the caller's
    // text.
    StringMap map = JniJson::readMap(json);
    engine::runOnEngineThread([map = std::move(map)] { vnAdsManagerCC::getInstance()->dispatchReward(map); });
}

// Parses by hand so that odd input gives a defined result: " +12abc" gives 12, while "abc", "-5"
// and an empty text give 0.
int vnAdsManagerCC::rewardPointAmount(const StringMap& map) {
    auto it = map.find("reward_point");
    if (it == map.end()) return 0;
    const std::string& text = it->second;
    std::size_t i = 0;
    // The cast matters: passing a negative char to the ctype functions is undefined behaviour.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') return 0;
        ++i;
    }
    long long amount = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        amount = amount * 10 + (text[i] - '0');
        // Checked after each digit, so amount is at most INT_MAX before the next step and long
        // long cannot overflow. "2147483647" passes, while "2147483648" gives 0 rather than a
        // clamped value.
        if (amount > INT_MAX) return 0;
    }
    return static_cast<int>(amount);
}
