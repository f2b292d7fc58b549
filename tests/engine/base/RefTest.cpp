// Reference counting, create/init factories and the autorelease pool stack.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Ref.h"

using namespace engine;

namespace {

// Counts its own destruction; init fails on request.
class Tracked : public Ref {
  public:
    Tracked() = default;
    explicit Tracked(int* deaths) : _deaths(deaths) {}
    ~Tracked() override {
        if (_deaths) ++*_deaths;
    }
    bool init(int* deaths, bool ok) {
        _deaths = deaths;
        return ok;
    }

  private:
    int* _deaths = nullptr;
};

TEST(Ref, ReleaseToZeroDeletesAtOnceAndCreateAutoreleases) {
    int deaths = 0;
    {
        AutoreleasePool pool;
        auto* t = new Tracked(&deaths);
        t->retain();
        EXPECT_EQ(t->getReferenceCount(), 2u);
        t->release();
        EXPECT_EQ(deaths, 0);
        t->release();
        EXPECT_EQ(deaths, 1);

        Tracked* made = createAndInit<Tracked>(&deaths, true);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getReferenceCount(), 1u);
        EXPECT_TRUE(pool.contains(made));
        EXPECT_EQ(createAndInit<Tracked>(&deaths, false), nullptr);
        EXPECT_EQ(deaths, 2); // the failed one is deleted at once
        made->retain();
        pool.drain();
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(made->getReferenceCount(), 1u);
        made->release();
        EXPECT_EQ(deaths, 3);
    }
}

// A destructor that autoreleases another object: that one waits for the next drain.
class Chained : public Ref {
  public:
    Chained(int* deaths, Ref* next) : _deaths(deaths), _next(next) {}
    ~Chained() override {
        ++*_deaths;
        if (_next) _next->autorelease();
    }

  private:
    int* _deaths;
    Ref* _next;
};

TEST(AutoreleasePool, InnermostPoolTakesObjectsAndDrainsInBatches) {
    int deaths = 0;
    AutoreleasePool outer;
    auto* late = new Tracked(&deaths);
    {
        AutoreleasePool inner;
        EXPECT_EQ(AutoreleasePool::current(), &inner);
        (new Chained(&deaths, late))->autorelease();
        EXPECT_EQ(inner.size(), 1u);
        EXPECT_EQ(outer.size(), 0u);
        inner.drain();
        EXPECT_EQ(deaths, 1);
        EXPECT_TRUE(inner.contains(late)); // autoreleased during the drain: next drain
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2); // the inner pool drained as it closed
    EXPECT_EQ(AutoreleasePool::current(), &outer);
}

// The frame pool lies under every scoped pool, even when a scoped pool was opened before the
// frame pool was first used. Checked in a fresh process, where the frame pool does not exist yet.
TEST(AutoreleasePoolDeathTest, FramePoolStaysUnderScopedPoolsWhenMadeLate) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AutoreleasePool scoped;
            AutoreleasePool* frame = AutoreleasePool::framePool();
            auto* t = new Tracked();
            t->autorelease();
            const bool ok = frame != &scoped && AutoreleasePool::current() == &scoped && scoped.contains(t) &&
                            !frame->contains(t);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
