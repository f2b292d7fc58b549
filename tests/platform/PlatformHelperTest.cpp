// The online switches, the victory counter, the force report and the leaderboard entry.
#include "platform/PlatformHelper.h"
#include "PlatformTestSupport.h"
#include "base/String.h"
#include "foundation/GameTool.h"
#include "foundation/QXPlatformQueries.h"
#include "net/FakeHttpTransport.h"
#include "scene/Director.h"
#include "scene/Node.h"

using namespace platformtest;
using engine::HostValue;

namespace {
const char* const kWrapper = "com/orvantis/sdkPlugin/vnSDKWrapper";

class PlatformHelperTest : public PlatformTest {
  protected:
    // Loads a configuration document through the fake transport.
    void loadDocument(const std::string& text) {
        // The answer is scripted before the transport is moved into the client, since `fake` is
        // empty after the move. The manager is reset so that switches of an earlier document do
        // not carry over to the next one.
        auto fake = std::make_unique<engine::FakeHttpTransport>();
        fake->script(OnlineConfigManager::documentUrl(), engine::FakeHttpAnswer{200, text});
        engine::HttpClient::getInstance()->setTransport(std::move(fake));
        OnlineConfigManager::resetForTests();
        bool done = false;
        // The flag is raised whatever the result of the load. Callers judge the outcome by the
        // switches alone.
        OnlineConfigManager::getInstance()->loadData("", [&](bool, const std::string) { done = true; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
    }
};
} // namespace

// The two kinds of switch have opposite defaults: a place needs a document that turns it on, while
// a channel switch and sharing stay on until a document turns them off. Redemption behaves like a
// place here.
TEST_F(PlatformHelperTest, BeforeAnyDocumentPlacesAreOffAndChannelSwitchesOn) {
    scriptStore("google");
    EXPECT_FALSE(PlatformHelper::isInterstitialAtPlaceEnable("loading"));
    EXPECT_FALSE(PlatformHelper::isVideoAtPlaceEnable("shop"));
    EXPECT_FALSE(PlatformHelper::isTutorialInterstitialAdsEnable());
    EXPECT_TRUE(PlatformHelper::isStoreInterstitialEnable("google"));
    EXPECT_TRUE(PlatformHelper::isStoreVideoEnable("google"));
    EXPECT_TRUE(PlatformHelper::isWxShareEnable());
    EXPECT_FALSE(PlatformHelper::IsKTPlayRedemptioEnable());
}

TEST_F(PlatformHelperTest, SwitchesFollowTheDocument) {
    // The six flags are the expected answers in the order in which the checks below ask for them,
    // all for the store "google".
    struct Case {
        const char* document;
        bool loading, liangShan, shopVideo, tutorial, share, redemption;
    };
    // A place is on for 1, "1" or true, and off for 2 or when absent. A 0 under the store's own
    // key wins over the general section, either for one place ("loading") or for the whole kind
    // ("interstitial", "video"); the "amazon" entry is ignored. Redemption needs the top-level
    // switch on and no 0 under the store, so a store's 1 cannot make up for a top-level 0.
    const Case cases[] = {
        {"{}", false, false, false, false, true, false},
        {"{\"interstitial\":{\"loading\":1}}", true, false, false, false, true, false},
        {"{\"interstitial\":{\"loading\":1},\"google\":{\"loading\":0}}", false, false, false, false, true,
         false},
        {"{\"interstitial\":{\"loading\":1},\"amazon\":{\"loading\":0}}", true, false, false, false, true,
         false},
        {"{\"interstitial\":{\"loading\":\"1\",\"liang_shan\":true}}", true, true, false, false, true, false},
        {"{\"interstitial\":{\"loading\":2,\"tutorial\":\"1\"}}", false, false, false, true, true, false},
        {"{\"interstitial\":{\"loading\":1},\"google\":{\"interstitial\":0}}", false, false, false, false,
         true, false},
        {"{\"video\":{\"shop\":1}}", false, false, true, false, true, false},
        {"{\"video\":{\"shop\":1},\"google\":{\"video\":\"0\"}}", false, false, false, false, true, false},
        {"{\"video\":{\"shop\":1},\"google\":{\"shop\":0,\"wx_share\":0}}", false, false, false, false, false,
         false},
        {"{\"google\":{\"wx_share\":1},\"ktplay_redemptio\":1}", false, false, false, false, true, true},
        {"{\"google\":{\"ktplay_redemptio\":0},\"ktplay_redemptio\":1}", false, false, false, false, true,
         false},
        {"{\"google\":{\"ktplay_redemptio\":1},\"ktplay_redemptio\":0}", false, false, false, false, true,
         false},
    };
    // Once is enough for all rows, because loadDocument() replaces the HTTP transport and resets
    // the manager but leaves the fake host as it is.
    scriptStore("google");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        loadDocument(c.document);
        EXPECT_EQ(PlatformHelper::isInterstitialAtPlaceEnable("loading"), c.loading);
        EXPECT_EQ(PlatformHelper::isInterstitialAtPlaceEnable("liang_shan"), c.liangShan);
        EXPECT_EQ(PlatformHelper::isVideoAtPlaceEnable("shop"), c.shopVideo);
        EXPECT_EQ(PlatformHelper::isTutorialInterstitialAdsEnable(), c.tutorial);
        EXPECT_EQ(PlatformHelper::isWxShareEnable(), c.share);
        EXPECT_EQ(PlatformHelper::IsKTPlayRedemptioEnable(), c.redemption);
    }
}

TEST_F(PlatformHelperTest, TheVictoryCounterRisesByOne) {
    // The counter is kept in the save data, so the database has to be open before the first read.
    ASSERT_NE(openSave()->getDb(), nullptr);
    const int before = PlatformHelper::victoryTimes();
    // The argument is not the step: passing 7 still raises the counter by one.
    PlatformHelper::increaseVictoryTime(7);
    EXPECT_EQ(PlatformHelper::victoryTimes(), before + 1);
    // Reading the key directly shows that the new count was stored. The default of -1 keeps a key
    // that was never written from passing as a count of zero.
    EXPECT_EQ(GameData::shareData()->getIntForKey("victory_times", -1), before + 1);
}

TEST_F(PlatformHelperTest, ForceGoesToTheChannelBoardWhenItHasOne) {
    GameData* data = openSave();
    ASSERT_NE(data->getDb(), nullptr);
    data->updateHeroData(4, "unlock", "1");
    const int force = GameTool::getUserForceValue();
    ASSERT_GT(force, 0); // an owned hero: a report of nothing would not pass for this one
    // Only the form with two strings is scripted, since the question about the score board carries
    // a second argument.
    host->script(kWrapper, "isSupportFunc", "(Ljava/lang/String;Ljava/lang/String;)Z",
                 HostValue::ofBool(true));
    host->script(kWrapper, "callVoidFunc", "(Ljava/lang/String;Ljava/lang/String;)V");
    // KTPlay is enabled as well, so both targets are open. The empty score list at the end then
    // shows that the channel takes precedence and that the score is not sent twice.
    ktplay_standin::setEnabled(true);
    PlatformHelper::reportForceScore();
    auto calls = callsOf("callVoidFunc");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0].stringValue, "reportScore");
    // The score travels as a JSON string, not as a number, and the writer ends the text with a
    // newline. A force of 120 would arrive as {"score":"120"} followed by that newline.
    EXPECT_EQ(calls[0].args[1].stringValue, "{\"score\":\"" + std::to_string(force) + "\"}\n");
    // The second argument is this literal word, so a channel that looks at it has to expect
    // exactly that text.
    EXPECT_EQ(callsOf("isSupportFunc")[0].args[1].stringValue, "placeholder");
    EXPECT_TRUE(ktplay_standin::calls().scores.empty());
}

TEST_F(PlatformHelperTest, ForceGoesToKTPlayOtherwise) {
    GameData* data = openSave();
    ASSERT_NE(data->getDb(), nullptr);
    // The only owned hero is the strongest; with nobody owned the answer would be 25 and force 0.
    data->updateHeroData(4, "unlock", "1");
    // With hero 4 as the only one owned, the force of this hero is also the value that the report
    // must carry.
    const int force = GameTool::getForceValueOfHero(4);
    ASSERT_GT(force, 0);
    // No isSupportFunc is scripted, so the channel counts as having no board and the report goes
    // to KTPlay.
    ktplay_standin::setEnabled(true);
    PlatformHelper::reportForceScore();
    auto scores = ktplay_standin::calls().scores;
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].board, "TotalPower");
    EXPECT_EQ(scores[0].score, force);
    // The tag is the id of the strongest hero written as text, here hero 4.
    EXPECT_EQ(scores[0].tag, "4");
}

TEST_F(PlatformHelperTest, TheLeaderboardEntryUsesTheChannelOrPushesTheWorldBoard) {
    std::vector<int> types;
    // The hook hands out a bare pointer, so this reference keeps the node alive for the whole
    // test, whatever the scene does with it.
    engine::RefPtr<engine::Node> layer(engine::Node::create());
    bool fails = true;
    PlatformHooks::get().createLeaderboardLayer = [&](int type) {
        types.push_back(type);
        return fails ? nullptr : layer.get();
    };
    EXPECT_FALSE(PlatformHelper::isSupportLocalLeadboard());
    PlatformHelper::showLeaderboard(); // the screen cannot be built: nothing is pushed
    EXPECT_FALSE(engine::Director::getInstance()->hasPendingSceneChange());
    fails = false;
    PlatformHelper::showLeaderboard();
    // Both attempts asked for board type 2. The failed one is counted too, which shows that the
    // hook was called and that its null result stopped the push.
    EXPECT_EQ(types, (std::vector<int>{2, 2}));
    // The layer has been put into a parent, and the scene change is only pending, because no
    // director turn runs in this test.
    ASSERT_NE(layer->getParent(), nullptr);
    EXPECT_TRUE(engine::Director::getInstance()->hasPendingSceneChange());

    // This support question uses the form with one string, unlike the one for the score board, so
    // each has to be scripted with its own signature.
    host->script(kWrapper, "isSupportFunc", "(Ljava/lang/String;)Z", HostValue::ofBool(true));
    host->script(kWrapper, "callVoidFunc", "(Ljava/lang/String;)V");
    EXPECT_TRUE(PlatformHelper::isSupportLocalLeadboard());
    PlatformHelper::showLeaderboard();
    // The count stays at 2: with a channel board present, the hook for the built-in layer is not
    // called again.
    EXPECT_EQ(types.size(), 2u);
    ASSERT_EQ(callsOf("callVoidFunc").size(), 1u);
    EXPECT_EQ(callsOf("callVoidFunc")[0].args[0].stringValue, "showLeaderboard");
    // The pushed scene is still pending, so the director is destroyed here to keep it from
    // reaching a later test.
    engine::Director::destroyInstance();
}

TEST_F(PlatformHelperTest, TheFoundationGetsItsAnswersFromTheBridges) {
    host->script(kWrapper, "isSupportFunc", "(Ljava/lang/String;)Z", HostValue::ofBool(true));
    host->script(kWrapper, "callBoolFunc", "(Ljava/lang/String;)Z", HostValue::ofBool(true));
    // The channel is asked about simplified script only on a device set to Chinese, so without
    // this line the query would stay false even after installation.
    engine::Device::setCurrentLanguageCode("zh");
    // The host would already answer true, so this false shows that nothing is connected until
    // installFoundationQueries() runs.
    EXPECT_FALSE(QXPlatformQueries::zhHans());
    PlatformHelper::installFoundationQueries();
    EXPECT_TRUE(QXPlatformQueries::zhHans());
    EXPECT_FALSE(QXPlatformQueries::sbVersion());
    EXPECT_TRUE(QXPlatformQueries::supports("isMusicEnabled"));
    EXPECT_TRUE(QXPlatformQueries::callBool("isMusicEnabled", ""));
    // The same call with a non-empty argument gives false, because the facade does not pass such
    // calls on to Java.
    EXPECT_FALSE(QXPlatformQueries::callBool("isMusicEnabled", "x"));
    // The installed queries are static state, so they are put back before another test runs.
    QXPlatformQueries::resetForTests();
}
