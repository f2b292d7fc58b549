// CommonUtiles, the JSON readers and the SQL literal helpers.
#include <gtest/gtest.h>

#include <climits>

#include "SaveTestSupport.h"
#include "base/Array.h"
#include "base/Clock.h"
#include "base/Dictionary.h"
#include "base/Random.h"
#include "base/String.h"
#include "files/FileUtils.h"
#include "foundation/CommonUtiles.h"
#include "foundation/JsonHelpers.h"
#include "foundation/SqlLiteral.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

// The argument makes the result 3014 characters long: 6 before it, 3000 of it and 8 after it. A
// formatter that cut at a fixed buffer of 1024 or 2048 bytes would lose the tail with the 7, and
// the whole-string comparison would show it.
TEST(CommonUtiles, FormatStringHasNoLengthLimit) {
    const std::string big(3000, 'j');
    const std::string out = CommonUtiles::formatString("{\"a\":\"%s\",\"n\":%d}", big.c_str(), 7);
    EXPECT_EQ(out, "{\"a\":\"" + big + "\",\"n\":7}");
    EXPECT_EQ(CommonUtiles::formatString("%d-%s", 5, "x"), "5-x");
}

// Arguments arrive as text whatever the conversion says, so "20" replaces all of "%.0f" with its
// precision ignored, and "%%" becomes one percent sign. An unknown conversion such as "%n" uses up
// no argument, which is why the 7 in that row still reaches "%d".
TEST(CommonUtiles, TemplatesTakeTheirArgumentsInOrderWithoutPrintf) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"You got %d honor!", {"40"}, "You got 40 honor!"},
        {"You got %s +%d!", {"Sword", "3"}, "You got Sword +3!"},
        {"%.0f%% attack, %.0f%% speed", {"20", "5"}, "20% attack, 5% speed"},
        {"%s and %s", {"one"}, "one and %s"}, // more conversions than arguments
        {"%n%d", {"7"}, "%n7"},               // no such conversion: kept as written
        {"no conversion", {"x"}, "no conversion"},
        {"trailing %", {}, "trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonUtiles::fillTemplate(c.format, c.args), c.expected) << c.format;
}

// The low bits pick the corner that the offsets count from. 0 and 1 leave the point as given, 2
// takes y from the height (640 - 10 = 630), 8 takes x from the width (960 - 10 = 950), and 4 does
// both. When 4 and 8 are both set, 8 wins and y stays 10.
TEST(CommonUtiles, PointMakeFlags) {
    const Size box(960, 640);
    struct Case {
        float x, y;
        // 0x30 reads x and y as fractions of the box, so 0.5 gives 480 and 320. 0x40 counts from
        // the centre: 10 with 0x42 gives 480 + 10 = 490, and 0.1 with 0x50 gives 480 + 96 = 576.
        // With 0x4C the corner bits decide and the centre has no effect.
        int flags;
        Vec2 expected;
    } cases[] = {
        {10, 20, 1, {10, 20}},         {10, 20, 0, {10, 20}},
        {10, 10, 4, {950, 630}},       {0.5f, 0.5f, 0x30, {480, 320}},
        {0, 0, 0x40, {480, 320}},      {10, 10, 0x4C, {950, 10}},
        {10, 10, 0x0C, {950, 10}},     {10, 10, 0x42, {490, 330}},
        {10, 10, 2, {10, 630}},        {0.25f, 0.25f, 0x32, {240, 480}},
        {0.1f, 0.1f, 0x38, {864, 64}}, {0.1f, 0, 0x50, {576, 320}},
    };
    for (const Case& c : cases) {
        const Vec2 p = CommonUtiles::pointMake(c.x, c.y, c.flags, box);
        // Compared with a tolerance because fractions such as 0.1f have no exact binary value.
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << "flags " << c.flags;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << "flags " << c.flags;
    }
}

TEST(CommonUtiles, HashIsCaseInsensitiveForAsciiOnly) {
    EXPECT_EQ(CommonUtiles::getHashCodeByString("abc"), CommonUtiles::getHashCodeByString("ABC"));
    EXPECT_EQ(CommonUtiles::getHashCodeByString(""), 0);
    // One byte from 0: h = 0 * p, then XOR the upper-cased byte.
    EXPECT_EQ(CommonUtiles::getHashCodeByString("a"), 'A');
    // Two bytes: ('A' * 16777619) XOR 'B' in 32 bits.
    EXPECT_EQ(static_cast<uint32_t>(CommonUtiles::getHashCodeByString("ab")),
              (uint32_t('A') * 16777619u) ^ uint32_t('B'));
    // The two texts are é and É in UTF-8 and differ only in the second byte, a9 against 89. Case
    // folding that reached past ASCII would make their hashes equal.
    EXPECT_NE(CommonUtiles::getHashCodeByString("\xc3\xa9"), CommonUtiles::getHashCodeByString("\xc3\x89"));
}

TEST(CommonUtiles, SplittingText) {
    std::vector<std::string> pieces;
    // The text has five fields, three of them empty: before the first comma, between the two in
    // the middle and after the last. Empty fields are dropped, so just two pieces remain.
    CommonUtiles::splitString(",a,,b,", ",", pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b"}));
    // Words: 3-byte characters and separators stand alone, everything else joins the pending word;
    // joined, the pieces give the text back. Mode 1: one piece per character. Other modes: nothing.
    struct WordCase {
        const char* text;
        int mode;
        std::vector<std::string> expected;
    } wordCases[] = {
        {"ab, cd", 0, {"ab", ",", " ", "cd"}},
        {"\xe6\xa2\x81\xe5\xb1\xb1", 0, {"\xe6\xa2\x81", "\xe5\xb1\xb1"}},
        {"ab\xe6\xa2\x81"
         "cd",
         0,
         {"ab", "\xe6\xa2\x81", "cd"}},
        {"a\xc3\xa9z \xf0\x9f\x98\x80x", 0, {"a\xc3\xa9z", " ", "\xf0\x9f\x98\x80x"}},
        {"x-y+z~", 0, {"x", "-", "y", "+", "z", "~"}},
        {"", 0, {}},
        {"a\xc3\xa9z", 1, {"a", "\xc3\xa9", "z"}},
        {"ab", 2, {}},
    };
    for (const WordCase& c : wordCases) {
        // The list starts with one entry to show that the function appends to what the caller
        // passes and does not clear it. The expected list therefore starts with the same entry.
        pieces.assign(1, "kept");
        CommonUtiles::seperateUTF8StrToWords(c.text, pieces, c.mode);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(pieces, expected) << c.text << " mode " << c.mode;
        // Mode 2 yields no pieces, so the text can be rebuilt only in modes 0 and 1.
        if (c.mode == 0 || c.mode == 1) {
            std::string joined;
            // Starts at 1 to skip the "kept" entry, which is not part of the text.
            for (size_t i = 1; i < pieces.size(); ++i)
                joined += pieces[i];
            EXPECT_EQ(joined, c.text) << c.mode;
        }
    }
    // Counts characters, not bytes: é takes two bytes, so these four bytes are three characters.
    EXPECT_EQ(CommonUtiles::getWordNumOfStr("a\xc3\xa9z"), 3);
    // Turns a character index into a byte offset. The two characters before z take 1 + 2 bytes,
    // hence 3.
    EXPECT_EQ(CommonUtiles::getIndexOfStr("a\xc3\xa9z", 2), 3);
    EXPECT_EQ(CommonUtiles::getIndexOfStr("ab", 0), -1);
    // An index equal to the number of characters gives -1, as index 0 does, so a caller must test
    // for -1 before using the result as an offset.
    EXPECT_EQ(CommonUtiles::getIndexOfStr("ab", 2), -1);
}

TEST(CommonUtiles, CircleAndSegmentGeometry) {
    const Rect r(0, 0, 100, 50);
    // The nearest corner is (100, 50), and its distance from the centre is the root of 5*5 + 5*5,
    // about 7.07, which is inside the radius of 8. In the next case the distance is about 14.14.
    EXPECT_TRUE(CommonUtiles::rectIntersectsCircular(r, Vec2(105, 55), 8));  // near a corner
    EXPECT_FALSE(CommonUtiles::rectIntersectsCircular(r, Vec2(110, 60), 8)); // outside bands and corners
    EXPECT_TRUE(CommonUtiles::rectIntersectsCircular(r, Vec2(50, 55), 6));   // above, within the band
    EXPECT_TRUE(CommonUtiles::isSegmentIntersectsRect(r, Vec2(-10, 25), Vec2(10, 25)));
    // Only crossing an edge counts. A caller that also wants segments lying inside the rectangle
    // has to test for containment itself.
    EXPECT_FALSE(CommonUtiles::isSegmentIntersectsRect(r, Vec2(10, 10), Vec2(20, 20))); // wholly inside
    // The line y = 5 cuts this circle at x of about 41.34 and 58.66. The result is the middle of
    // that chord, the point of the line nearest the centre, and not one of the two crossings.
    const Vec2 hit = CommonUtiles::getIntersectPoint(Vec2(50, 0), 10, Vec2(0, 5), Vec2(100, 5));
    EXPECT_NEAR(hit.x, 50, 1e-3);
    EXPECT_NEAR(hit.y, 5, 1e-3);
    // The line passes 30 from the centre, beyond the radius of 10. No contact is reported as the
    // point (0, 0).
    const Vec2 miss = CommonUtiles::getIntersectPoint(Vec2(50, 0), 10, Vec2(0, 30), Vec2(100, 30));
    EXPECT_EQ(miss, Vec2(0, 0));
}

TEST(CommonUtiles, ContainersAndOwnership) {
    engine::AutoreleasePool pool;
    // newArray hands the caller the one reference and does not put the array in the pool, so the
    // caller has to release it.
    engine::Array* owned = CommonUtiles::newArray();
    EXPECT_EQ(owned->getReferenceCount(), 1u);
    EXPECT_FALSE(pool.contains(owned));
    owned->release();
    auto* rows = engine::Array::create();
    for (const char* g : {"1", "2", "1"}) {
        auto* d = engine::Dictionary::create();
        d->setObject(engine::String::create(g), "grade");
        rows->addObject(d);
    }
    // A row without the key is passed over by the filter and does not stop it.
    rows->addObject(engine::Dictionary::create());
    EXPECT_EQ(CommonUtiles::arrayWithKeyValue(rows, "grade", "1")->count(), 2);
    // Values are compared as text, so "1.0" does not match "1" although the numbers are equal.
    EXPECT_EQ(CommonUtiles::arrayWithKeyValue(rows, "grade", "1.0")->count(), 0);
    // A null source gives an empty array and not a null pointer, as does a missing file below, so
    // the result can be counted without a check.
    EXPECT_EQ(CommonUtiles::arrayWithKeyValue(nullptr, "grade", "1")->count(), 0);
    EXPECT_EQ(CommonUtiles::createArrayFromFile("no/such/file.plist")->count(), 0);
    auto* first = static_cast<engine::Dictionary*>(rows->getObjectAtIndex(0));
    // The key list is variadic and must end with nullptr. A key that the dictionary lacks adds no
    // entry, which leaves one of the two.
    engine::Array* props = CommonUtiles::propertyWithKeys(first, "grade", "absent", nullptr);
    ASSERT_EQ(props->count(), 1);
    auto* one = static_cast<engine::Dictionary*>(props->getObjectAtIndex(0));
    // This compares pointers: the result shares the value object with the source dictionary and
    // does not copy it.
    EXPECT_EQ(one->objectForKey("grade"), first->objectForKey("grade"));
}

TEST(CommonUtiles, CopyingAndWritingFiles) {
    savetest::TempDir pack, out;
    std::filesystem::create_directories(pack.file("default/data"));
    // The zero byte would cut short a copy made through C strings, and the newline could be
    // altered by a text-mode copy.
    const std::vector<unsigned char> blob = {'S', 0, 'Q', 0xff, '\n'};
    savetest::writeBytes(pack.file("default/data/blob.bin"), blob);
    savetest::writeBytes(pack.file("default/data/empty.bin"), {});
    // FileUtils is a process-wide singleton. It is dropped here so that no root or search path
    // from another test remains, and again at the end so that this test's temporary folder does
    // not leak into later ones.
    engine::FileUtils::destroyInstance();
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(pack.path());
    files->setSearchPaths({"default"});

    // The source is found through the search paths; the copy holds its bytes exactly.
    EXPECT_TRUE(CommonUtiles::moveDataFrom("data/blob.bin", out.file("copy.bin").c_str()));
    EXPECT_EQ(savetest::readBytes(out.file("copy.bin")), blob);
    // An empty source counts as success and creates an empty file. A missing source fails and must
    // leave no destination file behind.
    EXPECT_TRUE(CommonUtiles::moveDataFrom("data/empty.bin", out.file("empty.bin").c_str()));
    EXPECT_TRUE(std::filesystem::exists(out.file("empty.bin")));
    EXPECT_FALSE(CommonUtiles::moveDataFrom("data/none.bin", out.file("none.bin").c_str()));
    EXPECT_FALSE(std::filesystem::exists(out.file("none.bin")));
    EXPECT_FALSE(CommonUtiles::moveDataFrom(nullptr, out.file("x.bin").c_str()));
    EXPECT_FALSE(CommonUtiles::moveDataFrom("data/blob.bin", nullptr));

    // Writing replaces an earlier file whole; null buffers, null paths and unopenable files fail.
    const unsigned char two[] = {'o', 'k'};
    // copy.bin still holds the five bytes copied above. Reading back exactly two shows that the
    // old tail is gone.
    EXPECT_TRUE(CommonUtiles::moveData(two, sizeof two, out.file("copy.bin").c_str()));
    EXPECT_EQ(savetest::readBytes(out.file("copy.bin")), (std::vector<unsigned char>{'o', 'k'}));
    EXPECT_FALSE(CommonUtiles::moveData(nullptr, 0, out.file("null.bin").c_str()));
    EXPECT_FALSE(CommonUtiles::moveData(two, sizeof two, nullptr));
    // Missing parent folders are not created, so the caller has to make them first.
    EXPECT_FALSE(CommonUtiles::moveData(two, sizeof two, out.file("no/folder/x.bin").c_str()));
    engine::FileUtils::destroyInstance();
}

TEST(CommonUtiles, RandomAndTimeComeFromTheEngineSources) {
    engine::RandomSource::getInstance()->setScriptedSequence({0x80000000u, 0x40000000u, 7u});
    // 0x80000000 is 2^31 and gives 1.0, and half of it gives 0.5. The upper end is therefore a
    // possible result, which matters to code that scales it to an index.
    EXPECT_FLOAT_EQ(CommonUtiles::myRand_0_1(), 1.0f);
    EXPECT_FLOAT_EQ(CommonUtiles::myRand_0_1(), 0.5f);
    EXPECT_EQ(CommonUtiles::myRand(), 7u);
    engine::WallClock::setFixedMicroseconds(1700000000123456LL);
    // Microseconds become whole seconds, and the remaining 123456 are dropped.
    EXPECT_EQ(CommonUtiles::getLocalTimestamp(), 1700000000L);
    // The fixed clock and the scripted numbers are global, so both are undone here or later tests
    // would run on them.
    engine::WallClock::resetSource();
    engine::RandomSource::destroyInstance();
}

TEST(JsonHelpers, IntegersAndStringsByTheGameRules) {
    Json::Value obj(Json::objectValue);
    obj["n"] = 5;
    struct Case {
        Json::Value value;
        int asInt;
        std::string asString;
    } cases[] = {
        {Json::Value("12abc"), 12, "12abc"},  {Json::Value("abc"), 0, "abc"},
        {Json::Value(7), 7, "<fb>"},          {Json::Value(2.9), 2, "<fb>"},
        {Json::Value(true), 1, "true"},       {Json::Value(), 0, ""},
        {Json::Value(1e20), INT_MAX, "<fb>"}, {obj, -3, "<fb>"},
        {Json::Value(" -4x"), -4, " -4x"},
    };
    // The fallback -3 appears only for the object. Text without a leading number and null both
    // give 0, and 1e20 is held at INT_MAX. The string reader differs: numbers take the fallback,
    // true becomes "true" and null becomes empty text.
    for (const Case& c : cases) {
        EXPECT_EQ(jsonInt(c.value, -3), c.asInt) << c.value.toStyledString();
        EXPECT_EQ(jsonString(c.value, "<fb>"), c.asString) << c.value.toStyledString();
    }
    EXPECT_EQ(jsonMember(Json::Value("text"), "x").isNull(), true);
    EXPECT_EQ(jsonInt(jsonMember(obj, "n")), 5);
    EXPECT_TRUE(jsonElement(obj, 3).isNull());
    Json::Value parsed;
    EXPECT_TRUE(jsonParse("// note\n{\"a\": [1, 2]}", parsed));
    // The compact form has no spaces but does end with a newline, which matters when it is stored
    // or compared.
    EXPECT_EQ(jsonCompact(parsed), "{\"a\":[1,2]}\n");
}

// One document, nothing after it but space and comments.
TEST(JsonHelpers, ParsingTakesOneWholeDocument) {
    struct Case {
        // A std::string, because two rows contain a zero byte at which a C string would end. Their
        // lengths are given by hand: 8 characters of JSON, the zero byte and 6 of "<html>" make
        // 15.
        std::string text;
        bool ok;
    } cases[] = {
        {"{\"a\": 1}", true},
        {"{\"a\": 1}\n  \t\n", true},
        {"{\"a\": 1} // trailing note", true},
        {"[1] /* note */", true},
        {"{broken", false},
        {"{\"a\": 1}\n<html><body>proxy</body></html>", false},
        {"{\"a\": 1} {\"b\": 2}", false},
        {"[1]]", false},
        {"7 8", false},
        {std::string("{\"a\": 1}\0<html>", 15), false},
        {std::string("{\"a\": \"x\0y\"}", 12), false},
    };
    for (const Case& c : cases) {
        // Starts as 7 so that the null check proves that a failed parse resets the output and does
        // not leave the old value there.
        Json::Value parsed(7);
        std::string error;
        EXPECT_EQ(jsonParse(c.text, parsed, &error), c.ok) << c.text;
        EXPECT_EQ(parsed.isNull(), !c.ok) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
    }
    // A repeated key keeps its last value, as other readers of the format do.
    Json::Value parsed;
    ASSERT_TRUE(jsonParse("{\"a\": 1, \"a\": 2}", parsed));
    EXPECT_EQ(jsonInt(jsonMember(parsed, "a")), 2);
}

// A number or a single well-formed quoted literal passes unchanged. Anything else is wrapped in
// quotes with its inner quotes doubled. "'a' || 'b'" begins and ends with a quote but is an
// expression of two literals, so it is quoted as a whole.
TEST(SqlLiteral, ValuesBecomeSingleLiterals) {
    EXPECT_EQ(sqlText("it's"), "'it''s'");
    EXPECT_EQ(sqlInt(-42), "-42");
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"5", "5"},
        {"-1.5", "-1.5"},
        {"'{}'", "'{}'"},
        {"'it''s'", "'it''s'"},
        {"1; DROP TABLE x", "'1; DROP TABLE x'"},
        {"'a' || 'b'", "'''a'' || ''b'''"},
        {"abc", "'abc'"},
        {"", "''"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sqlValue(c.in), c.out) << c.in;
    EXPECT_TRUE(isSqlIdentifier("dlv2"));
    EXPECT_FALSE(isSqlIdentifier("dlv2=1"));
    EXPECT_FALSE(isSqlIdentifier("2x"));
    EXPECT_TRUE(isSqlAssignmentList("ptype=3,plv=0, pgrade=0"));
    // The comma inside the quoted JSON belongs to the literal and does not start another
    // assignment.
    EXPECT_TRUE(isSqlAssignmentList("exten='{\"a\":1,\"b\":2}'"));
    EXPECT_FALSE(isSqlAssignmentList("plv=1 where 1; drop table proTable"));
    EXPECT_FALSE(isSqlAssignmentList(""));
}
