// Our KTPlay stand-in: the SDK's C interface over state that tests and the desktop host set.
// Callbacks receive records that point into storage owned here for the length of the call.
#include "platform/sdk/KTPlayStandIn.h"
#include "platform/sdk/KTPlayC.h"

#include <functional>
#include <map>
#include <mutex>

namespace ktplay_standin {
namespace {

// One record holds both what the test or desktop host sets up and what the game asked for, so one
// mutex guards it and reset() can replace it in a single assignment. Entry points that call back
// copy what they need while locked, release the lock, and only then go through deliver(). That
// order matters because std::mutex is not recursive: a callback may call back into this interface,
// and would hang if the lock were still held.
struct State {
    bool enabled = false;
    CallbackThread thread = CallbackThread::Caller;
    std::optional<User> account;
    bool loginSuccess = false;
    User loginUser;
    std::string loginError;
    // Keyed by board id and friends flag, so one board can have a friends page and a global page
    // side by side.
    std::map<std::pair<std::string, bool>, Page> pages;
    Calls calls;
    KTDidDispatchRewardsCallBack rewards = nullptr;
    std::thread::id lastThread;
};

std::mutex& mutex() {
    static std::mutex m;
    return m;
}
// Does no locking itself; callers hold mutex() for as long as they use the reference.
State& state() {
    static State s;
    return s;
}

// Runs the callback on the configured thread and waits for it.
void deliver(const std::function<void()>& call) {
    // Copied out so that the lock is free again before the callback runs.
    CallbackThread thread;
    {
        std::lock_guard<std::mutex> lock(mutex());
        thread = state().thread;
    }
    // Capturing by reference is enough, since both branches below finish the call before deliver()
    // returns.
    auto run = [&call] {
        {
            // The id is stored before the call, so the callback itself can already read it through
            // lastCallbackThread(). The inner scope ends the lock before call() starts.
            std::lock_guard<std::mutex> lock(mutex());
            state().lastThread = std::this_thread::get_id();
        }
        call();
    };
    if (thread == CallbackThread::Caller) {
        run();
    } else {
        // Joining makes the other thread look synchronous to the caller, which keeps the caller's
        // locals alive for the records built from them. A callback must therefore not wait for the
        // calling thread, which is blocked here.
        std::thread other(run);
        other.join();
    }
}

// A KTUserC view of a User; valid while the User lives.
KTUserC view(const User& u) {
    // The record borrows the string buffers, so changing or destroying the User invalidates it. A
    // tag that is set but empty gives "", while an unset tag gives null.
    return KTUserC{u.userId.c_str(),
                   u.headerUrl.c_str(),
                   u.nickname.c_str(),
                   u.score.c_str(),
                   u.rank,
                   u.scoreTag ? u.scoreTag->c_str() : nullptr};
}

// The account record handed out by currentAccount; replaced when the account changes.
User& accountStorage() {
    // Static storage, because currentAccount() returns a pointer that outlives the call and has no
    // callback to bound its lifetime.
    static User u;
    return u;
}
KTUserC& accountView() {
    static KTUserC v{};
    return v;
}

// Shared by both leaderboard calls. The request is logged first, then the stored page is copied
// under the lock and delivered without it. start and count appear only in the logged text: the
// page is answered as it was set, whatever range was asked for.
void answerPage(const char* board, int start, int count, KTLeaderboardCallBack callback, bool friends) {
    const std::string id = board ? board : "";
    Page page;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(mutex());
        // For a global request on board "top" with start 0 and count 20, the text becomes "global
        // top 0 20".
        std::string request = friends ? "friends " : "global ";
        request.append(id)
            .append(" ")
            .append(std::to_string(start))
            .append(" ")
            .append(std::to_string(count));
        state().calls.pageRequests.push_back(std::move(request));
        // A disabled SDK gives no answer at all, not even an error, but the request has already
        // been recorded.
        if (!state().enabled) return;
        auto it = state().pages.find({id, friends});
        if (it != state().pages.end()) {
            // A copy, so a setPage() or reset() made during the callback cannot pull the strings
            // from under the record.
            page = it->second;
            found = true;
        }
    }
    if (!callback) return;
    // An unknown board takes the same failure path as a page set with success = false.
    if (!found) {
        page.success = false;
        page.error = "no such leaderboard";
    }
    deliver([&] {
        if (!page.success) {
            KTErrorC error{1, page.error.c_str()};
            callback(false, id.c_str(), nullptr, &error);
            return;
        }
        // Built inside the delivered call, so the array lives until the callback returns. The
        // entries point into page.users, which is not changed meanwhile.
        std::vector<KTUserC> users;
        for (const User& u : page.users)
            users.push_back(view(u));
        // total comes from the page and itemCount from the users present: a page with total 500
        // and three users reports 500 and 3. An empty page passes a null array with count 0.
        KTLeaderboardPaginatorC record{page.total,
                                       static_cast<int>(users.size()),
                                       users.empty() ? nullptr : users.data(),
                                       page.name.c_str(),
                                       id.c_str(),
                                       page.myRank,
                                       page.myScore.c_str(),
                                       page.myScoreTag ? page.myScoreTag->c_str() : nullptr};
        callback(true, id.c_str(), &record, nullptr);
    });
}

} // namespace

// The record behind currentAccount() lies outside State and keeps its old contents until the next
// call that finds an account.
void reset() {
    std::lock_guard<std::mutex> lock(mutex());
    state() = State{};
}

void setEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(mutex());
    state().enabled = enabled;
}

void setCallbackThread(CallbackThread thread) {
    std::lock_guard<std::mutex> lock(mutex());
    state().thread = thread;
}

// Changes only what isLoggedIn() and currentAccount() answer; no login-status callback is made.
void setCurrentAccount(std::optional<User> user) {
    std::lock_guard<std::mutex> lock(mutex());
    state().account = std::move(user);
}

// Takes effect at the next showLoginView(); until then the current account stays as it is.
void setLoginResult(bool success, User user, std::string error) {
    std::lock_guard<std::mutex> lock(mutex());
    state().loginSuccess = success;
    state().loginUser = std::move(user);
    state().loginError = std::move(error);
}

void setPage(const std::string& board, bool friends, Page page) {
    std::lock_guard<std::mutex> lock(mutex());
    state().pages[{board, friends}] = std::move(page);
}

bool dispatchRewards(const std::vector<Reward>& rewards) {
    // Read under the lock and called outside it, so the callback may install another one or query
    // the SDK.
    KTDidDispatchRewardsCallBack callback;
    {
        std::lock_guard<std::mutex> lock(mutex());
        callback = state().rewards;
    }
    if (!callback) return false;
    deliver([&] {
        // The typeId pointers borrow from the caller's rewards, which outlive the call because
        // deliver() waits.
        std::vector<KTRewardItemC> items;
        for (const Reward& r : rewards)
            items.push_back(KTRewardItemC{r.typeId.c_str(), r.value});
        // An empty list still reaches the callback, as null with count 0, and the result is still
        // true.
        callback(items.empty() ? nullptr : items.data(), static_cast<int>(items.size()));
    });
    return true;
}

Calls calls() {
    std::lock_guard<std::mutex> lock(mutex());
    return state().calls;
}

std::thread::id lastCallbackThread() {
    std::lock_guard<std::mutex> lock(mutex());
    return state().lastThread;
}

} // namespace ktplay_standin

using namespace ktplay_standin;

// Only the installation is counted; the pointer is not kept, so this callback does not run.
void KTPlayC::setViewDidAppearCallback(KTViewDidAppearCallBack) {
    std::lock_guard<std::mutex> lock(mutex());
    ++state().calls.callbacksInstalled;
}

void KTPlayC::setViewDidDisappearCallback(KTViewDidDisappearCallBack) {
    std::lock_guard<std::mutex> lock(mutex());
    ++state().calls.callbacksInstalled;
}

void KTPlayC::setDidDispatchRewardsCallback(KTDidDispatchRewardsCallBack callback) {
    std::lock_guard<std::mutex> lock(mutex());
    // Counts every call, including one that passes null, which uninstalls the reward callback.
    ++state().calls.callbacksInstalled;
    state().rewards = callback;
}

bool KTPlayC::isEnabled() {
    std::lock_guard<std::mutex> lock(mutex());
    return state().enabled;
}

void KTPlayC::show() {
    std::lock_guard<std::mutex> lock(mutex());
    ++state().calls.shows;
}

bool KTPlayC::isShowing() {
    return false;
}

void KTPlayC::showRedemptionView() {
    std::lock_guard<std::mutex> lock(mutex());
    ++state().calls.redemptionViews;
}

// Records the identifier, with null stored as an empty string; the event callback is not used.
void KTPlayC::showInterstitialNotification(const char* identifier, KTInterstitialNotificationCallBack) {
    std::lock_guard<std::mutex> lock(mutex());
    state().calls.notifications.push_back(identifier ? identifier : "");
}

void KTAccountManagerC::setLoginStatusChangedCallback(KTLoginStatusChangedCallBack) {
    std::lock_guard<std::mutex> lock(mutex());
    ++state().calls.callbacksInstalled;
}

bool KTAccountManagerC::isLoggedIn() {
    std::lock_guard<std::mutex> lock(mutex());
    return state().account.has_value();
}

// Answers at once with the outcome from setLoginResult(), without asking whether the SDK is
// enabled.
void KTAccountManagerC::showLoginView(bool, KTLoginCallBack callback) {
    bool success;
    User user;
    std::string error;
    {
        std::lock_guard<std::mutex> lock(mutex());
        ++state().calls.loginViews;
        success = state().loginSuccess;
        user = state().loginUser;
        error = state().loginError;
        // Set under the same lock and before the callback, so isLoggedIn() and currentAccount()
        // already show the new user inside it. A failed login leaves an earlier account in place,
        // and a null callback does not prevent the login.
        if (success) state().account = user;
    }
    if (!callback) return;
    deliver([&] {
        if (success) {
            KTUserC record = view(user);
            callback(true, &record, nullptr);
        } else {
            // Code 2 marks a failed login, while failed leaderboard pages use 1.
            KTErrorC record{2, error.c_str()};
            callback(false, nullptr, &record);
        }
    });
}

KTUserC* KTAccountManagerC::currentAccount() {
    std::lock_guard<std::mutex> lock(mutex());
    if (!state().account) return nullptr;
    // The strings must be copied into the static User before the view is taken, since the view
    // points into them. Each successful call rewrites the same record, so a caller that needs old
    // values must copy them.
    accountStorage() = *state().account;
    accountView() = view(accountStorage());
    return &accountView();
}

// Only the request is recorded; no profile is delivered.
void KTAccountManagerC::userProfile(const char* userId, KTUserProfileCallBack) {
    std::lock_guard<std::mutex> lock(mutex());
    state().calls.profileRequests.push_back(userId ? userId : "");
}

void KTLeaderboardC::friendsLeaderboard(const char* leaderboardId, int startIndex, int count,
                                        KTLeaderboardCallBack callback) {
    answerPage(leaderboardId, startIndex, count, callback, true);
}

void KTLeaderboardC::globalLeaderboard(const char* leaderboardId, int startIndex, int count,
                                       KTLeaderboardCallBack callback) {
    answerPage(leaderboardId, startIndex, count, callback, false);
}

void KTLeaderboardC::reportScore(long long score, const char* leaderboardId, const char* scoreTag,
                                 KTReportScoreCallBack) {
    std::lock_guard<std::mutex> lock(mutex());
    // A null tag and an empty tag are recorded alike. The report callback is not called.
    state().calls.scores.push_back(
        ReportedScore{score, leaderboardId ? leaderboardId : "", scoreTag ? scoreTag : ""});
}
