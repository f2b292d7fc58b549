// KTPlayCache: the game's wrapper of the KTPlay SDK. Every operation first checks that KTPlay
// may be used (the SDK is enabled and the channel allows it). Rewards become honour and items,
// leaderboard pages become engine dictionaries that the leaderboard screen reads, and login
// and page results go to the registered listeners. Every SDK callback is copied on the SDK's
// thread and handed to the engine thread before any game code runs. A singleton.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdk/KTPlayC.h"

namespace engine {
class Dictionary;
}

enum LeaderboardType : int { kLeaderboardFriends = 1, kLeaderboardWorld = 2 };

class KTPlayCacheDelegate {
  public:
    virtual ~KTPlayCacheDelegate() = default;
    virtual void loadLeaderboardCallback(KTLeaderboardPaginatorC* page, LeaderboardType type) {
        (void)page;
        (void)type;
    }
    virtual void loginCallback(KTUserC* user) { (void)user; }
};

class KTPlayCache {
  public:
    static KTPlayCache* getInstance();
    static KTPlayCache* shareInstance() { return getInstance(); }
    // Test-only: releases the cached boards and deletes the singleton.
    static void resetForTests();
    virtual ~KTPlayCache();

    bool isEnable();
    void showKTView();
    bool isShowing();
    void showRedemptionView();
    void showIntersitialNotification(const std::string& identifier);
    bool isLoginedIn();
    void showLoginView(bool closeable);
    void getUserProfile(const std::string& userId);
    void loadLeaderboard(const std::string& board, LeaderboardType type, int start, int count);
    // The cached dictionary of the board (owned by the cache), or null before a page arrived;
    // with reload also requests the page.
    engine::Dictionary* getLeaderboard(const std::string& board, LeaderboardType type, int start, int count,
                                       bool reload);
    void reportScore(const std::string& board, long long score, const std::string& tag);

    void addKTDelegate(KTPlayCacheDelegate* listener);
    void removeKTDelegate(KTPlayCacheDelegate* listener);
    void dispatchLeaderboard(KTLeaderboardPaginatorC* page, LeaderboardType type);
    void dispatchLogin(KTUserC* user);
    // Rebuilds the cached dictionary of the page's board.
    void setLeaderboardMap(KTLeaderboardPaginatorC* page, LeaderboardType type);

    // Engine thread: grants reward items (honour, and items whose kind is in the item table).
    void grantRewards(KTRewardItemC* items, int count);

    // The SDK callbacks: they copy the records and post the work to the engine thread.
    static void rewardsHandler(KTRewardItemC* items, int count);
    static void loginHandler(bool success, KTUserC* user, KTErrorC* error);
    static void friendsPageHandler(bool success, const char* board, KTLeaderboardPaginatorC* page,
                                   KTErrorC* error);
    static void worldPageHandler(bool success, const char* board, KTLeaderboardPaginatorC* page,
                                 KTErrorC* error);

  private:
    KTPlayCache() = default;
    void init();
    std::unordered_map<std::string, engine::Dictionary*>& cacheOf(LeaderboardType type);

    std::vector<KTPlayCacheDelegate*> _listeners;
    std::unordered_map<std::string, KTUserC*> _users;
    std::unordered_map<std::string, engine::Dictionary*> _friendsBoards;
    std::unordered_map<std::string, engine::Dictionary*> _worldBoards;
};
