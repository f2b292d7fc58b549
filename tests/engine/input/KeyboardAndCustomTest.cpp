// Keyboard delivery, custom events, and the switches that silence input.
#include "InputTestSupport.h"

namespace inputtest {
namespace {

using V = std::vector<std::string>;
using KeyCode = EventKeyboard::KeyCode;

// Sends keys, touches and custom events through the fixture's dispatcher and checks who is called,
// in what order and with what data. Keys follow the same priorities and node pausing as touches,
// while custom events run their listeners before dispatchCustomEvent returns. Several tests change
// the listener set from inside a callback: a removed listener is not called any more, and an added
// one waits for the next event. The last test flips the two switches that stop touches and keys
// but let custom events pass.
TEST_F(InputTest, BackKeyIsCodeSixAndEscapeIsTheSameKey) {
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
    EXPECT_EQ(KeyCode::KEY_ESCAPE, KeyCode::KEY_BACK);
    std::vector<std::pair<std::string, int>> seen;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { seen.emplace_back("pressed", static_cast<int>(k)); };
    keys->onKeyReleased = [&](KeyCode k, Event*) { seen.emplace_back("released", static_cast<int>(k)); };
    fixed(1, keys);
    injector->keyPressed(KeyCode::KEY_BACK);
    injector->keyReleased(KeyCode::KEY_BACK);
    injector->keyReleased(KeyCode::KEY_ENTER);
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, int>>{
                  {"pressed", 6}, {"released", 6}, {"released", static_cast<int>(KeyCode::KEY_ENTER)}}));
}

TEST_F(InputTest, SharedInjectorFeedsTheDirectorsDispatcher) {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode, Event*) { calls.push_back("key"); };
    onNode(addNode("n", 0), keys);
    auto* l = recorder("touch", true);
    onNode(addNode("t", 1), l);
    // The shared injector is a different object from the fixture's, yet it reaches the listeners
    // registered above because both feed the director's dispatcher.
    InputInjector::getInstance()->keyReleased(KeyCode::KEY_BACK);
    InputInjector::getInstance()->touchBegan(3, Vec2(5, 5));
    ASSERT_NE(InputInjector::getInstance()->getActiveTouch(3), nullptr);
    // Touch 3 is still down at this point. The shared injector has to go before TearDown destroys
    // the director whose dispatcher it uses.
    InputInjector::destroyInstance();
    EXPECT_EQ(calls, (V{"key", "touch"}));
}

TEST_F(InputTest, KeyboardFollowsTheSameOrderAndPausing) {
    auto keyRecorder = [this](const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyReleased = [this, name](KeyCode, Event*) { calls.push_back(name); };
        return l;
    };
    Node* low = addNode("low", 0);
    Node* high = addNode("high", 1);
    onNode(low, keyRecorder("low"));
    onNode(high, keyRecorder("high"));
    fixed(1, keyRecorder("app"));
    fixed(-1, keyRecorder("first"));
    injector->keyReleased(KeyCode::KEY_BACK);
    // The second round loses only "high"; the other three keep their places, which gives 4 + 3
    // names in calls.
    dispatcher->pauseEventListenersForTarget(high);
    injector->keyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(calls, (V{"first", "high", "low", "app", "first", "low", "app"}));
}

TEST_F(InputTest, CustomEventCarriesItsPayloadSynchronously) {
    int heroTag = 12;
    std::string seenName;
    dispatcher->addCustomEventListener("hero upgrade", [&](EventCustom* e) {
        seenName = e->getEventName();
        // The payload is an untyped pointer, so sender and listener must agree on its type.
        // Passing the address of a local works only because delivery ends before the sender goes
        // on, and the listener must not keep it.
        int* tag = static_cast<int*>(e->getUserData());
        *tag += 1; // the sender reads it back right after dispatch returns
    });
    dispatcher->dispatchCustomEvent("hero upgrade", &heroTag);
    EXPECT_EQ(heroTag, 13);
    EXPECT_EQ(seenName, "hero upgrade");
    // Another name does not reach the listener, so the tag stays at 13 and is not raised again.
    dispatcher->dispatchCustomEvent("another name", &heroTag);
    EXPECT_EQ(heroTag, 13);
}

TEST_F(InputTest, CustomListenerHelperUsesFixedPriorityOne) {
    auto* l = dispatcher->addCustomEventListener("e", [&](EventCustom*) { calls.push_back("helper"); });
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getFixedPriority(), 1);
    auto* later = EventListenerCustom::create("e", [&](EventCustom*) { calls.push_back("p2"); });
    auto* earlier = EventListenerCustom::create("e", [&](EventCustom*) { calls.push_back("node"); });
    fixed(2, later);
    // Registered last but called first: node listeners come before fixed priorities above zero,
    // and the helper's 1 comes before 2.
    onNode(addNode("n", 0), earlier);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(calls, (V{"node", "helper", "p2"}));
    EXPECT_EQ(EventListenerCustom::create("", [](EventCustom*) {}), nullptr);
}

TEST_F(InputTest, CustomEventsTolerateChangesDuringDispatch) {
    Node* n = addNode("n", 0);
    onNode(n, EventListenerCustom::create("e", [&](EventCustom*) { calls.push_back("node"); }));
    pool.drain(); // the parent holds the only reference to n
    // Declared ahead of first, whose callback captures it by reference; it gets its value before
    // the event is sent.
    EventListenerCustom* second = nullptr;
    // Runs at priority -1, before all the others, so each change it makes hits a listener that
    // still has its turn to come. "second" and "node" must then stay silent, and "added" must not
    // join the running dispatch.
    auto* first = EventListenerCustom::create("e", [&](EventCustom*) {
        calls.push_back("first");
        dispatcher->removeEventListener(second); // a later one
        dispatcher->addCustomEventListener("e", [&](EventCustom*) { calls.push_back("added"); });
        n->removeFromParent(); // destroys n once the dispatch ends
    });
    fixed(-1, first);
    second = dispatcher->addCustomEventListener("e", [&](EventCustom*) { calls.push_back("second"); });
    dispatcher->addCustomEventListener("e", [&](EventCustom*) { calls.push_back("third"); });
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(calls, (V{"first", "third"}));
    // Has to go before the second event, or it would again remove second and use n, both of which
    // are gone by then.
    dispatcher->removeEventListener(first);
    calls.clear();
    dispatcher->dispatchCustomEvent("e");
    // Both sit at the helper's priority 1, so registration order decides.
    EXPECT_EQ(calls, (V{"third", "added"}));
}

TEST_F(InputTest, CustomListenerMayRemoveItself) {
    EventListenerCustom* self = nullptr;
    // self is captured by reference because it is assigned only after the lambda is made. Removing
    // the running listener must not make the dispatcher skip the next one, so "always" appears in
    // both rounds.
    self = dispatcher->addCustomEventListener("e", [&](EventCustom*) {
        calls.push_back("once");
        dispatcher->removeEventListener(self);
    });
    dispatcher->addCustomEventListener("e", [&](EventCustom*) { calls.push_back("always"); });
    dispatcher->dispatchCustomEvent("e");
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(calls, (V{"once", "always", "always"}));
}

TEST_F(InputTest, ListenerAddedInsideANestedDispatchWaitsForTheNextEvent) {
    dispatcher->addCustomEventListener("outer", [&](EventCustom*) {
        dispatcher->addCustomEventListener("outer", [&](EventCustom*) { calls.push_back("late"); });
        // The nested dispatch starts and ends while "outer" is still being delivered. Its end must
        // not let the newly added listener into the outer round, so "late" is never recorded.
        dispatcher->dispatchCustomEvent("inner");
    });
    dispatcher->addCustomEventListener("inner", [&](EventCustom*) { calls.push_back("inner"); });
    dispatcher->dispatchCustomEvent("outer");
    EXPECT_EQ(calls, V{"inner"});
}

TEST_F(InputTest, CustomListenersOfPausedNodesAreSkipped) {
    Node* n = addNode("n", 0);
    onNode(n, EventListenerCustom::create("e", [&](EventCustom*) { calls.push_back("n"); }));
    dispatcher->pauseEventListenersForTarget(n);
    // An event sent while the node is paused is lost, not queued: after the resume only the second
    // one is recorded.
    dispatcher->dispatchCustomEvent("e");
    dispatcher->resumeEventListenersForTarget(n);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(calls, V{"n"});
}

TEST_F(InputTest, RemoveCustomListenersByName) {
    dispatcher->addCustomEventListener("a", [&](EventCustom*) { calls.push_back("a"); });
    dispatcher->addCustomEventListener("a", [&](EventCustom*) { calls.push_back("a2"); });
    dispatcher->addCustomEventListener("b", [&](EventCustom*) { calls.push_back("b"); });
    onNode(addNode("n", 0), recorder("touch"));
    dispatcher->removeCustomEventListeners("a");
    // Touch listeners have an id of their own, and this call must not remove them by it.
    // Dispatching a custom event under that id below must not reach them either.
    dispatcher->removeCustomEventListeners(EventListenerTouchOneByOne::LISTENER_ID); // not a custom name
    dispatcher->dispatchCustomEvent("a");
    dispatcher->dispatchCustomEvent("b");
    dispatcher->dispatchCustomEvent(EventListenerTouchOneByOne::LISTENER_ID);
    EXPECT_EQ(calls, V{"b"});
    // Four were registered and the two under "a" removed, which leaves "b" and the touch recorder.
    EXPECT_EQ(dispatcher->getListenerCount(), 2u);
}

// The global switch and the transition block both silence touches and keys but never custom events.
struct SwitchCase {
    const char* label;
    bool disable, block;
    // True only when neither switch is set; either one alone is enough to stop input.
    bool inputFlows;
};

class InputSwitches : public InputTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(InputSwitches, OnlyInputIsSilenced) {
    const auto& c = GetParam();
    // Claims the touch, so that it also gets the ended phase and a tap leaves two entries.
    onNode(addNode("n", 0), recorder("touch", true));
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode, Event*) { calls.push_back("key"); };
    fixed(1, keys);
    dispatcher->addCustomEventListener("e", [&](EventCustom*) { calls.push_back("custom"); });

    dispatcher->setEnabled(!c.disable);
    dispatcher->setInputBlocked(c.block);
    // Each flag reports just its own value: blocking does not make isEnabled false, and disabling
    // does not show up as blocked.
    EXPECT_EQ(dispatcher->isEnabled(), !c.disable);
    EXPECT_EQ(dispatcher->isInputBlocked(), c.block);
    tap();
    injector->keyReleased(KeyCode::KEY_BACK);
    dispatcher->dispatchCustomEvent("e");
    V expected = c.inputFlows ? V{"touch", "touch:ended", "key", "custom"} : V{"custom"};
    EXPECT_EQ(calls, expected) << c.label;

    calls.clear();
    // Reopens both switches whatever the case. The tap uses id 0 again, so a touch silenced
    // earlier must leave nothing behind that would hold up the new one.
    dispatcher->setEnabled(true);
    dispatcher->setInputBlocked(false);
    tap();
    EXPECT_EQ(calls, (V{"touch", "touch:ended"})) << c.label;
}

// All four combinations of the two switches.
INSTANTIATE_TEST_SUITE_P(Cases, InputSwitches,
                         ::testing::Values(SwitchCase{"open", false, false, true},
                                           SwitchCase{"globally disabled", true, false, false},
                                           SwitchCase{"blocked by a transition", false, true, false},
                                           SwitchCase{"both", true, true, false}));

} // namespace
} // namespace inputtest
