// Host bridge without a JVM: signature parsing, the default bridge, the stand-in registry, the
// recording fake, the UTF-8/UTF-16 conversions and the texture-archive key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "host/HostBridge.h"
#include "host/HostStrings.h"
#include "host/TextureArchiveKey.h"

using namespace engine;
using Kind = HostValue::Kind;

namespace {

const char* kCls = "com.example.Host";

TEST(HostSignatureTest, ParsesSupportedSignaturesOnly) {
    struct Case {
        const char* sig;
        bool ok;
        std::vector<Kind> params;
        Kind result;
    };
    // The Object type is accepted as a result, where it counts as a String, but refused as a
    // parameter. Also refused are V as a parameter, the long type J, a class name without its
    // semicolon, a missing bracket or result, and anything after the result.
    const std::vector<Case> cases = {
        {"()V", true, {}, Kind::None},
        {"()Ljava/lang/String;", true, {}, Kind::String},
        {"(Ljava/lang/String;)Z", true, {Kind::String}, Kind::Bool},
        {"(Ljava/lang/String;ZI)I", true, {Kind::String, Kind::Bool, Kind::Int}, Kind::Int},
        {"(Ljava/lang/String;)Ljava/lang/Object;", true, {Kind::String}, Kind::String},
        {"(Ljava/lang/Object;)V", false, {}, Kind::None},
        {"(V)V", false, {}, Kind::None},
        {"(J)V", false, {}, Kind::None},
        {"()", false, {}, Kind::None},
        {"()VV", false, {}, Kind::None},
        {"(Ljava/lang/String)V", false, {}, Kind::None},
        {"I)V", false, {}, Kind::None},
        {"", false, {}, Kind::None},
    };
    for (const auto& c : cases) {
        HostSignature sig;
        ASSERT_EQ(HostSignature::parse(c.sig, &sig), c.ok) << c.sig;
        // For a refused signature only the return value is checked; the contents of sig are left
        // unspecified.
        if (!c.ok) continue;
        EXPECT_EQ(sig.params, c.params) << c.sig;
        EXPECT_EQ(sig.result, c.result) << c.sig;
    }
}

TEST(HostBridgeTest, DefaultBridgeFindsNothingAndGivesFallbacks) {
    // Puts the default bridge back in case an earlier test installed another one.
    HostBridge::resetForTests();
    HostBridge* b = HostBridge::getInstance();
    EXPECT_FALSE(b->hasStaticMethod(kCls, "channelId", "()Ljava/lang/String;"));
    EXPECT_EQ(b->callStatic(kCls, "channelId", "()Ljava/lang/String;", {}).status, HostCallStatus::NotFound);
    // The fallbacks "none", true and -1 differ from an empty or zero value, so getting them back
    // proves the caller's argument was used.
    EXPECT_EQ(b->callStaticStringMethod(kCls, "channelId", "()Ljava/lang/String;", {}, "none"), "none");
    EXPECT_FALSE(b->callStaticVoidMethod(kCls, "go", "()V"));
    EXPECT_TRUE(b->callStaticBooleanMethod(kCls, "ok", "()Z", {}, true));
    EXPECT_EQ(b->callStaticIntMethod(kCls, "n", "()I", {}, -1), -1);
}

TEST(HostBridgeTest, RegistryCallsStandInsWithCheckedArguments) {
    HostBridgeRegistry reg;
    std::vector<HostValue> got;
    ASSERT_TRUE(reg.registerStaticMethod("com/example/Host", "describe",
                                         "(Ljava/lang/String;ZI)Ljava/lang/String;",
                                         [&](const std::vector<HostValue>& a) {
                                             // Keeps a copy of the arguments, so the test can
                                             // compare what arrived with what was sent.
                                             got = a;
                                             return HostValue::ofString(a[0].stringValue + "!");
                                         }));
    // Dotted and slashed class names are the same class.
    EXPECT_TRUE(reg.hasStaticMethod(kCls, "describe", "(Ljava/lang/String;ZI)Ljava/lang/String;"));
    // The signature is part of the lookup: the same class and method with other parameters is a
    // different entry.
    EXPECT_FALSE(reg.hasStaticMethod(kCls, "describe", "(Ljava/lang/String;)Ljava/lang/String;"));

    std::vector<HostValue> args = {HostValue::ofString("hi"), HostValue::ofBool(true), HostValue::ofInt(7)};
    EXPECT_EQ(reg.callStaticStringMethod(kCls, "describe", "(Ljava/lang/String;ZI)Ljava/lang/String;", args),
              "hi!");
    EXPECT_EQ(got, args);

    // Arguments that do not fit the signature never reach the stand-in.
    got.clear();
    // The second argument is an Int where the signature asks for Z. An Int of 1 is not converted
    // to true; the call ends as BadArguments.
    HostCallResult bad =
        reg.callStatic(kCls, "describe", "(Ljava/lang/String;ZI)Ljava/lang/String;",
                       {HostValue::ofString("hi"), HostValue::ofInt(1), HostValue::ofInt(7)});
    EXPECT_EQ(bad.status, HostCallStatus::BadArguments);
    EXPECT_TRUE(got.empty());

    // Registered under the slashed class name and removed under the dotted one, so removal must
    // treat the two spellings alike as well.
    reg.unregisterStaticMethod(kCls, "describe", "(Ljava/lang/String;ZI)Ljava/lang/String;");
    EXPECT_EQ(reg.callStatic(kCls, "describe", "(Ljava/lang/String;ZI)Ljava/lang/String;", args).status,
              HostCallStatus::NotFound);
    // The signature is checked at registration, so one with the unsupported J is turned away
    // before any call.
    EXPECT_FALSE(reg.registerStaticMethod(kCls, "x", "(J)V",
                                          [](const std::vector<HostValue>&) { return HostValue(); }));
}

TEST(HostBridgeTest, RegistryChecksTheResultKind) {
    HostBridgeRegistry reg;
    reg.registerStaticMethod(kCls, "flag", "()Z",
                             [](const std::vector<HostValue>&) { return HostValue::ofInt(1); });
    reg.registerStaticMethod(kCls, "count", "()I",
                             [](const std::vector<HostValue>&) { return HostValue::ofInt(42); });
    int ran = 0;
    reg.registerStaticMethod(kCls, "run", "()V", [&](const std::vector<HostValue>&) {
        ++ran;
        return HostValue::ofString("ignored");
    });
    EXPECT_EQ(reg.callStatic(kCls, "flag", "()Z", {}).status, HostCallStatus::Failed);
    // The typed helper hides the Failed status behind its default fallback, false; only callStatic
    // shows the difference.
    EXPECT_FALSE(reg.callStaticBooleanMethod(kCls, "flag", "()Z"));
    EXPECT_EQ(reg.callStaticIntMethod(kCls, "count", "()I"), 42);
    HostCallResult r = reg.callStatic(kCls, "run", "()V", {});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value.kind, Kind::None);
    EXPECT_EQ(ran, 1);
}

TEST(HostBridgeTest, FakeRecordsEveryCallAndReturnsScriptedValues) {
    auto owned = std::make_unique<FakeHostBridge>();
    // The raw pointer is taken before ownership moves into HostBridge. It may be used only while
    // that instance stays installed, so not after the reset at the end.
    FakeHostBridge* fake = owned.get();
    HostBridge::setInstance(std::move(owned));
    fake->script(kCls, "isReady", "()Z", HostValue::ofBool(true));
    fake->script(kCls, "show", "(Ljava/lang/String;)V");

    HostBridge* b = HostBridge::getInstance();
    EXPECT_TRUE(b->callStaticBooleanMethod(kCls, "isReady", "()Z"));
    EXPECT_TRUE(b->callStaticVoidMethod(kCls, "show", "(Ljava/lang/String;)V",
                                        {HostValue::ofString("{\"a\":\"1\"}")}));
    // Nothing was scripted for this method, so the default fallback comes back, yet the attempt is
    // still recorded, as the third call with status NotFound.
    EXPECT_EQ(b->callStaticStringMethod(kCls, "missing", "()Ljava/lang/String;"), "");

    auto calls = fake->calls();
    ASSERT_EQ(calls.size(), 3u);
    // The call was made with the dotted name; the record holds the slashed form.
    EXPECT_EQ(calls[0].className, "com/example/Host");
    EXPECT_EQ(calls[0].method, "isReady");
    EXPECT_EQ(calls[0].status, HostCallStatus::Ok);
    EXPECT_EQ(calls[1].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[1].args, std::vector<HostValue>{HostValue::ofString("{\"a\":\"1\"}")});
    EXPECT_EQ(calls[2].method, "missing");
    EXPECT_EQ(calls[2].status, HostCallStatus::NotFound);
    // Takes the fake out so later tests do not call it; the name "none" confirms the default
    // bridge is back.
    HostBridge::resetForTests();
    EXPECT_STREQ(HostBridge::getInstance()->name(), "none");
}

// Each case gives the input bytes, the UTF-16 expected from them, and the UTF-8 expected after
// converting back. For broken input the last differs from the first, because the replacement
// character U+FFFD is itself encoded as EF BF BD.
TEST(HostStringsTest, Utf8AndUtf16RoundTripAndRepairBrokenInput) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
        std::string back;
    };
    // A broken sequence gives one U+FFFD as a whole, not one per byte: the three bytes ED A0 80
    // become a single unit. U+1F600 lies above FFFF and needs the surrogate pair D83D DE00. The
    // literals around "b" are split because a hex escape would swallow that letter as another
    // digit, and the NUL case passes its length, since a bare literal would end at the NUL.
    const std::vector<Case> cases = {
        {"plain", u"plain", "plain"},
        {"", u"", ""},
        {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"\xF0\x9F\x98\x80!", u"\U0001F600!", "\xF0\x9F\x98\x80!"},
        {"a\xFF"
         "b",
         u"a\uFFFDb",
         "a\xEF\xBF\xBD"
         "b"},                                       // invalid byte
        {"\xC0\xAF", u"\uFFFD", "\xEF\xBF\xBD"},     // overlong
        {"x\xE4\xB8", u"x\uFFFD", "x\xEF\xBF\xBD"},  // cut short
        {"\xED\xA0\x80", u"\uFFFD", "\xEF\xBF\xBD"}, // encoded surrogate
        {std::string("n\0ul", 4), std::u16string(u"n\0ul", 4), std::string("n\0ul", 4)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(c.utf8)), c.back) << c.utf8;
    }
    std::u16string lone = u"a";
    // Appended through a cast because a string literal may not name a surrogate code point. A high
    // surrogate with no partner must become U+FFFD.
    lone += static_cast<char16_t>(0xD800);
    EXPECT_EQ(utf16ToUtf8(lone), "a\xEF\xBF\xBD");
}

TEST(TextureArchiveKeyTest, StoresTheKeyWithoutLoggingIt) {
    TextureArchiveKey::resetForTests();
    EXPECT_FALSE(TextureArchiveKey::isSet());
    EXPECT_EQ(TextureArchiveKey::get(), (std::array<std::uint32_t, 4>{0, 0, 0, 0}));
    std::vector<std::string> lines;
    // The level is process-wide, so it is saved here and restored below. Lowering it to Debug lets
    // debug lines reach the sink too, otherwise they could be filtered out and go unnoticed.
    LogLevel previous = minimumLogLevel();
    setMinimumLogLevel(LogLevel::Debug);
    setLogSink([&](LogLevel, const std::string&, const std::string& msg) { lines.push_back(msg); });
    TextureArchiveKey::set(0x12345678u, 0x9abcdef0u, 0x0fedcba9u, 0x87654321u);
    // The sink refers to the local vector, so it has to be removed before the test returns.
    setLogSink({});
    setMinimumLogLevel(previous);
    EXPECT_TRUE(TextureArchiveKey::isSet());
    EXPECT_EQ(TextureArchiveKey::get(),
              (std::array<std::uint32_t, 4>{0x12345678u, 0x9abcdef0u, 0x0fedcba9u, 0x87654321u}));
    // Stricter than searching for the key's digits: setting the key must log nothing at all.
    EXPECT_TRUE(lines.empty());
    // Leaves the key unset for whichever test runs next in this process.
    TextureArchiveKey::resetForTests();
    EXPECT_FALSE(TextureArchiveKey::isSet());
}

} // namespace
