// Property lists: write -> read round trips (legacy containers and Value), literal number text,
// booleans, UTF-8 and escaping, key order, and malformed input giving empty results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTempDir.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "files/FileUtils.h"
#include "files/Plist.h"

using namespace engine;

using testsupport::TempDir;

namespace {

// Checks that property lists survive reading and writing by two routes: the legacy containers
// (Dictionary, Array, String) and the Value types handled by FileUtils. Most tests put kFixture or
// a broken text into a temporary directory, read it by a name relative to the resource root, and
// compare key order, text and type. The write tests save to a full path in the same directory and
// read the result again. The FileUtils instance and the log sink are shared by the whole process,
// so the fixture sets both up before a test and clears them after it.
class PlistTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes the framework skip the test body, so no test runs against an
        // empty resource root. TearDown still runs.
        ASSERT_FALSE(dir.path().empty());
        // Any instance left by an earlier test goes first, so its settings cannot carry over into
        // this one.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setResourceRoot(dir.path());
        // Discards log lines; the malformed-input test swaps in a sink of its own to look at them.
        setLogSink([](LogLevel, const std::string&, const std::string&) {});
    }
    void TearDown() override {
        // Comes first because a test's sink may capture that test's local variables, which are
        // already gone when TearDown runs.
        setLogSink({});
        FileUtils::destroyInstance();
    }
    TempDir dir;
    // The tests call neither retain nor release on the raw pointers they receive. As a member the
    // pool lasts for the whole test body, and being declared after dir it is destroyed before it.
    AutoreleasePool pool;
};

// A null pointer and an object of another type both give the marker text, because dynamic_cast
// yields null for each. A missing key therefore shows up as a failed comparison, not a crash.
std::string str(Ref* r) {
    auto* s = dynamic_cast<String*>(r);
    return s ? s->getStdString() : std::string("<not a string>");
}

// The entries are picked to expose lost detail: 007, 3.50 and 1e2 change if a number is parsed and
// formatted again, the single space vanishes if text is trimmed, and the keys are not in
// alphabetical order, so sorting would show.
const char* kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>zeta</key><integer>007</integer>
    <key>price</key><real>3.50</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>name</key><string>龙 &amp; &lt;tower&gt; "q" 'a'</string>
    <key>blank</key><string> </string>
    <key>empty</key><string/>
    <key>when</key><date>2020-01-01T00:00:00Z</date>
    <key>waves</key>
    <array>
        <array><integer>1</integer><integer>2</integer></array>
        <dict><key>hp</key><real>1e2</real></dict>
    </array>
</dict>
</plist>
)";

// In the legacy containers every scalar is a String, whatever its element was: booleans become the
// words "true" and "false", and a date keeps its text.
TEST_F(PlistTest, LegacyReadKeepsLiteralTextsAndFileOrder) {
    dir.write("data/level.plist", kFixture);
    Dictionary* d = dictionaryFromFile("data/level.plist");
    EXPECT_EQ(d->allKeyStrings(), (std::vector<std::string>{"zeta", "price", "on", "off", "name", "blank",
                                                            "empty", "when", "waves"}));
    EXPECT_EQ(str(d->objectForKey("zeta")), "007");
    EXPECT_EQ(str(d->objectForKey("price")), "3.50");
    EXPECT_EQ(str(d->objectForKey("on")), "true");
    EXPECT_EQ(str(d->objectForKey("off")), "false");
    EXPECT_EQ(str(d->objectForKey("name")), "龙 & <tower> \"q\" 'a'");
    EXPECT_EQ(str(d->objectForKey("blank")), " ");
    EXPECT_EQ(str(d->objectForKey("empty")), "");
    EXPECT_EQ(str(d->objectForKey("when")), "2020-01-01T00:00:00Z");
    auto* waves = dynamic_cast<Array*>(d->objectForKey("waves"));
    // Fatal on purpose: the next line dereferences the pointer, which is null if the key is
    // missing or holds another type.
    ASSERT_NE(waves, nullptr);
    auto* first = dynamic_cast<Array*>(waves->getObjectAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(str(first->getObjectAtIndex(1)), "2");
    auto* second = dynamic_cast<Dictionary*>(waves->getObjectAtIndex(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->valueForKey("hp")->getStdString(), "1e2");
}

TEST_F(PlistTest, LegacyWriteThenReadGivesTheSameTexts) {
    dir.write("in.plist", kFixture);
    Dictionary* d = dictionaryFromFile("in.plist");
    // "%.2f" turns 0.5 into "0.50"; the trailing zero must still be there after the file is read
    // again.
    d->setObject(String::createWithFormat("%.2f", 0.5), "ratio");
    d->setObject(String::create("line1\nline2\ttab"), "multi");
    std::string out = dir / "out.plist";
    ASSERT_TRUE(d->writeToFile(out));
    Dictionary* back = Dictionary::createWithContentsOfFile(out);
    // Stops the test if the key lists differ, since the loop below looks up the same key in both
    // dictionaries.
    ASSERT_EQ(back->allKeyStrings(), d->allKeyStrings());
    for (const auto& key : d->allKeyStrings()) {
        Ref* a = d->objectForKey(key);
        Ref* b = back->objectForKey(key);
        // Containers are passed over here; "waves", the one nested entry, is examined by hand
        // after the loop.
        if (dynamic_cast<String*>(a)) {
            EXPECT_EQ(str(b), str(a)) << key;
        }
    }
    EXPECT_EQ(str(back->objectForKey("ratio")), "0.50");
    EXPECT_EQ(str(back->objectForKey("multi")), "line1\nline2\ttab");
    auto* waves = dynamic_cast<Array*>(back->objectForKey("waves"));
    ASSERT_NE(waves, nullptr);
    auto* inner = dynamic_cast<Array*>(waves->getObjectAtIndex(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(str(inner->getObjectAtIndex(0)), "1");
    EXPECT_EQ(dynamic_cast<Dictionary*>(waves->getObjectAtIndex(1))->valueForKey("hp")->getStdString(),
              "1e2");
}

TEST_F(PlistTest, IntegerKeyedDictionaryAndArrayRootsWrite) {
    Dictionary* d = Dictionary::create();
    // Inserting 20 before 10 tells insertion order from sorted order. The keys come back as the
    // strings "20" and "10", as the file holds key text only.
    d->setObject(String::create("b"), 20);
    d->setObject(String::create("a"), 10);
    std::string out = dir / "ints.plist";
    ASSERT_TRUE(writeDictionaryToFile(d, out));
    EXPECT_EQ(dictionaryFromFile(out)->allKeyStrings(), (std::vector<std::string>{"20", "10"}));

    Array* arr = Array::create();
    arr->addObject(String::create("x"));
    arr->addObject(d);
    std::string aout = dir / "arr.plist";
    ASSERT_TRUE(writeArrayToFile(arr, aout));
    Array* back = Array::createWithContentsOfFile(aout);
    ASSERT_EQ(back->count(), 2);
    EXPECT_EQ(str(back->getObjectAtIndex(0)), "x");
    // Nothing has created missing/dir, so the write has to report false instead of making the
    // folders.
    EXPECT_FALSE(writeDictionaryToFile(d, dir / "missing/dir/x.plist"));
}

// Here the element decides the type: integer gives INTEGER and real gives DOUBLE, while a date,
// unlike those, stays a STRING.
TEST_F(PlistTest, ValueReadGivesTypedScalarsInFileOrder) {
    dir.write("v.plist", kFixture);
    ValueMap m = FileUtils::getInstance()->getValueMapFromFile("v.plist");
    std::vector<std::string> keys;
    for (auto& kv : m)
        keys.push_back(kv.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "price", "on", "off", "name", "blank", "empty", "when",
                                              "waves"}));
    EXPECT_EQ(m["zeta"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(m["zeta"].asInt(), 7);
    EXPECT_EQ(m["price"].getType(), Value::Type::DOUBLE);
    EXPECT_DOUBLE_EQ(m["price"].asDouble(), 3.5);
    EXPECT_EQ(m["on"], Value(true));
    EXPECT_EQ(m["off"], Value(false));
    EXPECT_EQ(m["when"].getType(), Value::Type::STRING);
    const ValueVector& waves = m["waves"].asValueVector();
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[0].asValueVector()[1].asInt(), 2);
    // The real written as 1e2 is read as a number, 100.0, although its text is kept as well.
    EXPECT_DOUBLE_EQ(waves[1].asValueMap().at("hp").asDouble(), 100.0);
}

// Numbers read into Values keep the file's spelling as their text, the same text the legacy
// reader gives, and a write of those Values puts that spelling back.
TEST_F(PlistTest, ValueNumbersKeepTheirLiteralTextLikeTheLegacyReader) {
    dir.write("v.plist", kFixture);
    ValueMap m = FileUtils::getInstance()->getValueMapFromFile("v.plist");
    Dictionary* legacy = dictionaryFromFile("v.plist");
    // Covers both number types, a boolean of each value and a string with entities; the two
    // readers must agree on the text of each.
    for (const char* key : {"zeta", "price", "on", "off", "name"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(m[key].asString(), str(legacy->objectForKey(key)));
    }
    EXPECT_EQ(m["zeta"].asString(), "007");
    EXPECT_EQ(m["price"].asString(), "3.50");
    const Value& hp = m["waves"].asValueVector()[1].asValueMap().at("hp");
    EXPECT_EQ(hp.asString(), "1e2");
    EXPECT_EQ(hp, Value(100.0)); // the number is what counts for equality
    EXPECT_EQ(Value(3.5).asString(), "3.5"); // numbers made in code format as before

    std::string path = dir / "again.plist";
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(m, path));
    // Read with the legacy reader because it reports the text as it stands in the file, so "3.50"
    // here proves what was written.
    Dictionary* back = dictionaryFromFile(path);
    EXPECT_EQ(str(back->objectForKey("price")), "3.50");
    EXPECT_EQ(str(back->objectForKey("zeta")), "007");
}

TEST_F(PlistTest, ValueMapWriteReadRoundTrip) {
    ValueMap m;
    m["名字"] = "塔 <&> \"x\"";
    m["count"] = 42;
    // 4000000000 is above 2147483647, the largest signed 32-bit integer, so a reader that narrowed
    // it to that type would fail the comparison below.
    m["big"] = 4000000000u;
    m["ratio"] = 0.25;
    m["flag"] = true;
    m["list"] = ValueVector{Value(1), Value("two"), Value(ValueVector{Value(false)})};
    ValueMap inner;
    inner["z"] = -1.5;
    inner["a"] = "";
    m["inner"] = inner;
    std::string path = dir / "rt.plist";
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(m, path));
    ValueMap back = FileUtils::getInstance()->getValueMapFromFile(path);
    // Wrapping both maps in Value lets one comparison cover all nested lists and maps.
    EXPECT_EQ(Value(back), Value(m));
    ValueVector vec = {Value(3), Value(m)};
    ASSERT_TRUE(FileUtils::getInstance()->writeValueVectorToFile(vec, dir / "v.plist"));
    EXPECT_EQ(Value(FileUtils::getInstance()->getValueVectorFromFile(dir / "v.plist")), Value(vec));
}

// An array, not a pointer, so that sizeof counts the bytes beyond the embedded NUL. The length
// passed later drops the closing terminator.
const char kWithNul[] = "<plist><dict>\0</dict></plist>";

TEST_F(PlistTest, MalformedOrMissingInputGivesEmptyResults) {
    // Well-formed but nested 5000 levels deep, which the parser must refuse.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<array>";
    for (int i = 0; i < 5000; ++i)
        deep += "</array>";
    // The order matters: each text is saved as "bad" plus its index, and bad7 (the html root) and
    // bad10 (the strng element) are read again by name after the loop. New entries belong at the
    // end.
    const std::vector<std::string> bad = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>x</string>", // truncated
        "<?xml version=\"1.0\"?><plist version=\"1.0\"></plist>",
        "<plist><array><string>x</string></array></plist>", // wrong root for a dictionary
        "<plist>" + deep + "</plist>",
        std::string(kWithNul, sizeof kWithNul - 1),
        // Another format, or no <plist> root.
        "<html><dict><key>a</key><string>b</string></dict></html>",
        "<dict><key>a</key><string>b</string></dict>",
        // Misspelt elements, at the top or deep inside.
        "<plist><dikt><key>a</key><string>b</string></dikt></plist>",
        "<plist><dict><key>a</key><strng>b</strng></dict></plist>",
        "<plist><dict><key>a</key><array><integr>1</integr></array></dict></plist>",
    };
    std::vector<std::string> logs;
    setLogSink([&logs](LogLevel, const std::string&, const std::string& m) { logs.push_back(m); });
    int i = 0;
    for (const auto& text : bad) {
        SCOPED_TRACE(i);
        std::string name = "bad" + std::to_string(i++) + ".plist";
        dir.write(name, text);
        // Emptied for each file, so that the lines checked below come from this input alone.
        logs.clear();
        Dictionary* d = dictionaryFromFile(name);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->count(), 0u);
        EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile(name).empty());
        // Each refusal is logged with the file's name.
        ASSERT_FALSE(logs.empty());
        // Both readers have run by now, so this is the last line logged across the two reads.
        EXPECT_NE(logs.back().find(name), std::string::npos) << logs.back();
    }
    dictionaryFromFile("bad7.plist");
    // The message must also name the offending element, not just the file.
    EXPECT_NE(logs.back().find("<html>"), std::string::npos) << logs.back();
    dictionaryFromFile("bad10.plist");
    EXPECT_NE(logs.back().find("<strng>"), std::string::npos) << logs.back();
    EXPECT_EQ(dictionaryFromFile("nope.plist")->count(), 0u);
    Array* a = arrayFromFile("nope.plist");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count(), 0);
    dir.write("dict.plist", "<plist><dict><key>k</key><string>v</string></dict></plist>");
    EXPECT_EQ(arrayFromFile("dict.plist")->count(), 0); // wrong root for an array
    EXPECT_TRUE(FileUtils::getInstance()->getValueVectorFromFile("dict.plist").empty());
    // Starts as true so the check passes only if parseValue clears it. This call is what proves
    // the depth refusal: in the loop the same text has an array root, which a dictionary read
    // rejects anyway.
    bool ok = true;
    plist::parseValue("<plist>" + deep + "</plist>", &ok);
    EXPECT_FALSE(ok);
}

} // namespace
