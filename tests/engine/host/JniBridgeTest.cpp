// The JNI host bridge against a real JVM made with the invocation API, running the Java class
// tests/engine/host/java/qxtest/HostStandIn.java (compiled by javac at build time). A process
// can create one JVM only, so every JVM test lives in this program and shares it.
#include <gtest/gtest.h>

#ifdef ENGINE_HAS_JNI

#include <jni.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestJvm.h"
#include "base/Log.h"
#include "host/JniHelper.h"
#include "host/JniHostBridge.h"

using namespace engine;

namespace {

// Calls static Java methods through a JniHostBridge and compares what comes back: converted
// strings, booleans and ints, or a status saying how the call went. The fixture hands one
// process-wide JVM to JniHelper before each test, and the bridge reaches Java through that shared
// pointer. Some tests replace the log sink, stdout or the VM pointer; these are process state, so
// they are put back for the tests that follow.
const char* kCls = "qxtest.HostStandIn";

// The first call creates the JVM and later calls return the same pointer. A failed creation is not
// tried again, because call_once counts the lambda as done once it returns. The env made here is
// dropped, since it belongs to the creating thread only.
JavaVM* sharedVm() {
    static std::once_flag once;
    static JavaVM* vm = nullptr;
    std::call_once(once, [] {
        JNIEnv* env = nullptr;
        // -Xcheck:jni: the JVM checks our JNI use.
        vm = testsupport::createTestJvm(QX_HOST_TEST_CLASSPATH, {"-Xcheck:jni"}, &env);
    });
    return vm;
}

class JniBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        JavaVM* vm = sharedVm();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a JVM.
        ASSERT_NE(vm, nullptr) << "cannot create a Java VM";
        // Set anew for every test, because one test sets this shared pointer to null.
        JniHelper::setJavaVM(vm);
    }
    // A test's sink may capture its local variables by reference, so it must not stay installed
    // after the test.
    void TearDown() override { setLogSink({}); }
    JniHostBridge bridge;
};

TEST_F(JniBridgeTest, StringsBooleansAndIntsGoInAndOut) {
    // Two characters of three bytes, a space and one character of four bytes: 11 bytes of UTF-8.
    // The last one lies outside the BMP, where JNI's own modified UTF-8 differs from standard
    // UTF-8, so a plain NewStringUTF would not carry it correctly.
    const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"; // CJK and an emoji
    EXPECT_EQ(bridge.callStaticStringMethod(kCls, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                            {HostValue::ofString(chinese)}),
              chinese);
    // Four code points, although the Java string holds five UTF-16 units because the emoji is a
    // surrogate pair.
    EXPECT_EQ(bridge.callStaticIntMethod(kCls, "codePoints", "(Ljava/lang/String;)I",
                                         {HostValue::ofString(chinese)}),
              4);
    EXPECT_EQ(bridge.callStaticStringMethod(
                  kCls, "describe", "(Ljava/lang/String;ZI)Ljava/lang/String;",
                  {HostValue::ofString("a"), HostValue::ofBool(true), HostValue::ofInt(-12)}),
              "a|true|-12");
    EXPECT_EQ(bridge.callStaticIntMethod(kCls, "add", "(II)I", {HostValue::ofInt(40), HostValue::ofInt(2)}),
              42);
    EXPECT_TRUE(bridge.callStaticBooleanMethod(kCls, "isLong", "(Ljava/lang/String;)Z",
                                               {HostValue::ofString("long")}));
    // The trailing true is the fallback for a call that does not work, so a false result has to
    // come from Java.
    EXPECT_FALSE(bridge.callStaticBooleanMethod(kCls, "isLong", "(Ljava/lang/String;)Z",
                                                {HostValue::ofString("no")}, true));

    // The counter lives in the Java class and outlasts a single test, so only its change is
    // checked, not its absolute value.
    int before = bridge.callStaticIntMethod(kCls, "counter", "()I");
    EXPECT_TRUE(bridge.callStaticVoidMethod(kCls, "remember", "(Ljava/lang/String;)V",
                                            {HostValue::ofString("{\"k\":\"v\"}")}));
    EXPECT_EQ(bridge.callStaticIntMethod(kCls, "counter", "()I"), before + 1);
    EXPECT_EQ(bridge.callStaticStringMethod(kCls, "lastText", "()Ljava/lang/String;"), "{\"k\":\"v\"}");
}

TEST_F(JniBridgeTest, MalformedUtf8ReachesJavaRepaired) {
    // Neither 0xFF nor 0xC0 can occur in valid UTF-8. Each becomes its own U+FFFD (EF BF BD), so
    // the 4 input bytes come back as 8.
    std::string broken = "ok\xFF\xC0";
    EXPECT_EQ(bridge.callStaticStringMethod(kCls, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                            {HostValue::ofString(broken)}),
              "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(JniBridgeTest, ObjectResultsAreReadAsStrings) {
    struct Case {
        const char* method;
        const char* sig;
        const char* expected;
    };
    for (Case c :
         {Case{"text", "()Ljava/lang/Object;", "as object"}, Case{"nothing", "()Ljava/lang/Object;", ""},
          Case{"notAString", "()Ljava/lang/Object;", ""}, Case{"nullString", "()Ljava/lang/String;", ""}}) {
        // The declared type may be Object, yet the result kind is String. Three of the four cases
        // give Ok with an empty string, so a caller cannot tell a null or a non-string result from
        // a Java empty string.
        HostCallResult r = bridge.callStatic(kCls, c.method, c.sig, {});
        EXPECT_EQ(r.status, HostCallStatus::Ok) << c.method;
        EXPECT_EQ(r.value.kind, HostValue::Kind::String) << c.method;
        EXPECT_EQ(r.value.stringValue, c.expected) << c.method;
    }
}

TEST_F(JniBridgeTest, MissingClassesAndMethodsReadAsNotFound) {
    struct Case {
        const char* cls;
        const char* method;
        const char* sig;
    };
    for (Case c : {Case{"qxtest.NoSuchClass", "echo", "(Ljava/lang/String;)Ljava/lang/String;"},
                   Case{kCls, "noSuchMethod", "()V"},
                   Case{kCls, "echo", "(Ljava/lang/String;)Z"}, // exists with another signature
                   Case{kCls, "instanceMethod", "()I"}}) {      // not static
        SCOPED_TRACE(std::string(c.cls) + "." + c.method + c.sig);
        // In JNI a failed class or method lookup leaves a Java exception pending, and it must be
        // cleared before further JNI calls. Both entry points are tried, as each has to handle
        // this itself.
        EXPECT_FALSE(bridge.hasStaticMethod(c.cls, c.method, c.sig));
        HostSignature sig;
        // The arguments are built from the signature so that their count and kinds fit. Otherwise
        // the call could be refused as BadArguments before the lookup that should give NotFound.
        ASSERT_TRUE(HostSignature::parse(c.sig, &sig));
        std::vector<HostValue> args;
        for (auto k : sig.params)
            args.push_back(k == HostValue::Kind::String ? HostValue::ofString("x") : HostValue::ofInt(1));
        EXPECT_EQ(bridge.callStatic(c.cls, c.method, c.sig, args).status, HostCallStatus::NotFound);
    }
    // The class name is accepted with slashes as well as with dots.
    EXPECT_TRUE(
        bridge.hasStaticMethod("qxtest/HostStandIn", "echo", "(Ljava/lang/String;)Ljava/lang/String;"));
    // Nothing is left pending: a normal call right after works.
    EXPECT_EQ(bridge.callStaticIntMethod(kCls, "add", "(II)I", {HostValue::ofInt(1), HostValue::ofInt(1)}),
              2);
}

TEST_F(JniBridgeTest, JavaExceptionsAreClearedAndReported) {
    std::vector<std::string> warnings;
    setLogSink([&](LogLevel, const std::string&, const std::string& msg) { warnings.push_back(msg); });
    HostCallResult r =
        bridge.callStatic(kCls, "fail", "(Ljava/lang/String;)Z", {HostValue::ofString("boom")});
    EXPECT_EQ(r.status, HostCallStatus::Failed);
    // Exactly one warning per failed call; the assert also guards the warnings[0] access below.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("fail: boom"), std::string::npos) << warnings[0];
    // Works only if the exception of the previous call was cleared.
    EXPECT_TRUE(bridge.callStaticBooleanMethod(kCls, "isLong", "(Ljava/lang/String;)Z",
                                               {HostValue::ofString("after")}));
}

TEST_F(JniBridgeTest, BadArgumentsAreRefusedBeforeJava) {
    // The signature wants two ints and gets one. JNI itself does not check the count and would
    // read past the end of a short argument array.
    EXPECT_EQ(bridge.callStatic(kCls, "add", "(II)I", {HostValue::ofInt(1)}).status,
              HostCallStatus::BadArguments);
    EXPECT_EQ(bridge.callStatic(kCls, "add", "(JJ)J", {}).status, HostCallStatus::BadArguments);
}

// The JVM's JNI checker warns on stdout when a native frame holds more local references than
// it reserved; many calls inside one frame would trip it if any call leaked one.
TEST_F(JniBridgeTest, CallsLeaveNoLocalReferencesBehind) {
    JNIEnv* env = JniHelper::getEnv();
    ASSERT_NE(env, nullptr);
    setLogSink([](LogLevel, const std::string&, const std::string&) {}); // the "fail" calls warn
    char path[] = "/tmp/jni_out_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Text still buffered for the real stdout has to leave first, or it would end up in the
    // capture file.
    fflush(stdout);
    int saved = dup(1);
    // The JVM may not write through this program's stdio buffers, so descriptor 1 itself is
    // redirected; the saved copy brings it back later.
    dup2(fd, 1);
    // Reserves 16 local references. The loop makes 1000 bridge calls in this one frame, so even a
    // single reference leaked per round would pass 16 in round 17.
    ASSERT_EQ(env->PushLocalFrame(16), 0);
    for (int i = 0; i < 200; ++i) {
        bridge.callStaticStringMethod(
            kCls, "describe", "(Ljava/lang/String;ZI)Ljava/lang/String;",
            {HostValue::ofString("x"), HostValue::ofBool(false), HostValue::ofInt(i)});
        bridge.callStaticStringMethod(kCls, "text", "()Ljava/lang/Object;");
        bridge.hasStaticMethod(kCls, "add", "(II)I");
        bridge.callStatic("qxtest.NoSuchClass", "x", "()V", {});
        bridge.callStatic(kCls, "fail", "(Ljava/lang/String;)Z", {HostValue::ofString("quiet")});
    }
    env->PopLocalFrame(nullptr);
    // Flush while descriptor 1 still points at the file, so buffered output is captured too.
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string out;
    char buf[4096];
    // Descriptors made by dup2 share one file offset, which now stands at the end of the written
    // text; reading must start from 0.
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    close(fd);
    unlink(path);
    EXPECT_EQ(out.find("local refs"), std::string::npos) << out.substr(0, 500);
}

TEST_F(JniBridgeTest, OtherThreadsAreAttachedForTheCall) {
    std::string name;
    int sum = 0;
    // A JNIEnv is valid on its own thread only, so this new thread needs one of its own. The
    // results go into locals that are checked after join.
    std::thread worker([&] {
        JNIEnv* env = JniHelper::getEnv();
        // Leaves sum at 0 and name empty, so the checks after join report the failure.
        if (!env) return;
        jstring s = JniHelper::newString(env, "round trip");
        name = JniHelper::toUtf8(env, s);
        // No Java method returns here to free local references, so they would otherwise stay until
        // the thread detaches.
        JniHelper::deleteLocalRef(env, s);
        sum = bridge.callStaticIntMethod(kCls, "add", "(II)I", {HostValue::ofInt(2), HostValue::ofInt(3)});
        name += '/';
        name += bridge.callStaticStringMethod(kCls, "threadName", "()Ljava/lang/String;");
    });
    worker.join();
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(name.substr(0, 11), "round trip/");
    // "round trip/" is 11 characters long, so anything longer proves that Java returned a thread
    // name. Its text is up to the JVM and is not compared.
    EXPECT_GT(name.size(), 11u);
}

TEST_F(JniBridgeTest, WithoutAVmEverythingIsMissing) {
    JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    EXPECT_FALSE(bridge.hasStaticMethod(kCls, "add", "(II)I"));
    // With no VM the call returns the caller's fallback, -1, instead of failing harder.
    EXPECT_EQ(
        bridge.callStaticIntMethod(kCls, "add", "(II)I", {HostValue::ofInt(1), HostValue::ofInt(2)}, -1), -1);
    // The same bridge object works again once the VM is back: 1 + 2 gives 3 and not the fallback.
    JniHelper::setJavaVM(sharedVm());
    EXPECT_EQ(
        bridge.callStaticIntMethod(kCls, "add", "(II)I", {HostValue::ofInt(1), HostValue::ofInt(2)}, -1), 3);
}

} // namespace

#endif // ENGINE_HAS_JNI
