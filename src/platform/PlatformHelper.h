// PlatformHelper: static services over the online configuration and the store channel. The
// version gate run at start-up, the ad and share switches asked before an ad or a share button
// is shown, the victory counter, the force-score report, the leaderboard entry, and the
// build-variant and language flags.
#pragma once

#include <string>

class PlatformHelper {
  public:
    PlatformHelper() = delete;

    // Fetches the online configuration with the version gate as its callback.
    static void initialize();
    // The version gate: ends the process (exit status 0) when the current channel's
    // "min_version" compares greater, as text, than the application's version.
    static void versionGate(bool ok, const std::string& text);

    // Channel-level switches: true when missing, else whether the value reads as 1.
    static bool isStoreInterstitialEnable(const std::string& channel);
    static bool isStoreVideoEnable(const std::string& channel);
    static bool isStoreAtPlaceEnable(const std::string& channel, const std::string& place);
    // Place switches: off when missing.
    static bool isInterstitialAtPlaceEnable(const std::string& place);
    static bool isVideoAtPlaceEnable(const std::string& place);
    static bool isTutorialInterstitialAdsEnable();
    static bool isWxShareEnable();
    static bool IsKTPlayRedemptioEnable();

    static int victoryTimes();
    // Raises the counter by one; the argument is not used.
    static void increaseVictoryTime(int times);

    // Reports the total force to the channel's own board when it has one, else to KTPlay.
    static void reportForceScore();
    static bool isSupportLocalLeadboard();
    static void showLeaderboard();

    // Gives the foundation its answers from the bridges (language script, build variant, channel
    // functions); the start-up calls it once.
    static void installFoundationQueries();

    static bool isSBVersion() { return false; }
    static bool isZh_hans();
};
