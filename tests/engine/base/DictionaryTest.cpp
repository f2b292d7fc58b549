// Dictionary: insertion order (replacement keeps position), both key kinds, retain counts,
// missing keys, deep copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"

using engine::Array;
using engine::Dictionary;
using engine::Ref;
using engine::String;

namespace {

// Drives a reference-counted dictionary through a fixture that records log messages and keeps an
// autorelease pool open for the test body. Dictionaries and strings made with create() belong to
// that pool, so most tests never release anything; the retain-count test uses plain new and
// balances its own references. The tests change a dictionary step by step and compare key order,
// values, key kind or counts after the changes, so the order of the statements matters.
class DictionaryTest : public ::testing::Test {
  protected:
    // The sink captures this, so it must be replaced before the fixture dies; TearDown does that
    // while logs still exists.
    void SetUp() override {
        engine::setLogSink(
            [this](engine::LogLevel, const std::string&, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override { engine::setLogSink({}); }
    std::vector<std::string> logs;
    // Declared after logs, so it is destroyed first; objects the pool releases go away while the
    // vector is still alive.
    engine::AutoreleasePool pool;
};

// Reads keys through the iterators, which checks a different path from allKeyStrings().
std::vector<std::string> iterKeys(const Dictionary* d) {
    std::vector<std::string> out;
    for (const auto& e : *d)
        out.push_back(e.getStrKey());
    return out;
}

TEST_F(DictionaryTest, IteratesInInsertionOrderAndReplaceKeepsPosition) {
    Dictionary* d = Dictionary::create();
    for (const char* k : {"zeta", "alpha", "mid", "beta"})
        d->setObject(String::create(k), k);
    // Only the value changes: alpha stays at index 1 and does not move behind beta.
    d->setObject(String::create("new"), "alpha");
    EXPECT_EQ(iterKeys(d), (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));
    EXPECT_EQ(d->valueForKey("alpha")->getStdString(), "new");
    // Removal gives up the position. Adding mid again puts it at index 3, behind beta, instead of
    // back at index 2.
    d->removeObjectForKey("mid");
    d->setObject(String::create("again"), "mid");
    EXPECT_EQ(d->allKeyStrings(), (std::vector<std::string>{"zeta", "alpha", "beta", "mid"}));
    Array* keys = d->allKeys();
    ASSERT_EQ(keys->count(), 4);
    // allKeys() hands the keys out as String objects, which is why the cast is valid.
    EXPECT_EQ(static_cast<String*>(keys->getObjectAtIndex(3))->getStdString(), "mid");
    EXPECT_EQ(d->count(), 4u);
}

TEST_F(DictionaryTest, RetainsValuesAndReleasesReplacedAndRemoved) {
    auto* v1 = new String("1");
    auto* v2 = new String("2");
    auto* d = new Dictionary();
    d->setObject(v1, "k");
    // One reference from new plus one held by the dictionary.
    EXPECT_EQ(v1->getReferenceCount(), 2u);
    d->setObject(v2, "k");
    EXPECT_EQ(v1->getReferenceCount(), 1u);
    EXPECT_EQ(v2->getReferenceCount(), 2u);
    // v1 goes back up to 2 here, so the final release of the dictionary has a reference to give
    // up.
    d->setObject(v1, "other");
    d->removeObjectForKey("k");
    EXPECT_EQ(v2->getReferenceCount(), 1u);
    // This was the only reference to the dictionary, so it is destroyed and drops v1 from 2 to 1.
    d->release();
    EXPECT_EQ(v1->getReferenceCount(), 1u);
    v1->release();
    v2->release();
}

TEST_F(DictionaryTest, MissingKeysGiveNullOrEmptyString) {
    Dictionary* d = Dictionary::create();
    d->setObject(Array::create(), "arr");
    EXPECT_EQ(d->objectForKey("nope"), nullptr);
    // valueForKey() never gives null here, unlike objectForKey(), so callers can chain string
    // calls on the result.
    const String* missing = d->valueForKey("nope");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->length(), 0u);
    ASSERT_NE(d->valueForKey("arr"), nullptr); // not a String: empty too
    EXPECT_EQ(d->valueForKey("arr")->length(), 0u);
    // Setting null adds no entry: the count stays at 1, from "arr".
    d->setObject(nullptr, "null");
    EXPECT_EQ(d->count(), 1u);
    EXPECT_EQ(d->objectForKey(7), nullptr);
}

TEST_F(DictionaryTest, IntegerKeysAreOneKindPerDictionary) {
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("three"), 3);
    d->setObject(String::create("one"), 1);
    d->setObject(String::create("minus"), -5);
    // Replaces the first entry in place, so the key order below still starts with 3.
    d->setObject(String::create("THREE"), 3);
    EXPECT_EQ(d->allIntKeys(), (std::vector<intptr_t>{3, 1, -5}));
    EXPECT_EQ(d->valueForKey(3)->getStdString(), "THREE");
    EXPECT_EQ(d->keyKind(), Dictionary::KeyKind::Int);
    // Drops earlier messages, so that the check below sees only what the refused string key logs.
    logs.clear();
    d->setObject(String::create("x"), "str");
    EXPECT_EQ(d->count(), 3u);
    EXPECT_FALSE(logs.empty());
    EXPECT_EQ(d->objectForKey("str"), nullptr);
    d->removeObjectForKey(1);
    EXPECT_EQ(d->allIntKeys(), (std::vector<intptr_t>{3, -5}));
    Array* keys = d->allKeys();
    // Integer keys come back as decimal text. With 1 removed, index 1 holds -5.
    EXPECT_EQ(static_cast<String*>(keys->getObjectAtIndex(1))->getStdString(), "-5");
}

TEST_F(DictionaryTest, EntriesAreSharedObjectsButDeepCopyIsIndependent) {
    Dictionary* row = Dictionary::create();
    row->setObject(String::create("5"), "level");
    Dictionary* nested = Dictionary::create();
    nested->setObject(String::create("x"), "inner");
    row->setObject(nested, "child");
    // Copies the entries but shares the objects, hence the pointer comparison below.
    Dictionary* shallow = Dictionary::createWithDictionary(row);
    EXPECT_EQ(shallow->objectForKey("child"), nested);
    Dictionary* deep = row->deepCopy();
    EXPECT_EQ(deep->allKeyStrings(), row->allKeyStrings());
    auto* deepChild = static_cast<Dictionary*>(deep->objectForKey("child"));
    ASSERT_NE(deepChild, nullptr);
    EXPECT_NE(deepChild, nested);
    deepChild->setObject(String::create("changed"), "inner");
    // Edits the String in place rather than replacing the entry, so a shared object would show up
    // in row.
    static_cast<String*>(deep->objectForKey("level"))->setString("9");
    EXPECT_EQ(nested->valueForKey("inner")->getStdString(), "x");
    EXPECT_EQ(row->valueForKey("level")->getStdString(), "5");
}

TEST_F(DictionaryTest, RemoveAllEmptiesAndAllowsTheOtherKeyKindAfterwards) {
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("a"), "a");
    // Emptying also lifts the restriction to string keys, so an integer key is accepted next.
    d->removeAllObjects();
    EXPECT_EQ(d->count(), 0u);
    EXPECT_EQ(d->begin(), d->end());
    d->setObject(String::create("b"), 2);
    EXPECT_EQ(d->valueForKey(2)->getStdString(), "b");
    EXPECT_EQ(d->keyKind(), Dictionary::KeyKind::Int);
}

} // namespace
