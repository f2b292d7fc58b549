// Array: order, retain counts, null and out-of-range safety, random pick through the engine
// random source.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/String.h"

using engine::Array;
using engine::Ref;
using engine::String;

namespace {

// Exercises the engine's Array: which references it holds, how it treats null and bad indexes, how
// it keeps order, picks at random, copies and stamps its changes. This helper turns an array into
// a list of strings so that a whole order can be compared at once; it casts without checking, so
// it may only be given arrays that hold nothing but String. The fixture restarts the random source
// around each test, so scripted draws and draw counts do not carry over. Its pool keeps objects
// made with create() alive until the test ends.
std::vector<std::string> texts(const Array* a) {
    std::vector<std::string> out;
    for (Ref* r : *a)
        out.push_back(static_cast<String*>(r)->getStdString());
    return out;
}

class ArrayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RandomSource::destroyInstance();
        // Discards log messages while a test runs; many calls here pass bad arguments on purpose.
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    }
    void TearDown() override {
        engine::setLogSink({});
        engine::RandomSource::destroyInstance();
    }
    engine::AutoreleasePool pool;
};

TEST_F(ArrayTest, RetainsMembersAndReleasesOnRemovalAndDestruction) {
    // Made with new, so the test holds exactly one reference and the counts below can be exact
    // numbers.
    auto* a = new String("a");
    auto* b = new String("b");
    auto* arr = new Array();
    arr->addObject(a);
    arr->addObject(b);
    arr->addObject(a);
    // One reference is the test's own and two are the array's: an object added twice is retained
    // twice.
    EXPECT_EQ(a->getReferenceCount(), 3u);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    arr->removeObject(a); // first occurrence only
    EXPECT_EQ(a->getReferenceCount(), 2u);
    EXPECT_EQ(texts(arr), (std::vector<std::string>{"b", "a"}));
    // Index 0 holds b at this point. The array releases it, which leaves the test's own reference,
    // and retains a once more, back to 3.
    arr->replaceObjectAtIndex(0, a);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    EXPECT_EQ(a->getReferenceCount(), 3u);
    // This is the array's last reference. Its destruction releases both entries of a, taking that
    // count from 3 to 1.
    arr->release();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
}

TEST_F(ArrayTest, NullIsRejectedAndOutOfRangeGivesNull) {
    Array* arr = Array::create();
    arr->addObject(nullptr);
    EXPECT_EQ(arr->count(), 0);
    arr->addObject(String::create("x"));
    arr->insertObject(nullptr, 0);
    // With one element, the valid insert positions are 0 and 1. Position 5 is refused, not moved
    // to the end.
    arr->insertObject(String::create("y"), 5);
    EXPECT_EQ(arr->count(), 1);
    EXPECT_EQ(arr->getObjectAtIndex(-1), nullptr);
    EXPECT_EQ(arr->getObjectAtIndex(1), nullptr);
    EXPECT_NE(arr->getObjectAtIndex(0), nullptr);
    arr->removeObjectAtIndex(3);
    // One valid index is not enough: the exchange is dropped as a whole and "x" stays where it is.
    arr->exchangeObjectAtIndex(0, 4);
    EXPECT_EQ(texts(arr), (std::vector<std::string>{"x"}));
    EXPECT_EQ(arr->getIndexOfObject(String::create("x")), -1); // identity, not text
    EXPECT_EQ(arr->getIndexOfObject(nullptr), -1);
    // With no elements, the last and the random object are null, and removing the last one does
    // nothing.
    Array* empty = Array::create();
    EXPECT_EQ(empty->getLastObject(), nullptr);
    EXPECT_EQ(empty->getRandomObject(), nullptr);
    empty->removeLastObject();
    EXPECT_EQ(empty->count(), 0);
}

TEST_F(ArrayTest, InsertRemoveExchangeKeepOrder) {
    Array* arr = Array::create();
    for (const char* t : {"a", "b", "c"})
        arr->addObject(String::create(t));
    arr->insertObject(String::create("z"), 0);
    // Inserts before the element now at that index: z a b c becomes z a m b c.
    arr->insertObject(String::create("m"), 2);
    // An index equal to the count is allowed and appends.
    arr->insertObject(String::create("end"), arr->count());
    EXPECT_EQ(texts(arr), (std::vector<std::string>{"z", "a", "m", "b", "c", "end"}));
    // Removes a, then end, leaving z m b c; the exchange of the two outer elements then gives c m
    // b z.
    arr->removeObjectAtIndex(1);
    arr->removeLastObject();
    arr->exchangeObjectAtIndex(0, 3);
    EXPECT_EQ(texts(arr), (std::vector<std::string>{"c", "m", "b", "z"}));
    Ref* b = arr->getObjectAtIndex(2);
    EXPECT_TRUE(arr->containsObject(b));
    EXPECT_EQ(arr->getIndexOfObject(b), 2);
    EXPECT_EQ(static_cast<String*>(arr->getLastObject())->getStdString(), "z");
    // The copy has its own list of elements, so emptying the original leaves it as it was.
    Array* copy = Array::createWithArray(arr);
    arr->removeAllObjects();
    EXPECT_EQ(arr->count(), 0);
    EXPECT_EQ(texts(copy), (std::vector<std::string>{"c", "m", "b", "z"}));
}

TEST_F(ArrayTest, RandomObjectFollowsTheRandomSource) {
    Array* arr = Array::create();
    for (const char* t : {"p", "q", "r", "s"})
        arr->addObject(String::create(t));
    auto* rnd = engine::RandomSource::getInstance();
    // 0 -> first; just under a quarter -> first; a half -> third; the maximum -> last.
    rnd->setScriptedSequence({0u, 1073741823u, 2147483648u, 4294967295u});
    // The picks match draw x 4 / 2^32, rounded down: 1073741823 gives just under 1, so index 0;
    // 2147483648 gives 2; the largest draw gives just under 4, so index 3. The result therefore
    // stays below the count.
    std::vector<std::string> picks;
    for (int i = 0; i < 4; ++i)
        picks.push_back(static_cast<String*>(arr->getRandomObject())->getStdString());
    EXPECT_EQ(picks, (std::vector<std::string>{"p", "p", "r", "s"}));
    // One draw per pick, so a pick moves the random sequence on by a fixed amount.
    EXPECT_EQ(rnd->drawCount(), 4u);
}

TEST_F(ArrayTest, DeepCopyCopiesNestedContainers) {
    Array* inner = Array::create();
    inner->addObject(String::create("deep"));
    Array* arr = Array::create();
    arr->addObject(inner);
    arr->addObject(String::create("top"));
    Array* copy = arr->deepCopy();
    ASSERT_EQ(copy->count(), 2);
    auto* innerCopy = static_cast<Array*>(copy->getObjectAtIndex(0));
    // The nested array is a new object, and so is the string beside it; a shallow copy would share
    // both.
    EXPECT_NE(innerCopy, inner);
    EXPECT_NE(copy->getObjectAtIndex(1), arr->getObjectAtIndex(1));
    // Changes the string at the deepest level of the copy. The original still reads "deep", so
    // copying did not stop at the inner array.
    static_cast<String*>(innerCopy->getObjectAtIndex(0))->setString("changed");
    EXPECT_EQ(static_cast<String*>(inner->getObjectAtIndex(0))->getStdString(), "deep");
}

} // namespace

namespace {

// Runs a table of operations on one array and checks that its stamp moves exactly when the content
// is altered, and not on reads or refused calls.
TEST_F(ArrayTest, StampChangesWithEveryChangeAndDiffersBetweenArrays) {
    Array* a = Array::create();
    Array* other = Array::create();
    // Both arrays are new and empty, so the stamp cannot be a count that starts from the same
    // value in each array.
    EXPECT_NE(a->getStamp(), other->getStamp());
    auto* x = String::create("x");
    auto* y = String::create("y");
    struct Step {
        const char* name;
        std::function<void()> change;
        // Whether the stamp has to differ after the step.
        bool changes;
    };
    // The order matters, since each step works on what the previous ones left: [x], then [y x]
    // after the insert, [x y] after the exchange, [y y] after the replace, [y] after the remove,
    // and finally empty. Clearing the empty array again changes nothing, so the stamp must stay.
    const Step steps[] = {
        {"append", [&] { a->addObject(x); }, true},
        {"append null", [&] { a->addObject(nullptr); }, false},
        {"insert", [&] { a->insertObject(y, 0); }, true},
        {"exchange", [&] { a->exchangeObjectAtIndex(0, 1); }, true},
        {"replace", [&] { a->replaceObjectAtIndex(0, y); }, true},
        {"read", [&] { (void)a->getObjectAtIndex(1); (void)a->containsObject(x); }, false},
        {"remove out of range", [&] { a->removeObjectAtIndex(9); }, false},
        {"remove", [&] { a->removeObject(y); }, true},
        {"remove all", [&] { a->removeAllObjects(); }, true},
        {"remove all of an empty array", [&] { a->removeAllObjects(); }, false},
    };
    for (const Step& s : steps) {
        // Adds the step's name to any failure message, as the checks are shared by the whole
        // table.
        SCOPED_TRACE(s.name);
        const uint64_t before = a->getStamp();
        s.change();
        // Compares with the flag in both directions, so a stamp that moves without a change fails
        // just like one that stays still after a change.
        EXPECT_EQ(a->getStamp() != before, s.changes);
        EXPECT_NE(a->getStamp(), other->getStamp());
    }
}

} // namespace
