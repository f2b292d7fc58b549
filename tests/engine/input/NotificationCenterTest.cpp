// The notification centre: order, duplicates, removal during a post, sender filters, and
// the fact that observers are not retained (but are kept alive while called).
#include "InputTestSupport.h"

namespace inputtest {
namespace {

using V = std::vector<std::string>;

// An observer that writes its name to a log it doesn't own, once per call. The optional flag is
// set from the destructor, so a test can tell when the object died without touching the object
// itself.
class Probe : public Ref {
  public:
    explicit Probe(std::vector<std::string>* log, std::string name, bool* destroyed = nullptr)
        : _log(log), _name(std::move(name)), _destroyed(destroyed) {}
    ~Probe() override {
        if (_destroyed) *_destroyed = true;
    }
    void onNote(Ref*) { _log->push_back(_name); }

  private:
    std::vector<std::string>* _log;
    std::string _name;
    bool* _destroyed;
};

class Notifications : public ::testing::Test {
  protected:
    // The centre goes first, so no registration is left pointing at a probe when the probes are
    // released. The release gives back the reference that new made in probe().
    void TearDown() override {
        NotificationCenter::destroyInstance();
        for (Probe* p : probes)
            p->release();
    }
    Probe* probe(const std::string& name) {
        probes.push_back(new Probe(&calls, name));
        return probes.back();
    }
    NotificationCenter* nc() { return NotificationCenter::getInstance(); }

    std::vector<std::string> calls;
    std::vector<Probe*> probes;
};

TEST_F(Notifications, RegistrationOrderDuplicatesAndNames) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    nc()->addObserver(b, &Probe::onNote, "over");
    nc()->addObserver(a, &Probe::onNote, "over");
    nc()->addObserver(b, &Probe::onNote, "over"); // duplicate: ignored
    nc()->addObserver(a, &Probe::onNote, "other");
    nc()->postNotification("over");
    EXPECT_EQ(calls, (V{"b", "a"}));
    // Three registrations: b and a under "over", and a under "other". The repeated b adds nothing,
    // and the same observer under two names counts twice.
    EXPECT_EQ(nc()->getObserverCount(), 3u);
    EXPECT_TRUE(nc()->hasObserver(a, "other"));
}

TEST_F(Notifications, FunctionObserversGetTheObject) {
    Probe* a = probe("a");
    Probe* payload = probe("payload");
    Ref* seen = nullptr;
    nc()->addObserver(
        a, [&](Ref* o) { seen = o; }, "n");
    nc()->postNotification("n", payload);
    EXPECT_EQ(seen, payload);
}

TEST_F(Notifications, RemovedDuringPostIsNotCalledAndAddedWaits) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    nc()->addObserver(
        a,
        [&](Ref*) {
            calls.push_back("a");
            // b is registered but its turn has not come yet, so this shows that a removal takes
            // effect within the running post.
            nc()->removeObserver(b, "n");
            nc()->addObserver(c, &Probe::onNote, "n");
        },
        "n");
    nc()->addObserver(b, &Probe::onNote, "n");
    nc()->postNotification("n");
    EXPECT_EQ(calls, V{"a"});
    calls.clear();
    nc()->postNotification("n");
    // The handler of a runs again and adds c once more, but c is already registered for "n", so it
    // is logged a single time.
    EXPECT_EQ(calls, (V{"a", "c"}));
}

TEST_F(Notifications, RemoveObserverAndRemoveAll) {
    Probe* a = probe("a");
    Probe* b = probe("b");
    nc()->addObserver(a, &Probe::onNote, "x");
    nc()->addObserver(a, &Probe::onNote, "y");
    nc()->addObserver(b, &Probe::onNote, "x");
    nc()->removeObserver(b, "x");
    // Removing a pair that was never registered has to be harmless; the counts below don't change
    // because of it.
    nc()->removeObserver(b, "never added");
    nc()->postNotification("x");
    // Two registrations of a go, "x" and "y". The posts that follow reach nobody, so the log keeps
    // the single "a" from the first post.
    EXPECT_EQ(nc()->removeAllObservers(a), 2);
    nc()->postNotification("x");
    nc()->postNotification("y");
    EXPECT_EQ(calls, V{"a"});
    EXPECT_EQ(nc()->getObserverCount(), 0u);
}

struct FilterCase {
    bool filterSet;
    int postObject; // 0 none, 1 the filter's sender, 2 another object
    bool delivered;
};

class SenderFilter : public Notifications, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(SenderFilter, DeliveryRule) {
    const auto& c = GetParam();
    Probe* sender = probe("sender");
    Probe* other = probe("other");
    Probe* observer = probe("observer");
    // A null sender registers without a filter.
    nc()->addObserver(observer, &Probe::onNote, "n", c.filterSet ? sender : nullptr);
    Ref* object = c.postObject == 1 ? sender : c.postObject == 2 ? other : nullptr;
    nc()->postNotification("n", object);
    EXPECT_EQ(calls, c.delivered ? V{"observer"} : V{});
}

// A filter blocks a post just when the post carries a different object. A post with no object
// still reaches a filtered observer.
INSTANTIATE_TEST_SUITE_P(Cases, SenderFilter,
                         ::testing::Values(FilterCase{false, 0, true}, FilterCase{false, 2, true},
                                           FilterCase{true, 0, true}, FilterCase{true, 1, true},
                                           FilterCase{true, 2, false}));

TEST_F(Notifications, ObserversAreNotRetainedButKeptAliveWhileCalled) {
    bool destroyed = false;
    // Made with new and kept out of probes, because the handler gives up its one reference;
    // TearDown would otherwise release it a second time.
    auto* self = new Probe(&calls, "self", &destroyed);
    nc()->addObserver(
        self,
        [&](Ref*) {
            nc()->removeAllObservers(self);
            self->release(); // the last reference goes inside the handler
            // The flag is still false after the release above, so something other than the test
            // must be holding the object during the call.
            calls.push_back(destroyed ? "dead inside" : "alive inside");
        },
        "close");
    // Still the one reference from new: registering took none.
    EXPECT_EQ(self->getReferenceCount(), 1u);
    nc()->postNotification("close");
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(calls, V{"alive inside"});
}

} // namespace
} // namespace inputtest
