// The C interface of the KTPlay community SDK as the game library calls it: the community
// window, redemption, interstitial notifications, the account with its login, rewards granted
// from the community side, and leaderboards. Records passed to callbacks belong to the SDK and
// are valid only during the call.
#pragma once

struct KTErrorC {
    int code;
    const char* description;
};

struct KTUserC {
    const char* userId;
    const char* headerUrl;
    const char* nickname;
    const char* score; // score text, for example "1200.5"
    long long rank;
    const char* scoreTag; // null when the score carries no tag
};

struct KTLeaderboardPaginatorC {
    int total;     // entries on the whole board
    int itemCount; // entries on this page
    KTUserC* itemsArray;
    const char* leaderboardName;
    const char* leaderboardId;
    long long myRank;
    const char* myScore;
    const char* myScoreTag; // null when none
};

struct KTRewardItemC {
    const char* typeId;
    long long value;
};

typedef void (*KTViewDidAppearCallBack)();
typedef void (*KTViewDidDisappearCallBack)();
typedef void (*KTDidDispatchRewardsCallBack)(KTRewardItemC* items, int count);
typedef void (*KTInterstitialNotificationCallBack)(const char* identifier, int event);
typedef void (*KTLoginStatusChangedCallBack)(bool isLoggedIn, KTUserC* user);
typedef void (*KTLoginCallBack)(bool isSuccess, KTUserC* user, KTErrorC* error);
typedef void (*KTUserProfileCallBack)(bool isSuccess, KTUserC* user, KTErrorC* error);
typedef void (*KTLeaderboardCallBack)(bool isSuccess, const char* leaderboardId,
                                      KTLeaderboardPaginatorC* page, KTErrorC* error);
typedef void (*KTReportScoreCallBack)(bool isSuccess, const char* leaderboardId, long long score,
                                      KTErrorC* error);

class KTPlayC {
  public:
    static void setViewDidAppearCallback(KTViewDidAppearCallBack callback);
    static void setViewDidDisappearCallback(KTViewDidDisappearCallBack callback);
    static void setDidDispatchRewardsCallback(KTDidDispatchRewardsCallBack callback);
    static bool isEnabled();
    static void show();
    static bool isShowing();
    static void showRedemptionView();
    static void showInterstitialNotification(const char* identifier,
                                             KTInterstitialNotificationCallBack callback);
};

class KTAccountManagerC {
  public:
    static void setLoginStatusChangedCallback(KTLoginStatusChangedCallBack callback);
    static bool isLoggedIn();
    static void showLoginView(bool closeable, KTLoginCallBack callback);
    // The logged-in user, or null.
    static KTUserC* currentAccount();
    static void userProfile(const char* userId, KTUserProfileCallBack callback);
};

class KTLeaderboardC {
  public:
    static void friendsLeaderboard(const char* leaderboardId, int startIndex, int count,
                                   KTLeaderboardCallBack callback);
    static void globalLeaderboard(const char* leaderboardId, int startIndex, int count,
                                  KTLeaderboardCallBack callback);
    static void reportScore(long long score, const char* leaderboardId, const char* scoreTag,
                            KTReportScoreCallBack callback);
};
