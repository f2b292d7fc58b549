// Control of our KTPlay stand-in (the library behind sdk/KTPlayC.h on desktop and in tests):
// whether the SDK is enabled, the account and login outcome, the board pages it answers, the
// rewards it dispatches, and the thread it calls back on. It records what the game asked of it.
#pragma once

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ktplay_standin {

enum class CallbackThread { Caller, Other };

struct User {
    std::string userId;
    std::string headerUrl;
    std::string nickname;
    std::string score;
    long long rank = 0;
    std::optional<std::string> scoreTag;
};

struct Page {
    bool success = true;
    std::string error; // description of a failed request
    int total = 0;
    std::string name;
    long long myRank = 0;
    std::string myScore;
    std::optional<std::string> myScoreTag;
    std::vector<User> users;
};

struct Reward {
    std::string typeId;
    long long value = 0;
};

struct ReportedScore {
    long long score = 0;
    std::string board;
    std::string tag;
};

struct Calls {
    int shows = 0;
    int redemptionViews = 0;
    int loginViews = 0;
    std::vector<std::string> notifications;
    std::vector<std::string> pageRequests; // "friends|global <board> <start> <count>"
    std::vector<ReportedScore> scores;
    std::vector<std::string> profileRequests;
    int callbacksInstalled = 0; // calls of the four callback setters
};

// Everything back to the start: disabled, no account, no pages, no callbacks, caller thread.
void reset();
void setEnabled(bool enabled);
void setCallbackThread(CallbackThread thread);
// The logged-in account (none: logged out).
void setCurrentAccount(std::optional<User> user);
// The outcome of the next login views; a success also makes the user the current account.
void setLoginResult(bool success, User user, std::string error = "");
void setPage(const std::string& board, bool friends, Page page);
// Calls the installed reward callback with the items (on the configured thread); false when
// none is installed.
bool dispatchRewards(const std::vector<Reward>& rewards);
Calls calls();
// Id of the thread that made the last callback.
std::thread::id lastCallbackThread();

} // namespace ktplay_standin
