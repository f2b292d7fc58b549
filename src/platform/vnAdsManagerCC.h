// vnAdsManagerCC: the advertising bridge over the host's Java class com.orvantis.vnads.vnAdsManager.
// Availability queries and show calls go to Java; each show keeps one one-shot callback (a new
// show replaces a waiting one, which is dropped uncalled). Results arrive through the native
// entry points on a Java thread and are handed to the engine thread, where the waiting
// callback of that kind runs once. Offer-wall rewards go to the reward hook, also on the
// engine thread. A singleton created on first use.
#pragma once

#include <functional>
#include <string>

#include "platform/JniJson.h"

class vnAdsManagerCC {
  public:
    enum State : int { kCompleted = 1, kNotCompleted = 2 };
    using InterstitialCallback = std::function<void(State)>;
    using VideoCallback = std::function<void(State, const StringMap&)>;
    using RewardHook = void (*)(const StringMap&);

    static vnAdsManagerCC* getInstance();
    // Test-only: deletes the singleton.
    static void resetForTests();

    // Clears both callbacks and the reward hook.
    void initialize();

    bool isVideoEnable();
    bool isVideoReady();
    void showVideo(VideoCallback callback);
    bool isIntegralWallEnable();
    void showIntegralWall();
    bool isInterstitialEnable();
    bool isInterstitialAdsReady();
    void showInterstitialAds(InterstitialCallback callback);

    // Engine thread: runs and clears the waiting callback of the kind, if any.
    void dispatchInterstitialEvent(State state);
    void dispatchVideoEvent(State state, const StringMap& map);
    // Engine thread: hands a non-empty reward map to the reward hook.
    void dispatchReward(const StringMap& map);

    bool hasWaitingVideo() const { return static_cast<bool>(_videoCallback); }
    bool hasWaitingInterstitial() const { return static_cast<bool>(_interstitialCallback); }

    // What the native entry points do, on the calling (Java) thread: build plain data and
    // post it to the engine thread.
    static void interstitialShowComplete(bool completed);
    static void videoSuccessToComplete(bool completed);
    static void giveReward(const std::string& json);

    // The honour amount of an offer-wall reward: "reward_point" read as leading decimal digits,
    // without overflow; missing, negative or beyond int range gives 0.
    static int rewardPointAmount(const StringMap& map);

    // The offer-wall reward hook, set once by the start-up.
    RewardHook rewardCallback = nullptr;

  private:
    vnAdsManagerCC() { initialize(); }
    InterstitialCallback _interstitialCallback;
    VideoCallback _videoCallback;
};
