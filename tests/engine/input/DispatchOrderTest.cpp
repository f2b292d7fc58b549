// Order in which listeners are offered a touch and a custom event: fixed priorities below zero,
// then the scene graph from the top-most drawn node down, then fixed priorities above zero.
#include <functional>
#include <map>

#include "InputTestSupport.h"

namespace inputtest {
namespace {

// Builds small node trees with listeners, sends a touch or a custom event, and compares the names
// collected in calls with the expected order. The table rows are plain data that build turns into
// nodes and listeners, and two parameterized tests run the same table, so touches and custom
// events must agree on the order. Tests on the InputTest fixture use its own root as the tree,
// while the DirectorOrder tests set no root and let the running scene or transition supply it.
struct NodeRow {
    std::string name, parent; // parent "" = the root
    int z;
};
// The priority counts only when node is empty; rows bound to a node carry 0 there and it is
// ignored.
struct ListenerRow {
    std::string name;
    std::string node; // "" = fixed priority
    int priority;
};
struct OrderCase {
    const char* label;
    std::vector<NodeRow> nodes;         // created in this order (order of arrival)
    std::vector<ListenerRow> listeners; // registered in this order
    std::vector<std::string> expected;
};

// The graph order is the draw order reversed. In the first case d (z -1) draws first, then a and b
// (z 0, by arrival), then c (z 1), which gives c, b, a, d. In the third, s arrived before p, and
// p's subtree draws r (z -1), p, q, which gives q, p, r, s. In the fourth, g's z of 100 counts
// only among p's children, so u still comes first.
const std::vector<OrderCase> kCases = {
    {"higher z first, later arrival first among equals",
     {{"a", "", 0}, {"b", "", 0}, {"c", "", 1}, {"d", "", -1}},
     {{"a", "a", 0}, {"b", "b", 0}, {"c", "c", 0}, {"d", "d", 0}},
     {"c", "b", "a", "d"}},
    {"registration order does not decide the graph order",
     {{"a", "", 0}, {"b", "", 0}},
     {{"b", "b", 0}, {"a", "a", 0}},
     {"b", "a"}},
    {"child above its parent, child with negative z below it",
     {{"s", "", 0}, {"p", "", 0}, {"q", "p", 0}, {"r", "p", -1}},
     {{"p", "p", 0}, {"q", "q", 0}, {"r", "r", 0}, {"s", "s", 0}},
     {"q", "p", "r", "s"}},
    {"z is local: a deep child with a huge z stays under its parent's higher sibling",
     {{"u", "", 1}, {"p", "", 0}, {"g", "p", 100}},
     {{"g", "g", 0}, {"p", "p", 0}, {"u", "u", 0}},
     {"u", "g", "p"}},
    {"the root draws first and is offered last",
     {{"a", "", -5}},
     {{"root", "root", 0}, {"a", "a", 0}},
     {"root", "a"}},
    {"fixed below zero before the graph, above zero after, each ascending",
     {{"a", "", 0}},
     {{"f+3", "", 3}, {"f-1", "", -1}, {"a", "a", 0}, {"f+1", "", 1}, {"f-5", "", -5}},
     {"f-5", "f-1", "a", "f+1", "f+3"}},
    {"equal fixed priorities keep registration order",
     {},
     {{"x", "", 2}, {"y", "", 2}, {"w", "", -2}, {"v", "", -2}},
     {"w", "v", "x", "y"}},
    {"two listeners on one node keep registration order",
     {{"a", "", 0}, {"b", "", 1}},
     {{"a1", "a", 0}, {"b", "b", 0}, {"a2", "a", 0}},
     {"b", "a1", "a2"}},
};

class DispatchOrder : public InputTest, public ::testing::WithParamInterface<OrderCase> {
  protected:
    // A parent must be listed before its children, and a listener's node must exist: nodes.at
    // throws for an unknown name.
    void build(const OrderCase& c, bool custom) {
        // Seeded with the root, so rows can hang nodes under it and also bind a listener to it by
        // name.
        std::map<std::string, Node*> nodes{{"root", root}};
        for (const auto& n : c.nodes)
            nodes[n.name] = addNode(n.name, n.z, nodes.at(n.parent.empty() ? "root" : n.parent));
        for (const auto& l : c.listeners) {
            EventListener* listener = nullptr;
            if (custom) {
                // Captured by value, because the callback runs after this loop variable is gone.
                std::string name = l.name;
                listener = EventListenerCustom::create("ping",
                                                       [this, name](EventCustom*) { calls.push_back(name); });
            } else {
                listener = recorder(l.name);
            }
            if (l.node.empty())
                fixed(l.priority, listener);
            else
                onNode(nodes.at(l.node), listener);
        }
    }
};

TEST_P(DispatchOrder, TouchBegan) {
    build(GetParam(), false);
    // The recorders neither claim nor swallow the touch, so one began is offered to the whole
    // list.
    injector->touchBegan(0, Vec2(1, 1));
    EXPECT_EQ(calls, GetParam().expected) << GetParam().label;
}

TEST_P(DispatchOrder, CustomEvent) {
    build(GetParam(), true);
    // No touch logic is involved here, so a mismatch in this test alone points to how custom
    // listeners are ordered.
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(calls, GetParam().expected) << GetParam().label;
}

// Each of the 8 rows runs once per TEST_P, which makes 16 tests.
INSTANTIATE_TEST_SUITE_P(Cases, DispatchOrder, ::testing::ValuesIn(kCases));

TEST_F(InputTest, ReorderingAChildChangesItsTurn) {
    Node* a = addNode("a", 0);
    Node* b = addNode("b", 0);
    onNode(a, recorder("a"));
    onNode(b, recorder("b"));
    injector->touchBegan(0, Vec2());
    // At equal z the later arrival b goes first. Raising a to 2 must reorder the listeners already
    // registered, with no new registration.
    a->setLocalZOrder(2);
    // Touch 0 was never ended, so the second touch takes its own id.
    injector->touchBegan(1, Vec2());
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "a", "b"}));
}

TEST_F(InputTest, VisibilityIsNotTested) {
    Node* parent = addNode("p", 0);
    Node* child = addNode("c", 0, parent);
    // Hiding the parent does not stop delivery to the child, so hiding a node is no way to switch
    // its listeners off.
    parent->setVisible(false);
    onNode(child, recorder("c"));
    injector->touchBegan(0, Vec2());
    EXPECT_EQ(calls, std::vector<std::string>{"c"});
}

// Listeners of nodes that are not running, or whose listeners are paused, are skipped; a node
// removed and re-added keeps its listeners working.
TEST_F(InputTest, PausedAndNonRunningNodesAreSkipped) {
    Node* a = addNode("a", 0);
    Node* b = addNode("b", 0, a);
    Node* loose = Node::create(); // never added: not running
    Node* c = addNode("c", 0);
    onNode(a, recorder("a"));
    onNode(b, recorder("b"));
    onNode(loose, recorder("loose"));
    onNode(c, recorder("c"));

    // Cancelling at the end frees id 0 for the next round. It adds no "name:cancelled" entry,
    // because no recorder claimed the touch.
    auto round = [&] {
        calls.clear();
        injector->touchBegan(0, Vec2());
        injector->touchCancelled(0, Vec2());
        return calls;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(round(), (V{"c", "b", "a"}));

    // Without the second argument only a itself is paused; its child b is still served.
    dispatcher->pauseEventListenersForTarget(a);
    EXPECT_EQ(round(), (V{"c", "b"}));
    dispatcher->resumeEventListenersForTarget(a);
    // With true the pause covers the subtree, so b drops out as well and only c is left. The
    // resume must pass true too, or b would stay paused.
    dispatcher->pauseEventListenersForTarget(a, true);
    EXPECT_EQ(round(), (V{"c"}));
    dispatcher->resumeEventListenersForTarget(a, true);
    EXPECT_EQ(round(), (V{"c", "b", "a"}));

    // Holds c while it has no parent; the new parent takes its own reference before the release
    // below.
    c->retain();
    // c stops running, so it is skipped, but its listener stays registered and works again after
    // addChild without being added anew.
    c->removeFromParentAndCleanup(false);
    EXPECT_EQ(round(), (V{"b", "a"}));
    root->addChild(c, 5);
    c->release();
    EXPECT_EQ(round(), (V{"c", "b", "a"}));

    // Cleanup does not drop the listeners either.
    c->retain();
    c->removeFromParentAndCleanup(true);
    root->addChild(c, 5);
    c->release();
    EXPECT_EQ(round(), (V{"c", "b", "a"}));
}

TEST_F(InputTest, DisabledListenersAreSkipped) {
    Node* a = addNode("a", 0);
    auto* la = recorder("a");
    auto* lf = recorder("f");
    onNode(a, la);
    fixed(-1, lf);
    // The first touch reaches only f and the second only a. A disabled listener stays registered
    // and needs just setEnabled(true) to return.
    la->setEnabled(false);
    injector->touchBegan(0, Vec2());
    lf->setEnabled(false);
    la->setEnabled(true);
    injector->touchBegan(1, Vec2());
    EXPECT_EQ(calls, (std::vector<std::string>{"f", "a"}));
}

TEST_F(InputTest, ListenersAreRemovedWithTheirNode) {
    bool destroyed = false;
    auto* n = createAndInit<TrackedNode>();
    n->destroyed = &destroyed;
    root->addChild(n);
    onNode(n, recorder("n"));
    ASSERT_EQ(dispatcher->getListenersForTarget(n).size(), 1u);
    // Drops the pool's reference to n, so the parent holds the last one and removeFromParent
    // destroys the node on the spot. From there on n must not be used.
    pool.drain();
    n->removeFromParent();
    ASSERT_TRUE(destroyed);
    // The node's destruction took its listener out of the dispatcher, so no entry is left that
    // points at a dead node.
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
    injector->touchBegan(0, Vec2());
    EXPECT_TRUE(calls.empty());
}

// A node outside the walked tree that still runs is served after the walked ones.
TEST_F(InputTest, RunningNodeOutsideTheWalkedTreeComesAfterIt) {
    Node* other = Node::create();
    // Entered by hand, the node runs without a parent, so the draw walk from the root never meets
    // it. The onExit below balances this call.
    other->onEnter();
    // Even z -3 comes before the unwalked node: being in the tree matters, not the depth.
    Node* a = addNode("a", -3);
    onNode(other, recorder("other"));
    onNode(a, recorder("a"));
    fixed(1, recorder("f+1"));
    injector->touchBegan(0, Vec2());
    other->onExit();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "other", "f+1"}));
}

} // namespace
} // namespace inputtest

namespace inputtest {
namespace {

// Without a root of its own the dispatcher orders by the director's running scene.
TEST(DirectorOrder, FollowsTheRunningScene) {
    // The pool and calls outlive the inner block, while the raw pointers into the director end
    // with it, before destroyInstance.
    AutoreleasePool pool;
    std::vector<std::string> calls;
    {
        Director* director = Director::getInstance();
        EventDispatcher* dispatcher = director->getEventDispatcher();
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        // The scene becomes the running one on a tick; a zero time step is enough.
        director->tick(0.0f);
        ASSERT_EQ(director->getRunningScene(), scene);
        Node* a = Node::create();
        Node* b = Node::create();
        // b is added first but has the higher z, so the expected b, a can come only from z:
        // arrival and registration would both put a first.
        scene->addChild(b, 1);
        scene->addChild(a, 0);
        auto listen = [&](Node* n, const std::string& name) {
            dispatcher->addEventListenerWithSceneGraphPriority(
                EventListenerCustom::create("e", [&calls, name](EventCustom*) { calls.push_back(name); }), n);
        };
        listen(a, "a");
        listen(b, "b");
        listen(scene, "scene");
        dispatcher->dispatchCustomEvent("e");
    }
    Director::destroyInstance();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "scene"}));
}

} // namespace
} // namespace inputtest

namespace inputtest {
namespace {

// While a transition runs, input is blocked but custom events reach both scenes it holds:
// the transition's own nodes first, then the two scenes in the reverse of their draw order
// (the incoming scene is on top, except in the cross-fade whose outgoing scene fades on top).
struct TransitionOrderCase {
    const char* label;
    // Wraps the incoming scene in a transition lasting one second, so the zero-length ticks below
    // leave it in progress.
    std::function<TransitionScene*(Scene*)> make;
    std::vector<std::string> expected;
};

TEST(DirectorOrder, TransitionServesBothScenesInDrawOrder) {
    const std::vector<TransitionOrderCase> cases = {
        {"plain", [](Scene* s) { return TransitionScene::create(1.0f, s); }, {"toast", "new", "old"}},
        {"fade", [](Scene* s) -> TransitionScene* { return TransitionFade::create(1.0f, s); },
         {"toast", "new", "old"}},
        {"cross-fade", [](Scene* s) -> TransitionScene* { return TransitionCrossFade::create(1.0f, s); },
         {"toast", "old", "new"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case gets a fresh pool and director, so nothing carries over from the previous
        // transition.
        AutoreleasePool pool;
        std::vector<std::string> calls;
        {
            Director* director = Director::getInstance();
            EventDispatcher* dispatcher = director->getEventDispatcher();
            auto listen = [&](Node* n, const std::string& name) {
                dispatcher->addEventListenerWithSceneGraphPriority(
                    EventListenerCustom::create("e", [&calls, name](EventCustom*) { calls.push_back(name); }),
                    n);
            };
            Scene* oldScene = Scene::create();
            director->runWithScene(oldScene);
            director->tick(0.0f);
            Scene* newScene = Scene::create();
            listen(newScene, "new");
            listen(oldScene, "old");
            TransitionScene* transition = c.make(newScene);
            ASSERT_NE(transition, nullptr);
            director->replaceScene(transition);
            director->tick(0.0f);
            ASSERT_EQ(director->getRunningScene(), transition);
            Node* toast = Node::create();
            // With z -1 the toast still comes before both scenes: the transition's own nodes go
            // first whatever their z.
            transition->addChild(toast, -1);
            listen(toast, "toast");
            auto* touch = EventListenerTouchOneByOne::create();
            // Must never run, since input is blocked during the transition. If it did, "touch"
            // would show up in calls and break the comparison.
            touch->onTouchBegan = [&calls](Touch*, Event*) {
                calls.push_back("touch");
                return false;
            };
            dispatcher->addEventListenerWithSceneGraphPriority(touch, newScene);
            // Declared inside the block, so it is gone before the director and its dispatcher are
            // destroyed.
            InputInjector injector(dispatcher);
            injector.touchBegan(0, Vec2());
            dispatcher->dispatchCustomEvent("e");
        }
        Director::destroyInstance();
        EXPECT_EQ(calls, c.expected);
    }
}

} // namespace
} // namespace inputtest
