// The WeChat bridge and the share service: registration, the share call, and results that
// reach the listeners one engine-thread turn after WxManager's own callback.
#include <thread>

#include "PlatformTestSupport.h"
#include "platform/PlatformSettings.h"

using namespace platformtest;
using engine::HostValue;

namespace {
const char* const kWx = "com/orvantis/WxManager";

class ShareTest : public PlatformTest {
  protected:
    // The base set-up creates the fake host, so the scripts can only follow it. These methods
    // return nothing; scripting them makes the calls succeed instead of ending as not found.
    void SetUp() override {
        PlatformTest::SetUp();
        host->script(kWx, "registerApp", "(Ljava/lang/String;)V");
        host->script(kWx, "shareImage", "(Ljava/lang/String;Z)V");
        host->script(kWx, "shareImageWithText", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V");
        host->script(kWx, "wxLogin", "()V");
    }
    // The reply comes from a second thread, as it would from Java. Because of the join, the result
    // is already queued when this returns, and the tests can count turns exactly.
    static void javaReply(int state, const std::string& json) {
        std::thread java([&] { wxShareResult(state, json); });
        java.join();
    }
    // Gives the number of queued tasks that the turn ran.
    std::size_t turn() { return engine::EngineThreadQueue::getInstance()->runOneTurn(); }
};

// An empty type will do, since a target serves only as a key with a reference count.
struct Listener : engine::Ref {};
} // namespace

TEST_F(ShareTest, CreationRegistersTheApplicationOnce) {
    UmengManager::getInstance();
    UmengManager::getInstance();
    auto calls = callsOf("registerApp");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0].stringValue, wxAppId());
    EXPECT_EQ(wxAppId().substr(0, 2), "wx");
    EXPECT_TRUE(callsOf("setTargetUrl").empty()); // the target page has no effect here
    EXPECT_TRUE(UmengManager::getInstance()->isShareEnable());
}

TEST_F(ShareTest, ResultsReachEveryListenerOneTurnLater) {
    // Only state 1 is a success, and then an error text in the reply is dropped. For any other
    // state the text is passed on, and it is empty when the reply has no "error" member or cannot
    // be parsed.
    struct Case {
        int state;
        const char* json;
        bool success;
        const char* error;
    };
    const Case cases[] = {{1, "{}", true, ""},
                          {1, "{\"error\":\"ignored\"}", true, ""},
                          {0, "{\"error\":\"user cancelled\"}", false, "user cancelled"},
                          {3, "{\"code\":\"2\"}", false, ""},
                          {0, "not json", false, ""}};
    UmengManager* share = UmengManager::getInstance();
    // Both live on the stack while the service holds references to them, so they have to be
    // removed before the test ends.
    Listener a, b;
    std::vector<std::string> seen;
    share->addTarget(&a,
                     [&](bool ok, const std::string& e) { seen.push_back("a " + std::to_string(ok) + e); });
    share->addTarget(&b,
                     [&](bool ok, const std::string& e) { seen.push_back("b " + std::to_string(ok) + e); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        seen.clear();
        // Each round needs a share of its own, because a reply uses up the waiting handler and a
        // later one would find nobody.
        share->shareImageToWx("/tmp/shot.png", true);
        javaReply(c.state, c.json);
        EXPECT_EQ(turn(), 1u); // WxManager's callback
        // The first turn only runs WxManager's callback, which queues the fan-out for the next
        // turn. A listener called already here would break that one-turn delay.
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(turn(), 1u); // the listeners
        const std::string expect = std::to_string(c.success) + c.error;
        // Listeners are called in the order of their addresses, not of registration. The layout of
        // two locals is up to the compiler, so the expected order is worked out here. A cancelled
        // share gives "a 0user cancelled" for the first listener if `a` has the lower address.
        const std::string first = &a < &b ? "a " : "b ";
        const std::string second = &a < &b ? "b " : "a ";
        EXPECT_EQ(seen, (std::vector<std::string>{first + expect, second + expect}));
    }
    auto calls = callsOf("shareImage");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].args,
              (std::vector<HostValue>{HostValue::ofString("/tmp/shot.png"), HostValue::ofBool(true)}));
    share->removeTarget(&a);
    share->removeTarget(&b);
}

TEST_F(ShareTest, ASecondShareDropsTheFirstHandler) {
    std::vector<std::string> seen;
    WxManager* wx = WxManager::getInstance();
    wx->shareImage("one.png", true, [&](int, const StringMap&) { seen.push_back("one"); });
    // Only one share handler can wait. The second call replaces the first, so "one" is never
    // recorded, and the single reply goes to "two".
    wx->shareImageWithText("two.png", "title", "text", false, [&](WxManager::State s, const StringMap&) {
        seen.push_back("two " + std::to_string(s));
    });
    auto withText = callsOf("shareImageWithText");
    ASSERT_EQ(withText.size(), 1u);
    EXPECT_EQ(withText[0].args[2].stringValue, "text");
    javaReply(3, "{}"); // a failure code other than 0 arrives unchanged
    drain();
    EXPECT_EQ(seen, std::vector<std::string>{"two 3"});
    // The handler was used up by the reply above, so this late success changes nothing.
    javaReply(1, "{}"); // nothing waits any more
    drain();
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ShareTest, LoginResultsComeBackThroughTheirOwnEntry) {
    StringMap got;
    // Neither reply below carries -1, so the check at the end also proves that the handler ran.
    int state = -1;
    WxManager::getInstance()->login([&](int s, const StringMap& map) {
        state = s;
        got = map;
    });
    EXPECT_EQ(callsOf("wxLogin").size(), 1u);
    // The share result is sent first with no share waiting. If it went to the login handler by
    // mistake, `got` would be an empty map instead of holding the code.
    std::thread java([] {
        wxShareResult(1, "{}"); // no share is waiting
        wxLoginResult(1, "{\"code\":\"abc\"}");
    });
    java.join();
    drain();
    EXPECT_EQ(state, 1);
    EXPECT_EQ(got, (StringMap{{"code", "abc"}}));
}

TEST_F(ShareTest, ListenersAreRetainedWhileRegisteredAndNullIsIgnored) {
    UmengManager* share = UmengManager::getInstance();
    share->addTarget(nullptr, [](bool, const std::string&) { FAIL() << "null listener called"; });
    auto* listener = new Listener();
    int calls = 0;
    // The steps of 100 and 1 tell the handlers apart: a total of 1 means that only the replacement
    // ran, 100 only the old one, and 101 both.
    share->addTarget(listener, [&](bool, const std::string&) { calls += 100; });
    share->addTarget(listener, [&](bool, const std::string&) { ++calls; }); // replaces
    // One reference belongs to the creator and one to the registration. Adding the same listener
    // twice must not retain it twice, or a single removeTarget() could not bring the count back to
    // 1.
    EXPECT_EQ(listener->getReferenceCount(), 2u);
    share->dispatchShareEvent(true, "");
    drain();
    EXPECT_EQ(calls, 1);
    share->removeTarget(listener);
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    share->dispatchShareEvent(true, "");
    drain();
    EXPECT_EQ(calls, 1);
    // Gives up the creator's reference, the last one left.
    listener->release();
}

TEST_F(ShareTest, TheFanOutCallsTheListenersPresentWhenItRuns) {
    UmengManager* share = UmengManager::getInstance();
    Listener early, late;
    std::vector<std::string> seen;
    share->addTarget(&early, [&](bool, const std::string&) { seen.push_back("early"); });
    // Dispatching only queues the fan-out. The list of listeners is read when the queue runs, so
    // `early`, removed in between, is not called, while `late`, added in between, is.
    share->dispatchShareEvent(true, "");
    share->removeTarget(&early);
    share->addTarget(&late, [&](bool, const std::string&) {
        seen.push_back("late");
        // A listener may remove itself from inside its own callback, so the fan-out has to cope
        // with the list changing while it runs.
        share->removeTarget(&late);
    });
    drain();
    EXPECT_EQ(seen, std::vector<std::string>{"late"});
}
