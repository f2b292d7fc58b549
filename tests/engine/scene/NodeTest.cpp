// Node behaviour: child order, lookups, cascades, transforms, and lifecycle hooks on running
// parents.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>
#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestSupport.h"
#include "input/Touch.h"
#include "scene/Renderer.h"

using namespace engine;
using namespace scenetest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Checks the node tree: sibling order, lookups, inherited opacity and colour, coordinate
// conversion, lifecycle hooks, ownership and drawing order. Small trees are built and read
// directly where no running parent is needed; hook tests first enter a scene with one tick, then
// add or remove recorded nodes and compare the fixture's journal. Created nodes belong to the
// frame pool at first, so tests that drain it, or that read a node after its last parent let go,
// hold their own reference.
class NodeTest : public DirectorFixture {};

// Returns the children's names in the order getChildren reports, which is the sorted order and not
// the order of adding.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (Node* c : parent->getChildren())
        out.push_back(c->getName());
    return out;
}

Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

// Compares with a small tolerance, because rotation goes through floating-point sines and cosines.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(NodeTest, ChildrenSortedByZThenArrival) {
    Node* root = Node::create();
    root->addChild(named("a"), 1);
    root->addChild(named("b"), -1);
    root->addChild(named("c"), 1);
    root->addChild(named("d"), 0);
    // z decides first, and arrival breaks ties: "a" and "c" share z 1, and "a" came first.
    EXPECT_THAT(names(root), ElementsAre("b", "d", "a", "c"));

    // A z change re-sorts and counts as a new arrival: "a" goes after "c".
    root->getChildByName("a")->setLocalZOrder(0);
    root->getChildByName("a")->setLocalZOrder(1);
    EXPECT_THAT(names(root), ElementsAre("b", "d", "c", "a"));

    // Setting the same z changes nothing, not even the arrival.
    uint64_t before = root->getChildByName("c")->getOrderOfArrival();
    root->getChildByName("c")->setLocalZOrder(1);
    EXPECT_EQ(root->getChildByName("c")->getOrderOfArrival(), before);
    EXPECT_THAT(names(root), ElementsAre("b", "d", "c", "a"));

    // Moves "b" from z -1 to 5, from the front of the list past all its siblings.
    root->reorderChild(root->getChildByName("b"), 5);
    EXPECT_THAT(names(root), ElementsAre("d", "c", "a", "b"));
}

TEST_F(NodeTest, ManyZChangesKeepTheChildrenInZThenArrivalOrder) {
    // Small steps and jumps, up and down, among many children of few z values: after each
    // change the children are exactly in (z, arrival) order, the changed one last of its z.
    Node* root = Node::create();
    std::vector<Node*> kids;
    for (int i = 0; i < 60; ++i) {
        kids.push_back(Node::create());
        // Sixty children over the z values 0 to 6 give eight or nine per value, so ties are
        // common.
        root->addChild(kids.back(), i % 7);
    }
    // A fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    // The arithmetic relies on unsigned wrap-around.
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int round = 0; round < 600; ++round) {
        Node* k = kids[next() % kids.size()];
        // Steps run from -2 to 2. A step of 0 exercises the case where the z is set but does not
        // change.
        const int step = static_cast<int>(next() % 5) - 2;
        // Each tenth round jumps to a z from -20 to 19 instead of taking a small step.
        const int z = (round % 10 == 0) ? static_cast<int>(next() % 40) - 20 : k->getLocalZOrder() + step;
        // Must be read before the call below; afterwards both values are equal and the check on
        // arrival would never run.
        const bool changes = z != k->getLocalZOrder();
        k->setLocalZOrder(z);
        const auto& order = root->getChildren();
        ASSERT_EQ(order.size(), kids.size());
        for (std::size_t i = 1; i < order.size(); ++i) {
            // Strictly ascending in (z, arrival), so two siblings with the same z and the same
            // arrival number would fail as well.
            const bool sorted = order[i - 1]->getLocalZOrder() < order[i]->getLocalZOrder() ||
                                (order[i - 1]->getLocalZOrder() == order[i]->getLocalZOrder() &&
                                 order[i - 1]->getOrderOfArrival() < order[i]->getOrderOfArrival());
            ASSERT_TRUE(sorted) << "round " << round << " at " << i;
        }
        if (changes) {
            auto it = std::find(order.begin(), order.end(), k);
            ASSERT_NE(it, order.end());
            // A changed child must be last of its z: either it ends the list or the next sibling
            // has a higher z.
            EXPECT_TRUE(it + 1 == order.end() || (*(it + 1))->getLocalZOrder() > z);
        }
    }
}

TEST_F(NodeTest, ManyChangesBetweenReadsGiveTheOrderOfOneChangeAtATime) {
    // Batches of z steps, far jumps (up to a crowded top z and back, as units do), additions at
    // the z of existing siblings and removals, read only after each batch: the children must
    // be in the order a list updated change by change gives (a changed or added child goes
    // last of its z).
    Node* root = Node::create();
    std::vector<Node*> expected;
    // The simple model of the rule: take the node out, then insert it before the first sibling
    // with a higher z. With z values 0, 5, 5 and 100, a node placed at 5 goes right before the
    // 100.
    auto place = [&expected](Node* n) {
        auto it = std::find(expected.begin(), expected.end(), n);
        if (it != expected.end()) expected.erase(it);
        auto pos = std::find_if(expected.begin(), expected.end(),
                                [n](Node* o) { return o->getLocalZOrder() > n->getLocalZOrder(); });
        expected.insert(pos, n);
    };
    auto add = [&](int z) {
        Node* n = Node::create();
        root->addChild(n, z);
        place(n);
    };
    auto setZ = [&](Node* n, int z) {
        // Compared before the change, since afterwards the two values match and the model would
        // miss the move.
        const bool moves = z != n->getLocalZOrder(); // the same z is no change at all
        n->setLocalZOrder(z);
        if (moves) place(n);
    };
    constexpr int kTop = 100;
    // Every third child goes to the top z, which gives 50 there, and the other 100 are spread over
    // 0 to 19.
    for (int i = 0; i < 150; ++i)
        add(i % 3 == 0 ? kTop : i % 20);
    uint32_t state = 777;
    // The low bits of such a generator repeat after a short cycle, so they are shifted away before
    // the remainders are taken.
    auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (int batch = 0; batch < 200; ++batch) {
        const int changes = 1 + static_cast<int>(next() % 40);
        for (int c = 0; c < changes; ++c) {
            // Picks from the model and not from the node, so the real child list is not read in
            // the middle of a batch and changes can pile up.
            Node* k = expected[next() % expected.size()];
            // Of the ten kinds, five are small steps, two go to the top z and back, two add a
            // child and one removes one.
            const int kind = static_cast<int>(next() % 10);
            if (kind < 5) {
                setZ(k, k->getLocalZOrder() + static_cast<int>(next() % 5) - 2);
            } else if (kind < 7) {
                setZ(k, kTop);
                // The node ends at a z from 0 to 19 after two changes within one batch. For a node
                // already at the top z, the first of them is no change.
                setZ(k, static_cast<int>(next() % 20));
            } else if (kind < 9) {
                add(next() % 2 ? kTop : static_cast<int>(next() % 20));
            } else if (expected.size() > 50) {
                // Removal stops at 50 children, so the list never gets too small to test. The
                // model drops the node in the same step, because later picks must still be
                // children of the root.
                root->removeChild(k);
                expected.erase(std::find(expected.begin(), expected.end(), k));
            }
        }
        // Compares the node pointers position by position, so a swap between two siblings of equal
        // z is caught too.
        ASSERT_EQ(root->getChildren(), expected) << "batch " << batch;
    }
}

TEST_F(NodeTest, RejectsNullSelfAndSecondParent) {
    Node* p1 = Node::create();
    Node* p2 = Node::create();
    Node* c = Node::create();
    p1->addChild(nullptr);
    // The overload with z and tag must refuse null just as the plain one does.
    p1->addChild(nullptr, 1, 7);
    p1->addChild(p1);
    EXPECT_EQ(p1->getChildrenCount(), 0u);
    p1->addChild(c, 0, 3);
    // The refused call must leave no trace: the tag stays 3 rather than 9, and the parent stays
    // the first one.
    p2->addChild(c, 0, 9);
    EXPECT_EQ(c->getParent(), p1);
    EXPECT_EQ(c->getTag(), 3);
    EXPECT_EQ(p2->getChildrenCount(), 0u);
    // An ancestor cannot become a child.
    c->addChild(p1);
    EXPECT_EQ(c->getChildrenCount(), 0u);
    // Null is ignored by removal and reordering, so the one real child is still there.
    p1->removeChild(nullptr);
    p1->reorderChild(nullptr, 1);
    EXPECT_EQ(p1->getChildrenCount(), 1u);
}

TEST_F(NodeTest, LookupsByTagNameAndRecursiveName) {
    Node* root = Node::create();
    Node* title = named("text_title");
    Node* reward = named("text_reward");
    title->addChild(reward);
    root->addChild(title, 0, 5);
    Node* second = named("other");
    // Both children carry tag 5 on purpose, so the lookup has to choose between them.
    root->addChild(second, 0, 5);
    EXPECT_EQ(root->getChildByTag(5), title); // first in child order
    // The plain lookup sees direct children only; the grandchild is found by the recursive one.
    EXPECT_EQ(root->getChildByName("text_reward"), nullptr);
    EXPECT_EQ(root->findChildByNameRecursive("text_reward"), reward);
    EXPECT_EQ(root->findChildByNameRecursive("missing"), nullptr);

    // Removes the first match alone, after which the same tag finds the second child.
    root->removeChildByTag(5);
    EXPECT_EQ(root->getChildByTag(5), second);
    root->removeChildByName("other");
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTest, CascadeOpacityAndColour) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(128);
    mid->setOpacity(128);
    // Displayed opacity is own times parent's over 255 in whole numbers: 128 * 128 / 255 gives 64.
    EXPECT_EQ(mid->getDisplayedOpacity(), 128 * 128 / 255);
    // mid does not cascade: leaf keeps its own.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    // Switching cascade on updates children already present: the leaf's 255 is scaled by mid's
    // displayed 64 and becomes 64.
    mid->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128 * 128 / 255);

    // Children added later inherit at once.
    Node* late = Node::create();
    late->setOpacity(200);
    mid->addChild(late);
    // Scaled by mid's displayed 64, not its own 128: 200 * 64 / 255 gives 50.
    EXPECT_EQ(late->getDisplayedOpacity(), 200 * (128 * 128 / 255) / 255);

    // Turning cascade off restores the children's own values.
    root->setCascadeOpacityEnabled(false);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    // The change reaches further down: mid shows 128 again and still cascades, so the leaf's 255
    // becomes 128.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);

    root->setCascadeColorEnabled(true);
    root->setColor(Color3B(255, 0, 128));
    mid->setColor(Color3B(128, 255, 255));
    // Each channel is scaled separately: 128 * 255 / 255 is 128, 255 * 0 / 255 is 0, and 255 * 128
    // / 255 is 128. The node's own colour is left untouched.
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(128, 0, 128));
    EXPECT_EQ(mid->getColor(), Color3B(128, 255, 255));

    // Taken out of the cascading parent, it shows its own values again.
    mid->retain();
    mid->removeFromParentAndCleanup(false);
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(128, 255, 255));
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    mid->release();
}

TEST_F(NodeTest, TransformsAndConversions) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    child->setRotation(90); // clockwise
    parent->addChild(child);

    EXPECT_EQ(child->getAnchorPointInPoints(), Vec2(10, 5));
    // Child's centre sits at its position in the parent.
    expectNear(child->getNodeToParentTransform().apply(Vec2(10, 5)), Vec2(10, 10));
    // Local +x turns into parent -y with a clockwise quarter turn.
    expectNear(child->getNodeToParentTransform().apply(Vec2(20, 5)), Vec2(10, 0));
    // The anchor lies at (10, 10) in the parent, which doubles it and adds (100, 50), giving (120,
    // 70).
    expectNear(child->convertToWorldSpace(Vec2(10, 5)), Vec2(120, 70));
    // The AR variants measure from the anchor, so the same world point is (0, 0) to them.
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 70));
    expectNear(child->convertToNodeSpace(Vec2(120, 70)), Vec2(10, 5));
    expectNear(child->convertToNodeSpaceAR(Vec2(120, 70)), Vec2(0, 0));

    Touch touch;
    // World (120, 50) is (10, 0) in the parent. That is ten below the child's anchor, which the
    // clockwise turn maps to ten along its local x, so (20, 5).
    touch.setTouchInfo(0, 120, 50);
    expectNear(child->convertTouchToNodeSpace(&touch), Vec2(20, 5));

    // The box is in the parent's space. A quarter turn swaps 20 by 10 into 10 by 20 around (10,
    // 10), so it spans x 5 to 15 and y 0 to 20.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 5, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 0, 1e-3f);
    EXPECT_NEAR(box.size.width, 10, 1e-3f);
    EXPECT_NEAR(box.size.height, 20, 1e-3f);
}

TEST_F(NodeTest, IgnoredAnchorPlacesLowerLeftCorner) {
    Layer* layer = Layer::create();
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getContentSize(), Size(960, 640));
    layer->setPosition(30, 40);
    expectNear(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(30, 40));
    // Once the anchor counts, the layer's centre sits at its position, which moves the corner back
    // by half of 960 by 640, to (-450, -280).
    layer->ignoreAnchorPointForPosition(false);
    expectNear(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(30 - 480, 40 - 320));

    LayerColor* bar = LayerColor::create(Color4B(10, 20, 30, 40), 100, 20);
    // The fourth colour component becomes the node's opacity, while the colour keeps the other
    // three.
    EXPECT_EQ(bar->getOpacity(), 40);
    EXPECT_EQ(bar->getColor(), Color3B(10, 20, 30));
    // Without a size, a colour layer covers the whole window.
    EXPECT_EQ(LayerColor::create()->getContentSize(), Size(960, 640));
}

// Virtual overrides of the getters must not change what the engine builds from the fields.
class LyingNode : public Node {
  public:
    static LyingNode* create() {
        auto* n = new LyingNode();
        n->init();
        n->autorelease();
        return n;
    }
    // Reports a size that was never set, so a result built through this getter would show 1000
    // instead of 10.
    const Size& getContentSize() const override { return _lie; }
    const Vec2& getPosition() const override { return _liePos; }

  private:
    Size _lie{1000, 1000};
    Vec2 _liePos{500, 500};
};

TEST_F(NodeTest, InternalsReadStoredFields) {
    LyingNode* n = LyingNode::create();
    n->setContentSize(Size(10, 10));
    n->setPosition(Vec2(1, 2));
    Rect box = n->getBoundingBox();
    // The box comes from the size and position passed to the setters, not from the 1000 and 500
    // the getters report.
    EXPECT_EQ(box, Rect(1, 2, 10, 10));
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(1, 2));
}

TEST_F(NodeTest, HooksWhenAddingAndRemovingOnRunningParent) {
    RecScene* scene = RecScene::make("S", &j);
    director->runWithScene(scene);
    director->tick(0);
    j.clear();

    RecNode* a = RecNode::make("a", &j);
    RecNode* b = RecNode::make("b", &j);
    a->addChild(b);
    scene->addChild(a);
    // Enter goes through the whole added subtree, parent first, before the first finish is sent.
    EXPECT_THAT(j, ElementsAre("a:enter", "b:enter", "a:finish", "b:finish"));
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    j.clear();
    // Drops the references held since creation. From then on "a" is held by the scene and by the
    // retain below, so removal must leave a count of exactly 1.
    AutoreleasePool::framePool()->drain();
    a->retain();
    scene->removeChild(a, true);
    EXPECT_THAT(j, ElementsAre("a:exitStart", "b:exitStart", "a:exit", "b:exit", "a:cleanup", "b:cleanup"));
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getReferenceCount(), 1u);

    // Removal without cleanup keeps timers and actions (reparenting).
    j.clear();
    scene->addChild(a);
    int fired = 0;
    a->schedule([&](float) { ++fired; }, "tick");
    scene->removeChild(a, false);
    EXPECT_THAT(j, ElementsAre("a:enter", "b:enter", "a:finish", "b:finish", "a:exitStart", "b:exitStart",
                               "a:exit", "b:exit"));
    EXPECT_TRUE(a->isScheduled("tick"));
    scene->addChild(a);
    // The timer kept through the removal runs again once its node is back under a running parent.
    director->tick(1.0f / 60);
    EXPECT_EQ(fired, 1);
    a->release();
}

TEST_F(NodeTest, NotRunningParentGivesNoHooks) {
    Node* root = Node::create();
    root->addChild(RecNode::make("a", &j));
    root->removeAllChildren();
    // Cleanup is sent even though the node never ran, but neither enter nor exit is.
    EXPECT_THAT(j, ElementsAre("a:cleanup"));
}

// A child that removes itself (and a sibling) while its parent runs the exit walk.
class SelfRemover : public Node {
  public:
    static SelfRemover* create(Journal* j, const std::string& name) {
        auto* n = new SelfRemover();
        n->init();
        n->setName(name);
        n->_j = j;
        n->autorelease();
        return n;
    }
    // Logs, runs the base exit, and then changes the parent's child list while the parent may be
    // walking it. The victim goes first, because after its own removal the node could no longer
    // reach its siblings through the parent.
    void onExit() override {
        _j->push_back(getName() + ":exit");
        Node::onExit();
        // The node may already be detached at this point, and then there is nothing to remove.
        if (Node* p = getParent()) {
            if (Node* sib = p->getChildByName("victim")) sib->removeFromParent();
            removeFromParent();
        }
    }
    void onEnter() override {
        // The base enter comes first, so the node is fully entered when it leaves again.
        Node::onEnter();
        if (getName() == "selfish-enter") removeFromParent();
    }

  private:
    Journal* _j = nullptr;
};

TEST_F(NodeTest, RemovalDuringWalksIsSafe) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->tick(0);
    Node* holder = Node::create();
    scene->addChild(holder);
    // The order of adding matters: the remover exits first, while "victim" and "after" are still
    // ahead in the walk.
    holder->addChild(SelfRemover::create(&j, "remover"));
    holder->addChild(RecNode::make("victim", &j));
    holder->addChild(RecNode::make("after", &j));
    // The holder is still read after this. The frame pool has not drained since it was created and
    // keeps it alive.
    scene->removeChild(holder);
    // The victim was removed before the walk reached it, and got no exit after that.
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(std::count(j.begin(), j.end(), "remover:exit"), 1);
    // The sibling behind the removed ones still gets its exit, although the list shrank during the
    // walk.
    EXPECT_EQ(std::count(j.begin(), j.end(), "after:exit"), 1);

    // A child that leaves during its own enter.
    Node* other = Node::create();
    scene->addChild(other);
    other->addChild(SelfRemover::create(&j, "selfish-enter"));
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(NodeTest, RemovingFromRunningParentInsideOwnExitExitsOnce) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->tick(0);
    scene->addChild(SelfRemover::create(&j, "remover"));
    // The exit hook asks for the same removal again while the outer one is under way. The nested
    // call must neither repeat the exit nor take the node out twice.
    scene->getChildByName("remover")->removeFromParent();
    EXPECT_THAT(j, ElementsAre("remover:exit"));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, FunctionHooksRunFirstAndSceneIsFound) {
    Scene* scene = Scene::create();
    RecNode* n = RecNode::make("n", &j);
    n->setOnEnterCallback([&] { j.push_back("fn:enter"); });
    n->setOnExitCallback([&] { j.push_back("fn:exit"); });
    Node* mid = Node::create();
    mid->addChild(n);
    scene->addChild(mid);
    // The scene is found through the parents, past the plain node between, and before anything is
    // running.
    EXPECT_EQ(n->getScene(), scene);
    director->runWithScene(scene);
    director->tick(0);
    // Brings on the exit half of the hooks; the enter half came from the tick above.
    director->replaceScene(Scene::create());
    director->tick(0);
    // The recorder notes before calling the base, which runs the function hook first.
    EXPECT_THAT(
        j, ElementsAre("n:enter", "fn:enter", "n:finish", "n:exitStart", "n:exit", "fn:exit", "n:cleanup"));
}

TEST_F(NodeTest, DestructionRemovesListenersAndReleasesChildren) {
    EventDispatcher* dispatcher = director->getEventDispatcher();
    Node* child = Node::create();
    // The test's own reference lets the child be inspected after its parent is gone. The user
    // object gets one for the same reason.
    child->retain();
    Ref* user = Node::create();
    user->retain();
    {
        Node* n = Node::create();
        n->retain();
        n->addChild(child);
        n->setUserObject(user);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [](Touch*, Event*) { return true; };
        dispatcher->addEventListenerWithSceneGraphPriority(l, n);
        EXPECT_EQ(dispatcher->getListenersForTarget(n).size(), 1u);
        // Leaves just the owners that matter: the child is held by the test and by the node, hence
        // 2, and the node by the test alone.
        AutoreleasePool::framePool()->drain();
        EXPECT_EQ(child->getReferenceCount(), 2u);
        // The last reference goes here, so the destructor runs at once. It must clear the child's
        // parent pointer, give back both references and take the listener off the dispatcher.
        n->release();
    }
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(user->getReferenceCount(), 1u);
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
    child->release();
    user->release();
}

TEST_F(NodeTest, CleanupKeepsListenersAndStopsTimers) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->tick(0);
    Layer* layer = Layer::create();
    // Keeps the layer alive while it is outside the tree between the two additions.
    layer->retain();
    scene->addChild(layer);
    layer->setTouchEnabled(true);
    layer->schedule([](float) {}, 0.5f, "t");
    // This form of removal also cleans up, so the timer is gone for good, while the touch listener
    // stays registered with the dispatcher.
    layer->removeFromParent();
    EXPECT_FALSE(layer->isScheduled("t"));
    EXPECT_EQ(director->getEventDispatcher()->getListenersForTarget(layer).size(), 1u);
    scene->addChild(layer);
    // Entering again makes the kept listener active without touch being enabled a second time.
    EXPECT_FALSE(director->getEventDispatcher()->getListenersForTarget(layer)[0]->isPaused());
    layer->removeFromParent();
    // Leaving the running scene pauses the listener instead of removing it.
    EXPECT_TRUE(director->getEventDispatcher()->getListenersForTarget(layer)[0]->isPaused());
    layer->release();
}

// A recording renderer: the rectangles drawn, in order.
class RecordingRenderer : public Renderer {
  public:
    void beginFrame(const Color4B&) override { ++frames; }
    void endFrame() override {}
    void drawSolidRect(const AffineTransform& world, const Rect& r, const Color4B& c,
                       const BlendFunc&) override {
        // Stored in world coordinates, so tests can check the transform passed down and not just
        // the local size.
        rects.push_back(world.applyToRect(r));
        colors.push_back(c);
    }
    int frames = 0;
    std::vector<Rect> rects;
    std::vector<Color4B> colors;
};

TEST_F(NodeTest, VisitOrderAndVisibility) {
    RecordingRenderer r;
    Node* root = Node::create();
    auto* below = LayerColor::create(Color4B(1, 0, 0, 255), 10, 10);
    auto* self = LayerColor::create(Color4B(2, 0, 0, 255), 10, 10);
    auto* above = LayerColor::create(Color4B(3, 0, 0, 255), 10, 10);
    auto* hidden = LayerColor::create(Color4B(4, 0, 0, 255), 10, 10);
    root->addChild(self);
    // Added before the lower one, so the drawing order must come from z and not from the order of
    // adding.
    self->addChild(above, 1);
    self->addChild(below, -1);
    self->addChild(hidden, 0);
    hidden->setVisible(false);
    self->setPosition(5, 6);
    // The tree is visited directly, without a running scene or a director frame.
    root->visit(&r, AffineTransform::identity());
    ASSERT_EQ(r.colors.size(), 3u);
    // The red channel identifies the layer: a child with negative z is drawn before its parent and
    // one with z 1 after it, while the hidden one is skipped.
    EXPECT_EQ(r.colors[0].r, 1);
    EXPECT_EQ(r.colors[1].r, 2);
    EXPECT_EQ(r.colors[2].r, 3);
    // The child sits at its parent's origin, so its world rectangle starts at the parent's
    // position (5, 6).
    EXPECT_EQ(r.rects[2], Rect(5, 6, 10, 10));
    EXPECT_FALSE(hidden->isVisibleWithAncestors());
    EXPECT_TRUE(above->isVisibleWithAncestors());
    // No renderer: the walk still works.
    root->visit(nullptr, AffineTransform::identity());
}

} // namespace
