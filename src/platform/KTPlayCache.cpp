// The KTPlay wrapper: SDK calls behind the enable check, record copies handed to the engine
// thread, reward grants and the board dictionaries.
#include "platform/KTPlayCache.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/GameData.h"
#include "foundation/GameTool.h"
#include "platform/vnSDKDelegate.h"
#include "sched/EngineThread.h"

namespace {

// Connects the game to an SDK that answers through C callbacks. A request passes the enable check
// and goes to the SDK; its answer reaches a static handler, which copies the record and posts the
// work to the engine thread. There the singleton stores a board page as a dictionary and tells the
// listeners, passes on a login, or credits rewards to the game data. Listeners and caches have no
// lock and belong to that thread. The first getInstance registers the reward handler, so rewards
// reach the game only after it.
const char* const kHonourReward = "com.OrvanTis.zelk.merValue";
const char* const kItemReward = "com.OrvanTis.zelk.proId";
const char* const kPowerBoard = "TotalPower";

KTPlayCache*& instanceSlot() {
    static KTPlayCache* instance = nullptr;
    return instance;
}

// Turns a null C string into an empty one, as a std::string must not be built from null.
std::string text(const char* s) {
    return s ? s : "";
}

// An owned copy of a KTUserC, with a view into it.
struct UserCopy {
    std::string userId, headerUrl, nickname, score, scoreTag;
    // Remembers that the tag was null, which text() turns into an empty string, so that view() can
    // give null back.
    bool hasTag = false;
    long long rank = 0;

    explicit UserCopy(const KTUserC& u)
        : userId(text(u.userId)), headerUrl(text(u.headerUrl)), nickname(text(u.nickname)),
          score(text(u.score)), scoreTag(text(u.scoreTag)), hasTag(u.scoreTag != nullptr), rank(u.rank) {}
    // The pointers lead into this object's strings, so a view holds only while the copy stays in
    // place and unchanged. Moving the copy can move short strings with it.
    KTUserC view() const {
        return KTUserC{userId.c_str(),
                       headerUrl.c_str(),
                       nickname.c_str(),
                       score.c_str(),
                       rank,
                       hasTag ? scoreTag.c_str() : nullptr};
    }
};

// An owned copy of a board page; record() points into it.
struct PageCopy {
    int total = 0;
    std::string name, id, myScore, myScoreTag;
    bool hasMyTag = false;
    long long myRank = 0;
    std::vector<UserCopy> users;
    // The views and the paginator are members because record() hands out pointers to them, which
    // must outlive that call.
    std::vector<KTUserC> views;
    KTLeaderboardPaginatorC paginator{};

    // The users are all added here, before a view exists, since a growing vector moves its
    // elements and would leave earlier views dangling. A null itemsArray gives no users, whatever
    // itemCount says.
    explicit PageCopy(const KTLeaderboardPaginatorC& p)
        : total(p.total), name(text(p.leaderboardName)), id(text(p.leaderboardId)), myScore(text(p.myScore)),
          myScoreTag(text(p.myScoreTag)), hasMyTag(p.myScoreTag != nullptr), myRank(p.myRank) {
        if (p.itemsArray)
            for (int i = 0; i < p.itemCount; ++i)
                users.emplace_back(p.itemsArray[i]);
    }
    // Builds the C record over the owned data. The views are finished before their data pointer is
    // taken, as a later push_back could move them. The item count is that of the copied users, so
    // a null source array with a count of 5 comes out as 0 items and a null array. Each call
    // rewrites the same storage, so the record lasts no longer than this object.
    KTLeaderboardPaginatorC* record() {
        views.clear();
        for (const UserCopy& u : users)
            views.push_back(u.view());
        paginator = KTLeaderboardPaginatorC{total,
                                            static_cast<int>(views.size()),
                                            views.empty() ? nullptr : views.data(),
                                            name.c_str(),
                                            id.c_str(),
                                            myRank,
                                            myScore.c_str(),
                                            hasMyTag ? myScoreTag.c_str() : nullptr};
        return &paginator;
    }
};

// A tag counts as present when it is given and not empty.
bool tagPresent(const char* tag) {
    return tag && *tag;
}

// The score and hero mark of a score text "<score>.<hero>" (and an optional tag) on the power
// board; every other board gives 0 and -1.
void scoreAndMark(bool powerBoard, const char* scoreText, const char* tag, int* score, int* mark) {
    *score = 0;
    *mark = -1;
    // On the power board "1200.4" gives score 1200 and mark 4. With the tag "7" the mark is 7 and
    // the ".4" is not used; "1200" without a tag leaves the mark at -1.
    if (!powerBoard) return;
    std::vector<std::string> pieces;
    CommonUtiles::splitString(text(scoreText), ".", pieces);
    if (!pieces.empty()) *score = engine::stringToIntLenient(pieces[0]);
    if (tagPresent(tag))
        *mark = engine::stringToIntLenient(tag);
    else if (pieces.size() > 1)
        *mark = engine::stringToIntLenient(pieces[1]);
}

// Common end of both page handlers. A failure is only printed: the cached page stays and the
// listeners are not told. The reason is copied first, because the posted code runs after the SDK's
// error record may be gone.
void pageArrived(bool success, const char* board, KTLeaderboardPaginatorC* page, KTErrorC* error,
                 LeaderboardType type) {
    (void)board;
    if (!success || !page) {
        std::string reason = error ? text(error->description) : std::string();
        engine::runOnEngineThread([reason, type] {
            // The friends handler ends its line, the world handler does not.
            std::printf(type == kLeaderboardFriends ? "error: %s\n" : "error: %s", reason.c_str());
            std::fflush(stdout);
        });
        return;
    }
    // Copied now, since the SDK's page need not outlive this callback. The shared pointer lets
    // copies of the lambda use one PageCopy, whose address stays the same.
    auto copy = std::make_shared<PageCopy>(*page);
    engine::runOnEngineThread([copy, type] {
        KTPlayCache* cache = KTPlayCache::getInstance();
        KTLeaderboardPaginatorC* record = copy->record();
        // Stored before the listeners are told, so one that calls getLeaderboard from its callback
        // finds the new page and not the released one.
        cache->setLeaderboardMap(record, type);
        cache->dispatchLeaderboard(record, type);
    });
}

// Empty callbacks for SDK events and results that need no action here.
void ignoreView() {}
void ignoreLoginStatus(bool, KTUserC*) {}
void ignoreProfile(bool, KTUserC*, KTErrorC*) {}
void ignoreReport(bool, const char*, long long, KTErrorC*) {}

} // namespace

KTPlayCache* KTPlayCache::getInstance() {
    if (!instanceSlot()) {
        // The slot is filled before init runs, so a getInstance call made during init would find
        // this object and not build a second one.
        instanceSlot() = new KTPlayCache();
        instanceSlot()->init();
    }
    return instanceSlot();
}

void KTPlayCache::resetForTests() {
    delete instanceSlot();
    instanceSlot() = nullptr;
}

// An entry can be null: getLeaderboard creates one when it is asked for a board that has no page
// yet.
KTPlayCache::~KTPlayCache() {
    for (auto* cache : {&_friendsBoards, &_worldBoards})
        for (auto& [id, dictionary] : *cache)
            if (dictionary) dictionary->release();
}

void KTPlayCache::init() {
    KTPlayC::setViewDidAppearCallback(&ignoreView);
    KTPlayC::setViewDidDisappearCallback(&ignoreView);
    KTPlayC::setDidDispatchRewardsCallback(&KTPlayCache::rewardsHandler);
    KTAccountManagerC::setLoginStatusChangedCallback(&ignoreLoginStatus);
}

// Both the SDK and the delegate must agree. The answer is worked out anew on each call, so it can
// change between a request and its reply, and setLeaderboardMap therefore asks again.
bool KTPlayCache::isEnable() {
    return KTPlayC::isEnabled() && vnSDKDelegate::getInstance()->isKTPlayEnable();
}

void KTPlayCache::showKTView() {
    if (isEnable()) KTPlayC::show();
}

bool KTPlayCache::isShowing() {
    return isEnable() && KTPlayC::isShowing();
}

void KTPlayCache::showRedemptionView() {
    if (isEnable()) KTPlayC::showRedemptionView();
}

void KTPlayCache::showIntersitialNotification(const std::string& identifier) {
    if (isEnable()) KTPlayC::showInterstitialNotification(identifier.c_str(), nullptr);
}

bool KTPlayCache::isLoginedIn() {
    return isEnable() && KTAccountManagerC::isLoggedIn();
}

void KTPlayCache::showLoginView(bool closeable) {
    if (isEnable()) KTAccountManagerC::showLoginView(closeable, &KTPlayCache::loginHandler);
}

void KTPlayCache::getUserProfile(const std::string& userId) {
    if (isEnable()) KTAccountManagerC::userProfile(userId.c_str(), &ignoreProfile);
}

// Only starts the request. The type picks the handler, and the page arrives later through
// pageArrived.
void KTPlayCache::loadLeaderboard(const std::string& board, LeaderboardType type, int start, int count) {
    if (!isEnable()) return;
    if (type == kLeaderboardFriends)
        KTLeaderboardC::friendsLeaderboard(board.c_str(), start, count, &KTPlayCache::friendsPageHandler);
    else
        KTLeaderboardC::globalLeaderboard(board.c_str(), start, count, &KTPlayCache::worldPageHandler);
}

std::unordered_map<std::string, engine::Dictionary*>& KTPlayCache::cacheOf(LeaderboardType type) {
    return type == kLeaderboardWorld ? _worldBoards : _friendsBoards;
}

// Gives the page cached so far, or null when there is none or the feature is off. With reload set,
// a fresh page is requested as well, but the caller learns of it through the listener callback and
// not from this result. The dictionary stays the cache's: it is released when a newer page
// arrives, so a caller that keeps it must retain it.
engine::Dictionary* KTPlayCache::getLeaderboard(const std::string& board, LeaderboardType type, int start,
                                                int count, bool reload) {
    if (!isEnable()) return nullptr;
    // The lookup adds a null entry for an unknown board, which is why the code that releases
    // dictionaries tests for null.
    engine::Dictionary* cached = cacheOf(type)[board];
    if (reload) loadLeaderboard(board, type, start, count);
    return cached;
}

void KTPlayCache::reportScore(const std::string& board, long long score, const std::string& tag) {
    if (isEnable()) KTLeaderboardC::reportScore(score, board.c_str(), tag.c_str(), &ignoreReport);
}

// A listener is kept once however often it is added, so it is told once per event and one removal
// is enough. The list holds plain pointers, so a listener must be removed before it is destroyed.
void KTPlayCache::addKTDelegate(KTPlayCacheDelegate* listener) {
    if (!listener) return;
    if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.push_back(listener);
}

void KTPlayCache::removeKTDelegate(KTPlayCacheDelegate* listener) {
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it != _listeners.end()) _listeners.erase(it);
}

void KTPlayCache::dispatchLeaderboard(KTLeaderboardPaginatorC* page, LeaderboardType type) {
    // A listener may remove itself (or another) while being told: skip those gone since.
    const auto snapshot = _listeners;
    // Walking the copy keeps the loop valid when a callback changes _listeners. A listener added
    // meanwhile is not in the copy and is told from the next event on. The page belongs to the
    // caller, so listeners must copy what they want to keep.
    for (KTPlayCacheDelegate* listener : snapshot)
        if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end())
            listener->loadLeaderboardCallback(page, type);
}

void KTPlayCache::dispatchLogin(KTUserC* user) {
    const auto snapshot = _listeners;
    for (KTPlayCacheDelegate* listener : snapshot)
        if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end())
            listener->loginCallback(user);
}

// Replaces the cached dictionary of the page's board with one built from the page. Numbers are
// stored as decimal strings, so readers have to convert them back.
void KTPlayCache::setLeaderboardMap(KTLeaderboardPaginatorC* page, LeaderboardType type) {
    if (!page || !isEnable()) return;
    const std::string board = text(page->leaderboardId);
    auto& cache = cacheOf(type);
    auto found = cache.find(board);
    if (found != cache.end() && found->second) {
        found->second->release();
        found->second = nullptr;
    }
    auto* dictionary = engine::Dictionary::create();
    // This reference belongs to the cache; it is given up when the board's next page arrives or in
    // the destructor.
    dictionary->retain();
    dictionary->setObject(engine::String::create(std::to_string(page->total)), "total");
    dictionary->setObject(engine::String::create(board), "id");
    dictionary->setObject(engine::String::create(text(page->leaderboardName)), "name");
    dictionary->setObject(engine::String::create(std::to_string(page->myRank)), "myrank");
    // The "?" stays when nobody is logged in. In that case "myurl" is not set at all, so readers
    // must expect it to be missing.
    dictionary->setObject(engine::String::create("?"), "nickname");
    if (KTUserC* me = KTAccountManagerC::currentAccount()) {
        dictionary->setObject(engine::String::create(text(me->headerUrl)), "myurl");
        dictionary->setObject(engine::String::create(text(me->nickname)), "nickname");
    }
    const bool powerBoard = board == kPowerBoard;
    int score = 0;
    int mark = -1;
    scoreAndMark(powerBoard, page->myScore, page->myScoreTag, &score, &mark);
    dictionary->setObject(engine::String::create(std::to_string(score)), "myscore");
    dictionary->setObject(engine::String::create(std::to_string(mark)), "heromark");
    auto* users = engine::Array::create();
    if (page->itemsArray) {
        for (int i = 0; i < page->itemCount; ++i) {
            const KTUserC& u = page->itemsArray[i];
            // The same two variables serve each row; scoreAndMark resets both first, so no row
            // inherits the mark of the one before.
            scoreAndMark(powerBoard, u.score, u.scoreTag, &score, &mark);
            auto* row = engine::Dictionary::create();
            row->setObject(engine::String::create(std::to_string(score)), "score");
            row->setObject(engine::String::create(text(u.nickname)), "nickname");
            row->setObject(engine::String::create(std::to_string(u.rank)), "rank");
            row->setObject(engine::String::create(std::to_string(mark)), "heromark");
            row->setObject(engine::String::create(text(u.userId)), "userid");
            row->setObject(engine::String::create(text(u.headerUrl)), "url");
            users->addObject(row);
        }
    }
    dictionary->setObject(users, "users");
    cache[board] = dictionary;
}

// Credits each item by its type and passes over unknown types. It changes the game data directly,
// which is why rewardsHandler calls it on the engine thread.
void KTPlayCache::grantRewards(KTRewardItemC* items, int count) {
    if (!items) return;
    GameData* data = GameData::shareData();
    for (int i = 0; i < count; ++i) {
        const std::string type = text(items[i].typeId);
        const long long value = items[i].value;
        // Values outside int range count as nothing rather than wrapping.
        const bool inRange = value >= 0 && value <= INT_MAX;
        if (type == kHonourReward) {
            data->earnMer(inRange ? static_cast<int>(value) : 0);
        } else if (type == kItemReward) {
            // The range is tested first, so the cast and the lookup only see a value that fits. An
            // id whose lookup gives -1 adds nothing to the store.
            if (!inRange || data->getProTypeByTag(static_cast<int>(value)) == -1) continue;
            GameTool::addNewProToStore(static_cast<int>(value), false);
        }
    }
}

// Copies type and value of each item, as the SDK's array need not last until the posted code runs.
void KTPlayCache::rewardsHandler(KTRewardItemC* items, int count) {
    std::vector<std::pair<std::string, long long>> copy;
    if (items)
        for (int i = 0; i < count; ++i)
            copy.emplace_back(text(items[i].typeId), items[i].value);
    engine::runOnEngineThread([copy] {
        // The records point at the strings in the captured copy, which outlives the grantRewards
        // call below.
        std::vector<KTRewardItemC> records;
        for (const auto& [type, value] : copy)
            records.push_back(KTRewardItemC{type.c_str(), value});
        KTPlayCache::getInstance()->grantRewards(records.empty() ? nullptr : records.data(),
                                                 static_cast<int>(records.size()));
    });
}

void KTPlayCache::loginHandler(bool success, KTUserC* user, KTErrorC* error) {
    (void)error;
    // A failed login ends here, so listeners hear of successful ones only.
    if (!success || !user) return;
    auto copy = std::make_shared<UserCopy>(*user);
    engine::runOnEngineThread([copy] {
        // The view points into the shared copy and is valid only during the dispatch.
        KTUserC record = copy->view();
        KTPlayCache::getInstance()->dispatchLogin(&record);
    });
}

// The SDK takes a plain function pointer that can't carry the board type, so each type has a
// handler of its own that adds it.
void KTPlayCache::friendsPageHandler(bool success, const char* board, KTLeaderboardPaginatorC* page,
                                     KTErrorC* error) {
    pageArrived(success, board, page, error, kLeaderboardFriends);
}

void KTPlayCache::worldPageHandler(bool success, const char* board, KTLeaderboardPaginatorC* page,
                                   KTErrorC* error) {
    pageArrived(success, board, page, error, kLeaderboardWorld);
}
