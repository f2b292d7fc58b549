// The store-channel facade and the JSON protocol, against the fake host bridge.
#include <thread>

#include "PlatformTestSupport.h"
#include "platform/DesktopHostStandIns.h"
#include "platform/JniJson.h"
#include "platform/vnSDKUserCC.h"

using namespace platformtest;
using engine::HostValue;

namespace {
const char* const kWrapper = "com/orvantis/sdkPlugin/vnSDKWrapper";
// The JNI signature of a method that takes one string and returns a boolean. The fake host
// distinguishes overloads by such signatures, so a script counts for one form only.
const char* const kStrZ = "(Ljava/lang/String;)Z";

class StoreChannelTest : public PlatformTest {};
} // namespace

TEST(JniJsonTest, MapsAreWrittenInKeyOrderAsCompactStrings) {
    // The keys come out sorted whatever the order given, and a newline closes the text. Both
    // belong to the exact string that Java receives.
    EXPECT_EQ(JniJson::writeMap({{"b", "2"}, {"a", "1"}}), "{\"a\":\"1\",\"b\":\"2\"}\n");
    // An empty map is written as null, not as an empty object.
    EXPECT_EQ(JniJson::writeMap({}), "null\n");
    EXPECT_EQ(JniJson::writeMap({{"score", "1234"}, {"q", "say \"hi\"\n"}}),
              "{\"q\":\"say \\\"hi\\\"\\n\",\"score\":\"1234\"}\n");
}

TEST(JniJsonTest, ReadingKeepsStringLikeMembersAndSkipsTheRest) {
    struct Case {
        const char* text;
        StringMap expected;
    };
    // Strings are kept, booleans become "true" or "false", and null becomes an empty string.
    // Numbers, arrays and nested objects are skipped without spoiling the other members. A top
    // level that is not an object, or text that cannot be parsed, gives an empty map. Comments are
    // accepted, and non-ASCII keys and values pass through unchanged.
    const Case cases[] = {
        {"{\"code\":\"28\",\"ok\":true,\"off\":false,\"none\":null}",
         {{"code", "28"}, {"ok", "true"}, {"off", "false"}, {"none", ""}}},
        {"{\"n\":5,\"a\":[1],\"o\":{\"x\":\"y\"},\"s\":\"kept\"}", {{"s", "kept"}}},
        {"[\"not\",\"an\",\"object\"]", {}},
        {"\"text\"", {}},
        {"{broken", {}},
        {"", {}},
        {"// comment\n{\"k\":\"v\" /* inline */}", {{"k", "v"}}},
        {"{\"\xE4\xB8\xAD\":\"\xE6\x96\x87\"}", {{"\xE4\xB8\xAD", "\xE6\x96\x87"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JniJson::readMap(c.text), c.expected) << c.text;
}

TEST_F(StoreChannelTest, QueriesAndCallsReachTheChannelWithTheirArguments) {
    scriptStore("google");
    host->script(kWrapper, "isNetworkEnable", "()Z", HostValue::ofBool(true));
    // Both forms of isSupportFunc are scripted because the calls below use both: isSupportRateUs()
    // sends one string, isSupport() two.
    host->script(kWrapper, "isSupportFunc", kStrZ, HostValue::ofBool(true));
    host->script(kWrapper, "isSupportFunc", "(Ljava/lang/String;Ljava/lang/String;)Z",
                 HostValue::ofBool(true));
    host->script(kWrapper, "callBoolFunc", kStrZ, HostValue::ofBool(true));
    host->script(kWrapper, "callVoidFunc", "(Ljava/lang/String;)V");
    host->script(kWrapper, "callVoidFunc", "(Ljava/lang/String;Ljava/lang/String;)V");
    vnSDKDelegate* sdk = vnSDKDelegate::getInstance();

    EXPECT_EQ(sdk->storeId(), "google");
    EXPECT_TRUE(sdk->isStoreAGA());
    EXPECT_TRUE(sdk->isNetworkEnable());
    EXPECT_TRUE(sdk->isSupportRateUs());
    EXPECT_TRUE(sdk->isSupport("reportScore", "placeholder"));
    sdk->moreGame();
    // The second argument selects the two-string form of callVoidFunc, while moreGame() uses the
    // form with only a name.
    sdk->callVoidMethod("reportScore", "{\"score\":\"9\"}\n");
    EXPECT_TRUE(sdk->callBoolMethod("isMusicEnabled", ""));

    auto support = callsOf("isSupportFunc");
    // Only the two explicit support questions arrive. Neither the void calls nor callBoolMethod()
    // asks first whether the channel has the function, so a caller who needs to know must ask for
    // itself.
    ASSERT_EQ(support.size(), 2u);
    EXPECT_EQ(support[0].args, std::vector<HostValue>{HostValue::ofString("rateUs")});
    EXPECT_EQ(support[1].args, (std::vector<HostValue>{HostValue::ofString("reportScore"),
                                                       HostValue::ofString("placeholder")}));
    auto voids = callsOf("callVoidFunc");
    ASSERT_EQ(voids.size(), 2u);
    EXPECT_EQ(voids[0].args, std::vector<HostValue>{HostValue::ofString("moreGame")});
    EXPECT_EQ(voids[1].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(voids[1].args[1].stringValue, "{\"score\":\"9\"}\n");
    auto bools = callsOf("callBoolFunc");
    ASSERT_EQ(bools.size(), 1u);
    EXPECT_EQ(bools[0].args[0].stringValue, "isMusicEnabled");
}

TEST_F(StoreChannelTest, BoolCallsWithAnArgumentNeverReachJava) {
    // The host would answer true, so the false below can only come from the facade itself, which
    // refuses a boolean call with a non-empty argument.
    host->script(kWrapper, "callBoolFunc", kStrZ, HostValue::ofBool(true));
    EXPECT_FALSE(vnSDKDelegate::getInstance()->callBoolMethod("isKTPlayEnable", "x"));
    EXPECT_TRUE(callsOf("callBoolFunc").empty());
}

TEST_F(StoreChannelTest, KTPlayIsEnabledUnlessTheChannelSaysOtherwise) {
    vnSDKDelegate* sdk = vnSDKDelegate::getInstance();
    EXPECT_TRUE(sdk->isKTPlayEnable()); // the channel lacks the function
    // From here on the channel claims the function, so its own answer counts in place of the
    // default of true.
    host->script(kWrapper, "isSupportFunc", kStrZ, HostValue::ofBool(true));
    host->script(kWrapper, "callBoolFunc", kStrZ, HostValue::ofBool(false));
    EXPECT_FALSE(sdk->isKTPlayEnable());
    // Scripting the same method and signature again replaces the earlier answer.
    host->script(kWrapper, "callBoolFunc", kStrZ, HostValue::ofBool(true));
    EXPECT_TRUE(sdk->isKTPlayEnable());
}

TEST_F(StoreChannelTest, SimplifiedScriptIsAskedOnlyOnChineseDevices) {
    host->script(kWrapper, "callBoolFunc", kStrZ, HostValue::ofBool(true));
    engine::Device::setCurrentLanguageCode("en");
    EXPECT_FALSE(vnSDKDelegate::getInstance()->isZh_hans());
    // An empty call list shows that the language check comes before the question to Java, not
    // after it.
    EXPECT_TRUE(callsOf("callBoolFunc").empty());
    engine::Device::setCurrentLanguageCode("zh");
    EXPECT_TRUE(vnSDKDelegate::getInstance()->isZh_hans());
    ASSERT_EQ(callsOf("callBoolFunc").size(), 1u);
    EXPECT_EQ(callsOf("callBoolFunc")[0].args[0].stringValue, "isZh_hans");
}

TEST_F(StoreChannelTest, MissingMethodsGiveDefaults) {
    // Nothing is scripted in this test, so each lookup on the host fails and the facade has to
    // supply a value: empty text for strings, false for booleans.
    vnSDKDelegate* sdk = vnSDKDelegate::getInstance();
    EXPECT_EQ(sdk->storeId(), "");
    EXPECT_FALSE(sdk->isNetworkEnable());
    EXPECT_FALSE(sdk->isSupportExit());
    EXPECT_FALSE(sdk->isGamblingDisabled());
    EXPECT_FALSE(sdk->isStoreAGA());
    sdk->exit();
    EXPECT_EQ(vnSDKUserCC::callStringFunc("anything"), "");
    // Each query did ask the host (the defaults are not answers made up without asking).
    for (const char* method : {"storeId", "isNetworkEnable"})
        EXPECT_FALSE(callsOf(method).empty()) << method;
    // The status shows that the values above stand for methods that were not found, not for
    // answers the host gave.
    for (const auto& call : host->calls())
        EXPECT_EQ(call.status, engine::HostCallStatus::NotFound) << call.method;
}

TEST_F(StoreChannelTest, AccountRecordGoesAsSortedJsonText) {
    host->script(kWrapper, "setAccount", "(Ljava/lang/String;)V");
    // The map is passed as b, a and arrives as a, b, in the same text form that writeMap()
    // produces.
    vnSDKDelegate::getInstance()->setAccount({{"b", "2"}, {"a", "1"}});
    auto calls = callsOf("setAccount");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0].stringValue, "{\"a\":\"1\",\"b\":\"2\"}\n");
}

TEST_F(StoreChannelTest, UserEventsAreHandedToTheEngineThreadAndDispatched) {
    std::vector<float> music, sound;
    PlatformHooks::get().setMusicValue = [&](float v) { music.push_back(v); };
    PlatformHooks::get().setSoundValue = [&](float v) { sound.push_back(v); };
    std::vector<std::string> seen;
    // The test's own thread plays the engine thread, since it is the one that runs the queue.
    std::thread::id engineThread = std::this_thread::get_id();
    bool onEngineThread = true;
    vnSDKDelegate* sdk = vnSDKDelegate::getInstance();
    // "b" is registered before "a" so that the expected order below shows that handlers run in the
    // order of their names, not of registration.
    sdk->addUserEventHandler("b", [&](int code, const StringMap& map) {
        seen.push_back("b" + std::to_string(code) + (map.count("x") ? map.at("x") : ""));
        onEngineThread = onEngineThread && std::this_thread::get_id() == engineThread;
    });
    sdk->addUserEventHandler("a",
                             [&](int code, const StringMap&) { seen.push_back("a" + std::to_string(code)); });

    std::thread java([] {
        vnSDKUserCC::userCallback("{\"code\":\"5\",\"x\":\"y\"}");
        vnSDKUserCC::userCallback("{\"code\":\"28\"}");
        vnSDKUserCC::userCallback("[1,2]");
        vnSDKUserCC::userCallback("{\"code\":\"7abc\",\"n\":3}");
    });
    java.join();
    EXPECT_TRUE(seen.empty()); // nothing runs on the Java thread
    // Each of the four callbacks became one task, the one with an array included: unreadable text
    // still counts as an event.
    EXPECT_EQ(engine::EngineThreadQueue::getInstance()->runOneTurn(), 4u);
    // For each event "a" comes before "b". The array gives an empty map and so code 0. "7abc" is
    // read up to its first non-digit and gives 7, and its number member "n" is skipped by the
    // reader. Only the first event carries "x", hence "b5y".
    EXPECT_EQ(seen, (std::vector<std::string>{"a5", "b5y", "a28", "b28", "a0", "b0", "a7", "b7"}));
    EXPECT_TRUE(onEngineThread);
    // Of the four events, exactly one sets the music and the sound value, each to 0.
    EXPECT_EQ(music, std::vector<float>{0.0f});
    EXPECT_EQ(sound, std::vector<float>{0.0f});

    sdk->removeUserHandler("a");
    // Removing a name that was never added does nothing.
    sdk->removeUserHandler("missing");
    vnSDKUserCC::userCallback("{\"code\":\"1\"}");
    drain();
    EXPECT_EQ(seen.back(), "b1");
    // Eight entries came from the four events with two handlers each. The last event adds one
    // more, as only "b" is left.
    EXPECT_EQ(seen.size(), 9u);
}

TEST_F(StoreChannelTest, EventsBeforeTheFacadeExistsAreDropped) {
    // No test code has called vnSDKDelegate::getInstance() yet, so the event has no receiver and
    // is not even queued for later.
    vnSDKUserCC::userCallback("{\"code\":\"28\"}");
    EXPECT_EQ(engine::EngineThreadQueue::getInstance()->size(), 0u);
}

TEST_F(StoreChannelTest, DesktopStandInsAnswerAsAHostThatOffersNothing) {
    registerDesktopHostStandIns(*host, "desktop");
    vnSDKDelegate* sdk = vnSDKDelegate::getInstance();
    EXPECT_EQ(sdk->storeId(), "desktop");
    EXPECT_TRUE(sdk->isNetworkEnable());
    EXPECT_FALSE(sdk->isSupportExit());
    EXPECT_TRUE(sdk->isKTPlayEnable());
    EXPECT_FALSE(vnAdsManagerCC::getInstance()->isVideoReady());
    // The share is only sent. The turns that follow let anything it queued run before the calls
    // are inspected.
    UmengManager::getInstance()->shareImageToWx("shot.png", true);
    drain();
    for (const char* method : {"storeId", "isNetworkEnable", "isVideoReady", "shareImage"})
        EXPECT_FALSE(callsOf(method).empty()) << method;
    for (const auto& call : host->calls())
        EXPECT_EQ(call.status, engine::HostCallStatus::Ok) << call.method;
}
