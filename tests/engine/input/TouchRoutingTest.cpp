// Claims, swallowing, all-at-once delivery, touch history and changes made during a dispatch.
#include "InputTestSupport.h"

namespace inputtest {
namespace {

using V = std::vector<std::string>;

// One row of the table: how the two upper listeners answer, who should hear the began phase in
// order, and whether the all-at-once listener gets the touch. The bottom listener keeps the
// recorder's defaults.
struct SwallowCase {
    const char* label;
    bool topClaims, topSwallows, midClaims, midSwallows;
    V expectedOneByOne;
    bool allAtOnceSees;
};

// A touch is withheld from later listeners just when one listener both claims it and has its
// swallow flag set. The rows vary the two conditions separately, at the top and in the middle.
const std::vector<SwallowCase> kSwallowCases = {
    {"swallowing claim stops everything after it", true, true, false, false, {"top"}, false},
    {"non-swallowing claim lets the rest see it", true, false, false, false, {"top", "mid", "bottom"}, true},
    {"a swallow flag without a claim swallows nothing",
     false,
     true,
     false,
     false,
     {"top", "mid", "bottom"},
     true},
    {"swallowing claim in the middle", false, false, true, true, {"top", "mid"}, false},
    {"two non-swallowing claims", true, false, true, false, {"top", "mid", "bottom"}, true},
};

class Swallowing : public InputTest, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(Swallowing, BeganReachesTheRightListeners) {
    const auto& c = GetParam();
    // Registered from the bottom up, so the expected top-first order can't come from registration
    // order; it follows the nodes' z values 2, 1, 0.
    onNode(addNode("bottom", 0), recorder("bottom"));
    onNode(addNode("mid", 1), recorder("mid", c.midClaims, c.midSwallows));
    onNode(addNode("top", 2), recorder("top", c.topClaims, c.topSwallows));
    auto* all = EventListenerTouchAllAtOnce::create();
    int allCalls = 0;
    all->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) {
        // Adds the number of touches rather than one per call, so the single touch below must give
        // exactly 1 or 0.
        allCalls += static_cast<int>(t.size());
    };
    // All-at-once comes after every one-by-one listener even when it ranks first.
    fixed(-10, all);
    injector->touchBegan(0, Vec2());
    EXPECT_EQ(calls, c.expectedOneByOne) << c.label;
    EXPECT_EQ(allCalls, c.allAtOnceSees ? 1 : 0) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, Swallowing, ::testing::ValuesIn(kSwallowCases));

// Only claimers hear the later phases of a touch, until it ends.
TEST_F(InputTest, ClaimedTouchGoesOnlyToItsClaimers) {
    onNode(addNode("bottom", 0), recorder("bottom", true, true));
    onNode(addNode("mid", 1), recorder("mid", false));
    // Top claims without swallowing and bottom claims with it, so both hold the same touch. Mid
    // hears the beginning, declines, and drops out of the later phases.
    onNode(addNode("top", 2), recorder("top", true, false));
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesMoved = [&](const std::vector<Touch*>&, Event*) { calls.push_back("all:moved"); };
    fixed(1, all);

    injector->touchBegan(0, Vec2(0, 0));
    injector->touchMoved(0, Vec2(1, 0));
    injector->touchEnded(0, Vec2(2, 0));
    injector->touchMoved(0, Vec2(3, 0)); // no longer down: nothing
    // The log has no "all:moved", because the bottom listener swallowed the touch at its beginning
    // and that carries over to the move.
    EXPECT_EQ(calls, (V{"top", "mid", "bottom", "top:moved", "bottom:moved", "top:ended", "bottom:ended"}));
}

TEST_F(InputTest, ClaimsAreSeparatePerTouch) {
    auto* l = EventListenerTouchOneByOne::create();
    // Accepts touch 1 and declines touch 0, although both arrive in one event.
    l->onTouchBegan = [](Touch* t, Event*) { return t->getID() == 1; };
    l->onTouchMoved = [this](Touch* t, Event*) { calls.push_back("moved " + std::to_string(t->getID())); };
    onNode(addNode("n", 0), l);
    injector->touchesBegan({0, 1}, {Vec2(), Vec2()});
    injector->touchesMoved({0, 1}, {Vec2(1, 1), Vec2(2, 2)});
    EXPECT_EQ(calls, V{"moved 1"});
    // The claim list holds touch 1 until its end is reported, and is empty after that.
    EXPECT_EQ(l->getClaimedTouches().size(), 1u);
    injector->touchesEnded({0, 1}, {Vec2(1, 1), Vec2(2, 2)});
    EXPECT_TRUE(l->getClaimedTouches().empty());
}

// All-at-once listeners get the touches no one-by-one listener swallowed.
TEST_F(InputTest, AllAtOnceGetsTheUnswallowedTouches) {
    auto* grab = EventListenerTouchOneByOne::create();
    grab->setSwallowTouches(true);
    // Takes touch 7 out of a group; the other ids in the same event go on to the all-at-once
    // listener.
    grab->onTouchBegan = [](Touch* t, Event*) { return t->getID() == 7; };
    onNode(addNode("grab", 1), grab);
    std::vector<std::vector<int>> seen;
    auto* all = EventListenerTouchAllAtOnce::create();
    // Stores the ids of one call as one group, so the test can tell a call with fewer touches from
    // no call at all.
    auto record = [&](const std::vector<Touch*>& touches, Event*) {
        std::vector<int> ids;
        for (Touch* t : touches)
            ids.push_back(t->getID());
        seen.push_back(ids);
    };
    all->onTouchesBegan = record;
    all->onTouchesMoved = record;
    all->onTouchesEnded = record;
    onNode(addNode("all", 0), all);

    injector->touchesBegan({3, 7, 9}, {Vec2(), Vec2(), Vec2()});
    injector->touchesMoved({7}, {Vec2(1, 1)}); // swallowed by its claimer: all-at-once not called
    injector->touchesEnded({3, 7}, {Vec2(), Vec2()});
    // Began drops 7 from {3, 7, 9} and leaves {3, 9}. The move of 7 leaves nothing to deliver, so
    // there is no group for it. Ended drops 7 from {3, 7} and leaves {3}.
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{3, 9}, {3}}));
}

TEST_F(InputTest, TouchKeepsItsHistory) {
    Vec2 start, prev, loc, delta;
    int id = -1;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // The values are copied out inside the handler, since the touch is no longer active once its
    // end has been handled.
    l->onTouchEnded = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        prev = t->getPreviousLocation();
        loc = t->getLocation();
        delta = t->getDelta();
        id = t->getID();
    };
    onNode(addNode("n", 0), l);
    injector->touchBegan(4, Vec2(10, 20));
    injector->touchMoved(4, Vec2(15, 30));
    injector->touchEnded(4, Vec2(20, 25));
    EXPECT_EQ(id, 4);
    EXPECT_EQ(start, Vec2(10, 20));
    // The previous location is that of the last report, the move to (15, 30), while the start
    // location stays at (10, 20).
    EXPECT_EQ(prev, Vec2(15, 30));
    EXPECT_EQ(loc, Vec2(20, 25));
    // The last step, not the whole path: (20 - 15, 25 - 30) = (5, -5).
    EXPECT_EQ(delta, Vec2(5, -5));
    EXPECT_EQ(injector->activeTouchCount(), 0u);
}

TEST_F(InputTest, InjectorIgnoresInconsistentReports) {
    onNode(addNode("n", 0), recorder("n", true));
    injector->touchMoved(5, Vec2()); // never began
    injector->touchBegan(5, Vec2());
    injector->touchBegan(5, Vec2());          // already down
    injector->touchesBegan({6, 8}, {Vec2()}); // only id 6 has a point
    // Touch 5 is logged for its first beginning and touch 6 for its own. The early move, the
    // second beginning of 5 and the id without a point leave no trace.
    EXPECT_EQ(calls, (V{"n", "n"}));
    EXPECT_EQ(injector->activeTouchCount(), 2u);
    EXPECT_EQ(injector->getActiveTouch(8), nullptr);
}

TEST_F(InputTest, CancelAllTouchesCancelsEveryHeldTouch) {
    onNode(addNode("n", 0), recorder("n", true));
    injector->touchesBegan({1, 2}, {Vec2(), Vec2()});
    injector->cancelAllTouches();
    // Both touches were claimed, so the one listener is told of two cancellations, and the
    // injector then holds no touch.
    EXPECT_EQ(calls, (V{"n", "n", "n:cancelled", "n:cancelled"}));
    EXPECT_EQ(injector->activeTouchCount(), 0u);
}

TEST_F(InputTest, ListenerRemovedDuringDispatchIsNotCalled) {
    // Kept in a variable because the top listener's handler removes it while the same touch is on
    // its way down to it.
    auto* mid = recorder("mid", true);
    auto* top = EventListenerTouchOneByOne::create();
    top->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("top");
        // Mid would be next in line after top. The removal must skip it and still let bottom,
        // further down, have its turn.
        dispatcher->removeEventListener(mid);
        return true;
    };
    top->onTouchEnded = [&](Touch*, Event*) { calls.push_back("top:ended"); };
    onNode(addNode("bottom", 0), recorder("bottom", true));
    onNode(addNode("mid", 1), mid);
    onNode(addNode("top", 2), top);
    tap();
    EXPECT_EQ(calls, (V{"top", "bottom", "top:ended", "bottom:ended"}));
    EXPECT_FALSE(mid->isRegistered());
}

TEST_F(InputTest, ClaimerRemovedBeforeTheEndHearsNothingMore) {
    auto* l = recorder("n", true);
    onNode(addNode("n", 0), l);
    // The test reads the listener after it has been removed, so it holds a reference of its own
    // until the release at the end.
    l->retain();
    injector->touchBegan(0, Vec2());
    // Removed between the two phases while it holds a claim. The end of the touch must not reach
    // it, and the claim must not linger in its list.
    dispatcher->removeEventListener(l);
    injector->touchEnded(0, Vec2());
    EXPECT_EQ(calls, V{"n"});
    EXPECT_TRUE(l->getClaimedTouches().empty());
    l->release();
}

TEST_F(InputTest, ListenerAddedDuringDispatchJoinsFromTheNextEvent) {
    Node* above = addNode("above", 5);
    bool added = false;
    auto* top = EventListenerTouchOneByOne::create();
    top->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("top");
        // The handler runs for both touches below, but the new listeners should be registered just
        // once.
        if (!added) {
            added = true;
            // One newcomer would rank before the running listener and the other after it. The
            // second shows that even a listener whose place has not been reached yet waits for the
            // next event.
            onNode(above, recorder("new-above"));
            fixed(1, recorder("new-fixed"));
        }
        return false;
    };
    onNode(addNode("top", 1), top);
    injector->touchBegan(0, Vec2());
    EXPECT_EQ(calls, V{"top"});
    injector->touchBegan(1, Vec2());
    // The second touch sees the full order: z 5 before z 1, then the listener with positive fixed
    // priority after those on nodes.
    EXPECT_EQ(calls, (V{"top", "new-above", "top", "new-fixed"}));
}

TEST_F(InputTest, ListenerReaddedDuringDispatchCountsAsNew) {
    auto* moved = recorder("moved");
    Node* low = addNode("low", 0);
    auto* top = EventListenerTouchOneByOne::create();
    top->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("top");
        // True for the first touch only; after that the listener sits on the low node and is left
        // alone.
        if (moved->getAssociatedNode() != low) {
            // Keeps the listener alive between its removal and its new registration, when the
            // dispatcher may have let go of it.
            moved->retain();
            dispatcher->removeEventListener(moved);
            onNode(low, moved);
            moved->release();
        }
        return false;
    };
    onNode(addNode("top", 2), top);
    onNode(addNode("mid", 1), moved);
    injector->touchBegan(0, Vec2());
    // Both the old place at z 1 and the new one at z 0 come after top, yet neither is called in
    // this dispatch.
    EXPECT_EQ(calls, V{"top"});
    injector->touchBegan(1, Vec2());
    EXPECT_EQ(calls, (V{"top", "top", "moved"}));
}

// A node removed (last reference) by an earlier listener stays alive until the dispatch ends;
// its own listener is no longer called because it stopped running.
TEST_F(InputTest, NodeRemovedDuringDispatchLivesUntilTheEnd) {
    bool destroyed = false;
    auto* victim = createAndInit<TrackedNode>();
    victim->destroyed = &destroyed;
    root->addChild(victim, 1);
    onNode(victim, recorder("victim"));
    // Drops the references waiting in the autorelease pool, so that the root's reference is the
    // last one. Otherwise the removal below could not destroy the node and the test would prove
    // nothing.
    pool.drain();

    auto* top = EventListenerTouchOneByOne::create();
    top->onTouchBegan = [&](Touch*, Event*) {
        victim->removeFromParent();
        return false;
    };
    onNode(addNode("top", 2), top);
    bool aliveAtBottom = false;
    auto* bottom = EventListenerTouchOneByOne::create();
    bottom->onTouchBegan = [&](Touch*, Event*) {
        // Reads the flag and not the node, so the check is valid even if the node is already gone.
        aliveAtBottom = !destroyed;
        return false;
    };
    onNode(addNode("bottom", 0), bottom);

    injector->touchBegan(0, Vec2());
    EXPECT_TRUE(aliveAtBottom);
    EXPECT_TRUE(destroyed);
    // The victim at z 1 lies between the two other listeners. It was still in memory when its turn
    // came, but it was not called.
    EXPECT_TRUE(calls.empty());
}

// A layer that removes itself (its last reference) inside its own handler finishes the handler.
TEST_F(InputTest, NodeRemovingItselfInItsHandlerSurvivesTheHandler) {
    bool destroyed = false;
    auto* self = createAndInit<TrackedNode>();
    self->destroyed = &destroyed;
    root->addChild(self);
    // As in the test above, the parent must hold the last reference for the removal to matter.
    pool.drain();
    bool aliveAfterRemoval = false;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event* e) {
        EXPECT_EQ(e->getCurrentTarget(), self);
        self->removeFromParent();
        // Runs after the node has left its parent, from within a callback that belongs to the
        // node's own listener.
        aliveAfterRemoval = !destroyed;
        return true;
    };
    onNode(self, l);
    injector->touchBegan(0, Vec2());
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(destroyed);
    // The touch was claimed by a listener whose node no longer exists; reporting its end must
    // still work.
    injector->touchEnded(0, Vec2());
}

TEST_F(InputTest, StopPropagationEndsTheDispatch) {
    auto* top = EventListenerTouchOneByOne::create();
    top->onTouchBegan = [&](Touch*, Event* e) {
        calls.push_back("top");
        e->stopPropagation();
        // Declines the touch, so the silence of the bottom listener comes from stopping the event
        // and not from a swallowed claim.
        return false;
    };
    onNode(addNode("top", 1), top);
    onNode(addNode("bottom", 0), recorder("bottom"));
    injector->touchBegan(0, Vec2());
    EXPECT_EQ(calls, V{"top"});
}

TEST_F(InputTest, RegistrationRulesAreEnforced) {
    auto* l = recorder("l");
    fixed(0, l); // priority 0 is reserved for the scene graph
    EXPECT_FALSE(l->isRegistered());
    onNode(nullptr, l);
    EXPECT_FALSE(l->isRegistered());
    // A null listener is refused as well; the count of 1 below covers it.
    dispatcher->addEventListenerWithSceneGraphPriority(nullptr, root);
    fixed(3, l);
    // A second registration is refused and does not move the listener: the priority stays 3 and
    // the touch is logged once.
    fixed(4, l); // already registered
    EXPECT_EQ(l->getFixedPriority(), 3);
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    injector->touchBegan(0, Vec2());
    EXPECT_EQ(calls, V{"l"});
}

TEST_F(InputTest, CloneIsAFreshListenerWithTheSameBehaviour) {
    auto* l = recorder("l", true, true);
    onNode(addNode("a", 0), l);
    // The copy has the same callbacks and the same swallow flag, but no registration and no claims
    // of its own.
    auto* copy = l->clone();
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_TRUE(copy->isSwallowTouches());
    onNode(addNode("b", 1), copy);
    injector->touchBegan(0, Vec2());
    EXPECT_EQ(calls, V{"l"}); // the clone swallowed it
    // Both listeners would log "l", so the log alone can't say which one ran. The claim lists show
    // that it was the copy, whose node is higher.
    EXPECT_EQ(copy->getClaimedTouches().size(), 1u);
    EXPECT_TRUE(l->getClaimedTouches().empty());
}

TEST_F(InputTest, RemovalByTargetTypeAndAll) {
    Node* a = addNode("a", 0);
    // A child of a, so that removal with and without descendants gives different results.
    Node* b = addNode("b", 0, a);
    onNode(a, recorder("a"));
    onNode(b, recorder("b"));
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](EventKeyboard::KeyCode, Event*) {};
    fixed(1, keys);
    // Without the second argument the child's listener survives; with true, further down, the
    // whole subtree loses its listeners.
    dispatcher->removeEventListenersForTarget(a);
    EXPECT_TRUE(dispatcher->getListenersForTarget(a).empty());
    EXPECT_EQ(dispatcher->getListenersForTarget(b).size(), 1u);
    onNode(a, recorder("a"));
    dispatcher->removeEventListenersForTarget(a, true);
    EXPECT_TRUE(dispatcher->getListenersForTarget(b).empty());
    // What is left is the keyboard listener, which has a fixed priority and belongs to no node.
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    onNode(a, recorder("a"));
    // Takes the touch listener just added and leaves the keyboard listener, which the two checks
    // by listener ID confirm.
    dispatcher->removeEventListenersForType(EventListener::Type::TOUCH_ONE_BY_ONE);
    EXPECT_TRUE(dispatcher->hasEventListener(EventListenerKeyboard::LISTENER_ID));
    EXPECT_FALSE(dispatcher->hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
    dispatcher->removeAllEventListeners();
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
    EXPECT_FALSE(keys->isRegistered());
}

} // namespace
} // namespace inputtest
