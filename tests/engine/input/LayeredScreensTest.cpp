// Touch routing through stacked screens built the way the game builds them: listeners that
// hit-test their own node and claim conditionally, over swallow-all backdrops.
#include "InputTestSupport.h"

namespace inputtest {
namespace {

using V = std::vector<std::string>;

class LayeredScreens : public InputTest {
  protected:
    // A node of the given size at `pos` (lower-left anchored) under `parent`.
    Node* box(const std::string& name, Node* parent, int z, Vec2 pos, Size size) {
        Node* n = addNode(name, z, parent);
        n->setAnchorPoint(Vec2(0, 0));
        n->setPosition(pos);
        n->setContentSize(size);
        return n;
    }
    // Claims (and swallows) touches inside its node only.
    void hitListener(Node* n) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        std::string name = n->getName();
        l->onTouchBegan = [this, n, name](Touch* t, Event*) {
            Vec2 p = n->convertToNodeSpace(t->getLocation());
            bool inside = Rect(0, 0, n->getContentSize().width, n->getContentSize().height).containsPoint(p);
            if (inside) calls.push_back(name);
            return inside;
        };
        onNode(n, l);
    }
    // Claims and swallows everything.
    void swallowAll(Node* n) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        std::string name = n->getName();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            calls.push_back(name);
            return true;
        };
        onNode(n, l);
    }
    std::string firstClaimer(Vec2 p) {
        calls.clear();
        injector->touchBegan(0, p);
        injector->touchEnded(0, p);
        return calls.empty() ? "" : calls.front();
    }
};

// A pop-up menu over the battle: the item's button, then the item, then the menu's backdrop;
// the battle layer underneath never hears a touch while the menu is up.
TEST_F(LayeredScreens, BuildMenuOverTheBattle) {
    Node* battle = box("battle", root, 0, Vec2(0, 0), Size(960, 640));
    onNode(battle, recorder("battle", true, false));
    Node* menu = box("menu", root, 10000, Vec2(0, 0), Size(960, 640));
    swallowAll(menu);
    Node* item = box("item", menu, 0, Vec2(100, 100), Size(200, 100));
    hitListener(item);
    Node* button = box("button", item, 0, Vec2(150, 0), Size(50, 50)); // item space
    hitListener(button);

    EXPECT_EQ(firstClaimer(Vec2(260, 120)), "button");
    EXPECT_EQ(calls, (V{"button"}));
    EXPECT_EQ(firstClaimer(Vec2(120, 120)), "item");
    EXPECT_EQ(firstClaimer(Vec2(600, 500)), "menu");
    EXPECT_EQ(calls, (V{"menu"}));

    menu->removeFromParent();
    EXPECT_EQ(firstClaimer(Vec2(260, 120)), "battle");
}

// The tutorial: a fixed -1 drag listener before everything, the finger above its own z -1
// swallow-all node, and the screen below silenced.
TEST_F(LayeredScreens, TutorialOverlay) {
    Node* screen = box("screen", root, 0, Vec2(0, 0), Size(960, 640));
    onNode(screen, recorder("screen", true));
    Node* tutorial = box("tutorial", root, 100, Vec2(0, 0), Size(960, 640));
    Node* shade = box("shade", tutorial, -1, Vec2(0, 0), Size(960, 640));
    swallowAll(shade);
    Node* finger = box("finger", tutorial, 0, Vec2(400, 300), Size(40, 40));
    hitListener(finger);
    fixed(-1, recorder("drag", false));

    EXPECT_EQ(firstClaimer(Vec2(410, 310)), "drag");
    EXPECT_EQ(calls, (V{"drag", "finger"}));
    firstClaimer(Vec2(10, 10));
    EXPECT_EQ(calls, (V{"drag", "shade"}));
}

} // namespace
} // namespace inputtest
