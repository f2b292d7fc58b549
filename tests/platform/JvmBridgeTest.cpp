// The bridges through a real JVM (invocation API) running Java stand-ins of the host classes
// (tests/platform/java, compiled by javac at build time): library calls reach Java through the
// JNI host bridge, and Java reports from Java threads of its own through the game library's
// native entry points, which the JVM binds by their exported JNI names after System.loadLibrary
// (the library is linked into this program, so it is loaded as a built-in library). One JVM per
// process: every JVM test lives in this program.
#include <gtest/gtest.h>

#if defined(ENGINE_HAS_JNI) && defined(QX_PLATFORM_TEST_CLASSPATH)

#include <jni.h>

#include <mutex>

#include "PlatformTestSupport.h"
#include "TestJvm.h"
#include "host/JniHelper.h"
#include "host/JniHostBridge.h"
#include "platform/JniEntryPoints.h"
#include "platform/PlatformSettings.h"
#include "platform/vnSDKUserCC.h"

using namespace platformtest;
using engine::HostValue;

// Marks this program as holding the built-in library "qxgame" for System.loadLibrary.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_qxgame(JavaVM*, void*) {
    // A statically linked library counts as built in only if its JNI_OnLoad_<name> function
    // returns version 1.8 or later; with a lower version System.loadLibrary would not accept it.
    return JNI_VERSION_1_8;
}

namespace {

const char* const kWrapper = "com.orvantis.sdkPlugin.vnSDKWrapper";
const char* const kWx = "com.orvantis.WxManager";
const char* const kAds = "com.orvantis.vnads.vnAdsManager";

// Nothing in this program calls the entry points: only the JVM does, by name. Taking their
// addresses keeps their object file in the link, as the game's shared library keeps it.
[[gnu::used]] void* const kEntryPoints[] = {
    reinterpret_cast<void*>(&Java_com_orvantis_sdkPlugin_vnCWrapper_userCCallback),
    reinterpret_cast<void*>(&Java_com_orvantis_WxManager_loginEventHandle),
    reinterpret_cast<void*>(&Java_com_orvantis_WxManager_shareEventHandle),
    reinterpret_cast<void*>(&Java_com_orvantis_vnads_vnAdsManager_intersitialShowComplete),
    reinterpret_cast<void*>(&Java_com_orvantis_vnads_vnAdsManager_giveReward),
    reinterpret_cast<void*>(&Java_com_orvantis_vnads_vnAdsManager_videoSuccessToComplete),
};

// Loads the game library through Java's own System.loadLibrary; false (with the Java error
// printed) when the JVM cannot load it.
bool loadGameLibrary(JNIEnv* env) {
    jclass loader = env->FindClass("qxtest/GameLibrary");
    // A missing class skips the lookup and the call, and the Java exception it raised stays
    // pending for the check below.
    jmethodID load = loader ? env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V") : nullptr;
    if (load) {
        jstring name = env->NewStringUTF("qxgame");
        env->CallStaticVoidMethod(loader, load, name);
        env->DeleteLocalRef(name);
    }
    // The outcome is taken before the exception is cleared, because ExceptionCheck answers false
    // afterwards. A null load covers both a missing class and a missing method.
    const bool failed = !load || env->ExceptionCheck();
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    if (loader) env->DeleteLocalRef(loader);
    return !failed;
}

// Creates the JVM on the first call and hands out the same pointer afterwards. A failure is
// remembered as null too, so later tests fail in SetUp instead of trying to create a second JVM.
JavaVM* sharedVm() {
    static std::once_flag once;
    static JavaVM* vm = nullptr;
    std::call_once(once, [] {
        JNIEnv* env = nullptr;
        vm = testsupport::createTestJvm(QX_PLATFORM_TEST_CLASSPATH, {}, &env);
        // A JVM without the game library is reported as no JVM at all, which leaves callers a
        // single null check.
        if (vm && !loadGameLibrary(env)) vm = nullptr;
    });
    return vm;
}

class JvmBridgeTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        JavaVM* vm = sharedVm();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // missing JVM.
        ASSERT_NE(vm, nullptr) << "cannot create a Java VM with the stand-in classes and the game library";
        engine::JniHelper::setJavaVM(vm);
        // The base fixture's scripted host is given up before the JNI bridge takes its place;
        // tests in this class must go through java() instead.
        host = nullptr;
        engine::HostBridge::setInstance(std::make_unique<engine::JniHostBridge>());
    }
    engine::HostBridge* java() { return engine::HostBridge::getInstance(); }
    void setupChannel(const std::string& store, bool network, const std::string& supported,
                      const std::string& answersTrue) {
        ASSERT_TRUE(java()->callStaticVoidMethod(
            kWrapper, "setup", "(Ljava/lang/String;ZLjava/lang/String;Ljava/lang/String;)V",
            {HostValue::ofString(store), HostValue::ofBool(network), HostValue::ofString(supported),
             HostValue::ofString(answersTrue)}));
    }
    // The calls the Java wrapper recorded, in order, each entry closed by a '|'.
    std::string channelLog() {
        return java()->callStaticStringMethod(kWrapper, "log", "()Ljava/lang/String;");
    }
    std::size_t queued() { return engine::EngineThreadQueue::getInstance()->size(); }
    // Runs the tasks waiting on the engine queue and returns how many ran. Tasks posted while a
    // turn is running wait for the next one, which the share test relies on.
    std::size_t turn() { return engine::EngineThreadQueue::getInstance()->runOneTurn(); }
};

} // namespace

TEST_F(JvmBridgeTest, StoreChannelCallsReachJavaWithTheirStringsAndAnswersComeBack) {
    // The three escaped bytes are one UTF-8 character, so the store id also checks that non-ASCII
    // text survives the trip to Java and back.
    setupChannel("huawei_\xE4\xB8\xAD", true, "rateUs,isKTPlayEnable,reportScore:placeholder",
                 "isKTPlayEnable");
    vnSDKDelegate* sdk = vnSDKDelegate::getInstance();
    EXPECT_EQ(sdk->storeId(), "huawei_\xE4\xB8\xAD");
    EXPECT_TRUE(sdk->isNetworkEnable());
    EXPECT_TRUE(sdk->isSupportRateUs());
    EXPECT_FALSE(sdk->isSupportMoreGame());
    // The entry is reportScore:placeholder, so only that pair of name and argument is supported;
    // the same name with "other" is not.
    EXPECT_TRUE(sdk->isSupport("reportScore", "placeholder"));
    EXPECT_FALSE(sdk->isSupport("reportScore", "other"));
    EXPECT_TRUE(sdk->isKTPlayEnable());
    // The name is in the answers-true list, yet with an argument the answer is false. The expected
    // log holds a single isKTPlayEnable entry, the one for the call without an argument.
    EXPECT_FALSE(sdk->callBoolMethod("isKTPlayEnable", "x"));
    sdk->rateUs();
    sdk->callVoidMethod("reportScore", "{\"score\":\"77\"}\n");
    // The name is given first but id comes first in the log, since the map is written in key
    // order, followed by a newline.
    sdk->setAccount({{"name", "\xE6\x97\xA0"}, {"id", "7"}});
    EXPECT_EQ(vnSDKUserCC::callStringFunc("anything"), "");
    EXPECT_EQ(channelLog(), "bool isKTPlayEnable|void rateUs|void reportScore {\"score\":\"77\"}\n|"
                            "setAccount {\"id\":\"7\",\"name\":\"\xE6\x97\xA0\"}\n|");
}

TEST_F(JvmBridgeTest, UserEventsFromAJavaThreadRunOnTheEngineThread) {
    std::vector<float> music, sound;
    // Both hooks only record, so the test can tell how often the volumes were set and to what.
    PlatformHooks::get().setMusicValue = [&](float v) { music.push_back(v); };
    PlatformHooks::get().setSoundValue = [&](float v) { sound.push_back(v); };
    std::vector<std::string> seen;
    vnSDKDelegate::getInstance()->addUserEventHandler("test", [&](int code, const StringMap& map) {
        seen.push_back(std::to_string(code) + ":" + std::to_string(map.size()));
    });
    // Covers a quoted code, an unquoted number, text that is not JSON, and a quoted code with a
    // second key.
    for (const char* event :
         {"{\"code\":\"5\"}", "{\"code\":28}", "not json", "{\"code\":\"28\",\"x\":\"y\"}"})
        ASSERT_TRUE(java()->callStaticVoidMethod(kWrapper, "sendUserEvent", "(Ljava/lang/String;)V",
                                                 {HostValue::ofString(event)}));
    // Malformed events are queued as well. The exact count relies on sendUserEvent returning only
    // after its Java thread has reported.
    EXPECT_EQ(queued(), 4u);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(music.empty());
    EXPECT_EQ(turn(), 4u);
    // Each entry is code:map size. The unquoted 28 and the invalid text both arrive as code 0 with
    // an empty map, while the last event keeps both of its keys and gives 28:2.
    EXPECT_EQ(seen, (std::vector<std::string>{"5:1", "0:0", "0:0", "28:2"}));
    // One value from four events: the unquoted 28, decoded as code 0, did not touch the volumes.
    EXPECT_EQ(music, std::vector<float>{0.0f});
    EXPECT_EQ(sound, std::vector<float>{0.0f});
}

TEST_F(JvmBridgeTest, AdResultsAndRewardsArriveOnTheEngineThread) {
    ASSERT_TRUE(java()->callStaticVoidMethod(kAds, "setup", "(ZZZLjava/lang/String;)V",
                                             {HostValue::ofBool(true), HostValue::ofBool(false),
                                              HostValue::ofBool(true),
                                              HostValue::ofString("{\"reward_point\":\"15\"}")}));
    vnAdsManagerCC* ads = vnAdsManagerCC::getInstance();
    EXPECT_TRUE(ads->isVideoReady());
    EXPECT_TRUE(ads->isInterstitialAdsReady());
    std::vector<std::string> seen;
    ads->showVideo([&](vnAdsManagerCC::State s, const StringMap& map) {
        seen.push_back("video " + std::to_string(s) + " " + JniJson::writeMap(map));
    });
    // The thread name shows that the report came from a Java thread, so the empty list below means
    // it was queued and not run there.
    EXPECT_EQ(java()->callStaticStringMethod(kAds, "lastCallbackThread", "()Ljava/lang/String;"),
              "ads-callback");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(turn(), 1u);
    ads->showInterstitialAds([&](vnAdsManagerCC::State s) { seen.push_back("inter " + std::to_string(s)); });
    EXPECT_EQ(turn(), 1u);
    // A static can be used by the lambda below without a capture. It outlives one run of the test,
    // hence the clear.
    static std::vector<StringMap> rewards;
    rewards.clear();
    ads->rewardCallback = [](const StringMap& map) { rewards.push_back(map); };
    ads->showIntegralWall();
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(turn(), 1u);
    EXPECT_EQ(seen, (std::vector<std::string>{"video 2 {\"reward_point\":\"40\"}\n", "inter 1"}));
    EXPECT_EQ(rewards, (std::vector<StringMap>{{{"reward_point", "15"}}}));
}

TEST_F(JvmBridgeTest, ShareResultsReachTheListenersOneTurnAfterWxManager) {
    ASSERT_TRUE(java()->callStaticVoidMethod(
        kWx, "reply", "(ILjava/lang/String;)V",
        {HostValue::ofInt(0), HostValue::ofString("{\"error\":\"cancelled\"}")}));
    UmengManager* share = UmengManager::getInstance();
    EXPECT_EQ(java()->callStaticStringMethod(kWx, "registered", "()Ljava/lang/String;"), wxAppId());
    // The listener lives on the stack while the manager is a singleton, so it must be removed
    // before the test ends.
    struct Listener : engine::Ref {
    } listener;
    std::vector<std::string> seen;
    share->addTarget(&listener, [&](bool ok, const std::string& error) {
        seen.push_back(std::to_string(ok) + " " + error);
    });
    share->shareImageToWx("/shots/\xE4\xB8\xAD.png", true);
    EXPECT_EQ(java()->callStaticStringMethod(kWx, "log", "()Ljava/lang/String;"),
              "share /shots/\xE4\xB8\xAD.png true|");
    EXPECT_EQ(turn(), 1u); // WxManager's callback, which posts the fan-out
    EXPECT_TRUE(seen.empty());
    // The second turn runs the fan-out posted during the first. State 0 reaches the listener as
    // false, and the "error" value of the reply as its text.
    EXPECT_EQ(turn(), 1u);
    EXPECT_EQ(seen, std::vector<std::string>{"0 cancelled"});

    ASSERT_TRUE(
        java()->callStaticVoidMethod(kWx, "reply", "(ILjava/lang/String;)V",
                                     {HostValue::ofInt(1), HostValue::ofString("{\"token\":\"t\"}")}));
    StringMap login;
    WxManager::getInstance()->login([&](int state, const StringMap& map) {
        login = map;
        // The state is added to the map by the test itself, so that one comparison covers both
        // callback arguments.
        login["state"] = std::to_string(state);
    });
    // The callback writes to the local login map by reference, so the queue has to be drained
    // while that map is alive.
    drain();
    EXPECT_EQ(login, (StringMap{{"state", "1"}, {"token", "t"}}));
    share->removeTarget(&listener);
}

#endif
