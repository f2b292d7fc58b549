// Leaderboard screen on the KTPlay stand-in: what shows and what is requested by login state,
// cache and view; answers filling the table; and head pictures over the fake HTTP transport.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CampaignTestSupport.h"
#include "base/Array.h"
#include "host/HostBridge.h"
#include "net/FakeHttpTransport.h"
#include "net/HttpClient.h"
#include "platform/KTPlayCache.h"
#include "platform/PlatformHooks.h"
#include "platform/sdk/KTPlayStandIn.h"
#include "platform/vnSDKDelegate.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "screens/campaign/LbTableCell.h"
#include "screens/campaign/LbTableCellReader.h"
#include "screens/campaign/LeaderboarderLayer.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using namespace campaigntest;

namespace {

ktplay_standin::User player(const std::string& id, long long rank, const std::string& score,
                            const std::string& hero) {
    ktplay_standin::User u;
    u.userId = id;
    u.nickname = "nick-" + id;
    u.headerUrl = "http://img.example/" + id;
    u.rank = rank;
    u.score = score;
    u.scoreTag = hero;
    return u;
}

// A real PNG of w x h.
std::string pngBytes(const std::string& folder, int w, int h) {
    // Four bytes per pixel, all 200, make a plain picture. It goes through a file because
    // saveToFile does the PNG encoding; another call with the same folder overwrites that file.
    std::vector<unsigned char> px(std::size_t(w * h * 4), 200);
    engine::Image image;
    image.initWithRawData(px.data(), w, h);
    const std::string path = folder + "/head.png";
    image.saveToFile(path);
    const auto bytes = savetest::readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

class LeaderboardTest : public CampaignTest {
  protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked before more is built on it.
        if (HasFatalFailure()) return;
        vnSDKDelegate::resetForTests();
        KTPlayCache::resetForTests();
        PlatformHooks::resetForTests();
        ktplay_standin::reset();
        ktplay_standin::setEnabled(true);
        // Answers come on the calling thread unless a test changes this. The first test does, to
        // see the board while it waits.
        ktplay_standin::setCallbackThread(ktplay_standin::CallbackThread::Caller);
        engine::HostBridge::setInstance(std::make_unique<engine::FakeHostBridge>());
        engine::HttpClient::destroyInstance();
        auto transport = std::make_unique<engine::FakeHttpTransport>();
        // The raw pointer is taken before ownership moves to the client. It is valid until
        // destroyInstance and must not be used after that.
        http = transport.get();
        engine::HttpClient::getInstance()->setTransport(std::move(transport));
        ktplay_standin::Page world;
        world.total = 3;
        world.myRank = 2;
        world.myScore = "900";
        world.myScoreTag = "4";
        world.users = {player("a", 1, "1200", "25"), player("me", 2, "900", "4"),
                       player("c", 3, "700", "11")};
        ktplay_standin::setPage(LeaderboarderLayer::kBoard, false, world);
    }
    void TearDown() override {
        KTPlayCache::resetForTests();
        ktplay_standin::reset();
        vnSDKDelegate::resetForTests();
        LbTableCellReader::destroyInstance();
        CampaignTest::TearDown();
        engine::HttpClient::destroyInstance();
        engine::HostBridge::resetForTests();
    }
    // Call this before open, because what the board first shows depends on the login. The account
    // matches the second user of the world page.
    void logIn() { ktplay_standin::setCurrentAccount(player("me", 2, "900", "4")); }
    LeaderboarderLayer* open(LeaderboardType type) {
        LeaderboarderLayer* board = LeaderboarderLayer::createWithShowType(type);
        EXPECT_NE(board, nullptr);
        if (board) scene->addChild(board);
        return board;
    }
    // A board that has no loading bar counts as not showing one.
    static bool barShown(LeaderboarderLayer* b) {
        return b->getLoadingBar() && b->getLoadingBar()->isVisible();
    }
    // An entry reads scope, board, first row and number of rows, as in "global TotalPower 0 50".
    static std::vector<std::string> requests() { return ktplay_standin::calls().pageRequests; }
    std::size_t headRequests() const { return http->requests().size(); }
    void answerHeads(const std::string& id, long status, const std::string& body) {
        engine::FakeHttpAnswer answer;
        answer.status = status;
        answer.body = body;
        // Cells ask for the address with _32x32 added, so the answer is scripted under that form;
        // under the plain address it would not be found.
        http->script("http://img.example/" + id + "_32x32", answer);
    }

    engine::FakeHttpTransport* http = nullptr;
};

TEST_F(LeaderboardTest, WhatShowsDependsOnLoginCacheAndView) {
    // Logged out, nothing cached: the page is asked for while the bar blinks.
    ktplay_standin::setCallbackThread(ktplay_standin::CallbackThread::Other);
    LeaderboarderLayer* board = open(kLeaderboardWorld);
    EXPECT_EQ(requests(), std::vector<std::string>{"global TotalPower 0 50"});
    EXPECT_TRUE(barShown(board));
    EXPECT_EQ(board->getTableView()->getCellsUsed().size(), 0u);
    EXPECT_FALSE(board->getMyRankCell()->isVisible());
    EXPECT_TRUE(board->getLoginButton()->isVisible());
    EXPECT_EQ(board->getTitleLabel()->getString(), Config::localString("leaderboard"));
    // The answer (handed to the engine thread) fills the table and hides the bar.
    for (int i = 0; i < 50 && barShown(board); ++i) {
        // A round runs one frame, in which the engine thread can take the answer, and then leaves
        // the other thread 2 ms. The limit of 50 rounds ends the wait if no answer comes.
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(barShown(board));
    ASSERT_EQ(board->getTableView()->getCellsUsed().size(), 3u);
    auto* first = dynamic_cast<LbTableCell*>(board->getTableView()->cellAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getRankText()->getString(), "1");
    EXPECT_EQ(first->getNameText()->getString(), "nick-a");
    EXPECT_EQ(first->getPowerText()->getString(), "1200");
    // The first user's scoreTag, "25", becomes the number in the text key.
    EXPECT_EQ(first->getHeroText()->getString(), Config::localString("hero_name_25"));

    // Friends while logged out: an empty table, no bar, the login button, no request.
    tap(centreOf(board->getFriendButton()));
    EXPECT_EQ(board->getType(), kLeaderboardFriends);
    EXPECT_FALSE(board->getFriendButton()->isEnabled());
    EXPECT_TRUE(board->getWorldButton()->isEnabled());
    EXPECT_EQ(board->getTableView()->getCellsUsed().size(), 0u);
    EXPECT_FALSE(barShown(board));
    EXPECT_TRUE(board->getLoginButton()->isVisible());
    EXPECT_EQ(requests().size(), 1u);
    // Back on the world view the cached page shows at once; a second press asks for 10 rows.
    tap(centreOf(board->getWorldButton()));
    EXPECT_EQ(board->getTableView()->getCellsUsed().size(), 3u);
    EXPECT_EQ(requests().size(), 1u);
    // Called directly because the button of the current view is disabled, so a tap would not reach
    // it. The request is for 10 rows now, against 50 on opening.
    board->lbBtnPressed(board->getWorldButton());
    EXPECT_EQ(requests().back(), "global TotalPower 0 10");
}

TEST_F(LeaderboardTest, LoggedInPlayersSeeTheirOwnRankAndUnloadedViewsWait) {
    logIn();
    LeaderboarderLayer* board = open(kLeaderboardWorld);
    frames(2);
    EXPECT_FALSE(barShown(board));
    LbTableCell* mine = board->getMyRankCell();
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isVisible());
    EXPECT_FALSE(board->getLoginButton()->isVisible());
    EXPECT_EQ(mine->getRankText()->getString(), "2");
    EXPECT_EQ(mine->getNameText()->getString(), "nick-me");
    EXPECT_EQ(mine->getPowerText()->getString(), "900");
    // The friends board was never loaded: the bar shows and nothing is asked until a second press.
    board->lbBtnPressed(board->getFriendButton());
    EXPECT_TRUE(barShown(board));
    // This one request is still the one made on opening the world board.
    EXPECT_EQ(requests().size(), 1u);
    // The own row must not keep the world values while the friends page is missing, so rank 2 and
    // nick-me give way to 0 and an empty name.
    EXPECT_EQ(mine->getRankText()->getString(), "0"); // "?" reads as 0
    EXPECT_EQ(mine->getNameText()->getString(), "");
    board->lbBtnPressed(board->getFriendButton());
    EXPECT_EQ(requests().back(), "friends TotalPower 0 10");
    // A login on the world view asks for its first rows.
    board->lbBtnPressed(board->getWorldButton());
    board->loginCallback(nullptr);
    EXPECT_EQ(requests().back(), "global TotalPower 0 10");
}

TEST_F(LeaderboardTest, HeadPicturesAreFetchedOnceAndOnlyGoodPicturesShow) {
    const std::string png = pngBytes(tmp.dir(), 32, 32);
    struct Case {
        const char* id;
        long status;
        std::string body;
        bool shows;
    };
    // The bad cases fail at different points: the status, an empty body, data of another kind, and
    // a PNG that starts correctly but stops halfway.
    const std::vector<Case> cases = {{"ok", 200, png, true},
                                     {"missing", 404, png, false},
                                     {"empty", 200, "", false},
                                     {"gif", 200, "GIF89a" + std::string(40, 'x'), false},
                                     {"cut", 200, png.substr(0, png.size() / 2), false}};
    for (const Case& c : cases)
        answerHeads(c.id, c.status, c.body);
    QXAssetsManager::loadAssets(6);
    for (const Case& c : cases) {
        LbTableCell* cell = LbTableCell::csCreate();
        ASSERT_NE(cell, nullptr);
        scene->addChild(cell);
        cell->updateCell(5, c.id, 3, 100);
        // Counted after addChild, so the scene's hold is part of the baseline and the one extra
        // reference belongs to the waiting request.
        const unsigned int refs = cell->getReferenceCount();
        cell->setHeadUrl(std::string("http://img.example/") + c.id);
        EXPECT_EQ(cell->getUserHead()->getSpriteFrameName(), LbTableCell::kDefaultHead) << c.id;
        EXPECT_EQ(cell->getReferenceCount(), refs + 1) << c.id;
        frames(2);
        // The count must fall back for failed pictures too, or the cell would never be freed.
        EXPECT_EQ(cell->getReferenceCount(), refs) << c.id;
        const std::string key = LbTableCell::headKey(std::string("http://img.example/") + c.id + "_32x32");
        engine::Texture2D* head = engine::TextureCache::getInstance()->getTextureForKey(key);
        EXPECT_EQ(head != nullptr, c.shows) << c.id;
        // For a bad picture head is null, so the left side is false without a look at the cell.
        // For a good one the cell must use the cached texture itself, not a copy.
        EXPECT_EQ(head && cell->getUserHead()->getTexture() == head, c.shows) << c.id;
    }
    EXPECT_EQ(headRequests(), cases.size());
    EXPECT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist(tmp.dir() + "qx_ktplay/"));

    // A second row with a known address takes the cached picture without a request.
    LbTableCell* again = LbTableCell::csCreate();
    scene->addChild(again);
    engine::Texture2D* cached = engine::TextureCache::getInstance()->getTextureForKey(
        LbTableCell::headKey("http://img.example/ok_32x32"));
    again->setHeadUrl("http://img.example/ok");
    EXPECT_EQ(headRequests(), cases.size());
    // No frame has run since setHeadUrl, so a cached picture has to be set within that call.
    EXPECT_EQ(again->getUserHead()->getTexture(), cached);
    // Only web addresses are fetched.
    again->setHeadUrl("file:///etc/passwd");
    again->setHeadUrl("ktplay://me");
    EXPECT_EQ(headRequests(), cases.size());
    EXPECT_EQ(again->getUserHead()->getSpriteFrameName(), LbTableCell::kDefaultHead);
}

// A row waiting for a picture is held only while its request lives: dropped unanswered (the
// client shut down), the request lets the row go.
TEST_F(LeaderboardTest, ARowIsLetGoWhenItsPictureRequestIsDropped) {
    engine::FakeHttpAnswer never;
    never.neverAnswers = true;
    http->script("http://img.example/never_32x32", never);
    QXAssetsManager::loadAssets(6);
    LbTableCell* cell = LbTableCell::csCreate();
    ASSERT_NE(cell, nullptr);
    scene->addChild(cell);
    const unsigned int refs = cell->getReferenceCount();
    {
        engine::AutoreleasePool requests; // the request's own pool: afterwards only the client holds it
        cell->setHeadUrl("http://img.example/never");
    }
    EXPECT_EQ(cell->getReferenceCount(), refs + 1);
    frames(3);
    EXPECT_EQ(cell->getReferenceCount(), refs + 1);
    // Destroying the client drops the pending request, and the row's extra reference has to go
    // with it. The scene still holds the cell, so its count can be read afterwards, but the
    // fixture's http pointer is dead from here on.
    engine::HttpClient::destroyInstance();
    EXPECT_EQ(cell->getReferenceCount(), refs);
}

TEST_F(LeaderboardTest, ALatePictureSkipsARowReusedForAnotherRank) {
    const std::string png = pngBytes(tmp.dir(), 32, 32);
    engine::FakeHttpAnswer late;
    late.body = png;
    // The delay leaves time to reuse the cell before the answer arrives; the five frames below
    // reach past it.
    late.delayTurns = 2;
    http->script("http://img.example/late_32x32", late);
    QXAssetsManager::loadAssets(6);
    LbTableCell* cell = LbTableCell::csCreate();
    scene->addChild(cell);
    cell->updateCell(3, "first", 4, 10);
    cell->setHeadUrl("http://img.example/late");
    // The same cell now stands for rank 8, so a picture asked for at rank 3 would show the wrong
    // player.
    cell->updateCell(8, "second", 4, 10);
    frames(5);
    // The late picture is still cached, so another row with this address can use it although this
    // cell does not show it.
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(
                  LbTableCell::headKey("http://img.example/late_32x32")),
              nullptr);
    EXPECT_EQ(cell->getUserHead()->getSpriteFrameName(), LbTableCell::kDefaultHead);
    EXPECT_NE(cell->getUserHead()->getTexture(), engine::TextureCache::getInstance()->getTextureForKey(
                                                     LbTableCell::headKey("http://img.example/late_32x32")));
}
