// Sprites on the software renderer: transforms, flips, anchors, draw order, opacity, blend.
#include "RenderTestSupport.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"

using namespace rt;

namespace {

struct Probe {
    float x, y;
    Color4B want;
};

struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float rotation;
    float scaleX, scaleY;
    bool flipX, flipY;
    std::vector<Probe> probes;
};

class SpriteTransform : public RenderTest, public ::testing::WithParamInterface<TransformCase> {};

// A 20x20 quadrant texture drawn into a 100x100 frame under each transform. Probes sit a few
// pixels inside each expected quadrant, so edge rasterisation does not matter.
TEST_P(SpriteTransform, LandsOnExpectedPixels) {
    const TransformCase& c = GetParam();
    makeRenderer(100, 100);
    Texture2D* tex = Texture2D::createWithImage(quadrants(20, 20));
    ASSERT_NE(tex, nullptr);
    Sprite* s = Sprite::createWithTexture(tex);
    ASSERT_NE(s, nullptr);
    s->setPosition(c.position);
    s->setAnchorPoint(c.anchor);
    s->setRotation(c.rotation);
    s->setScaleX(c.scaleX);
    s->setScaleY(c.scaleY);
    s->setFlippedX(c.flipX);
    s->setFlippedY(c.flipY);
    Image img = render(s);
    for (const Probe& p : c.probes) EXPECT_TRUE(near(at(img, p.x, p.y), p.want)) << c.name << " at " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteTransform,
    ::testing::Values(
        // Centred on (50,50): x 40..60, y 40..60; top-left quadrant red.
        TransformCase{"plain", {50, 50}, {0.5f, 0.5f}, 0, 1, 1, false, false,
                      {{45, 55, RED}, {55, 55, GREEN}, {45, 45, BLUE}, {55, 45, WHITE}, {35, 50, BLACK}, {65, 50, BLACK}}},
        // Anchor (0,0): the lower-left corner sits at the position.
        TransformCase{"anchor00", {10, 10}, {0, 0}, 0, 1, 1, false, false,
                      {{15, 25, RED}, {25, 15, WHITE}, {5, 5, BLACK}, {35, 35, BLACK}}},
        TransformCase{"flipX", {50, 50}, {0.5f, 0.5f}, 0, 1, 1, true, false,
                      {{45, 55, GREEN}, {55, 55, RED}, {45, 45, WHITE}, {55, 45, BLUE}}},
        TransformCase{"flipY", {50, 50}, {0.5f, 0.5f}, 0, 1, 1, false, true,
                      {{45, 55, BLUE}, {55, 55, WHITE}, {45, 45, RED}, {55, 45, GREEN}}},
        // 90 degrees clockwise: the top-left (red) quadrant moves to the top-right.
        TransformCase{"rotate90", {50, 50}, {0.5f, 0.5f}, 90, 1, 1, false, false,
                      {{55, 55, RED}, {55, 45, GREEN}, {45, 55, BLUE}, {45, 45, WHITE}}},
        // Flipped, then turned: green (top-left once flipped) ends top right.
        TransformCase{"flipXRotate90", {50, 50}, {0.5f, 0.5f}, 90, 1, 1, true, false,
                      {{55, 55, GREEN}, {55, 45, RED}, {45, 45, BLUE}, {45, 55, WHITE}}},
        TransformCase{"flipYRotate270", {50, 50}, {0.5f, 0.5f}, 270, 1, 1, false, true,
                      {{45, 45, BLUE}, {45, 55, WHITE}, {55, 55, GREEN}, {55, 45, RED}}},
        // Scale 2 spans 30..70; a probe at 33 is inside, one at 27 outside.
        TransformCase{"scale2", {50, 50}, {0.5f, 0.5f}, 0, 2, 2, false, false,
                      {{33, 67, RED}, {67, 33, WHITE}, {27, 50, BLACK}, {73, 50, BLACK}}},
        // Non-uniform scale: 40 wide (30..70), 10 high (45..55).
        TransformCase{"scaleXY", {50, 50}, {0.5f, 0.5f}, 0, 2, 0.5f, false, false,
                      {{33, 52, RED}, {67, 48, WHITE}, {50, 58, BLACK}, {50, 42, BLACK}}}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

Sprite* solid(const Color4B& c, int w = 20, int h = 20) {
    return Sprite::createWithTexture(Texture2D::createWithImage(Image(w, h, c)));
}

class SpriteOrder : public RenderTest {};

TEST_F(SpriteOrder, HigherZDrawsAboveRegardlessOfArrival) {
    makeRenderer(60, 60);
    Node* root = Node::create();
    Sprite* red = solid(RED);
    Sprite* blue = solid(BLUE);
    red->setPosition(30, 30);
    blue->setPosition(35, 30);
    root->addChild(red, 1);
    root->addChild(blue, 0);  // arrives later but lower z
    Image img = render(root);
    EXPECT_TRUE(near(at(img, 37, 30), RED));
    EXPECT_TRUE(near(at(img, 43, 30), BLUE));  // only blue covers here
}

TEST_F(SpriteOrder, EqualZLaterArrivalWinsAndReorderMovesLast) {
    makeRenderer(60, 60);
    Node* root = Node::create();
    Sprite* red = solid(RED);
    Sprite* blue = solid(BLUE);
    red->setPosition(30, 30);
    blue->setPosition(30, 30);
    root->addChild(red);
    root->addChild(blue);
    EXPECT_TRUE(near(at(render(root), 30, 30), BLUE));
    red->setLocalZOrder(5);
    red->setLocalZOrder(0);  // back to equal z with a new arrival: now last
    EXPECT_TRUE(near(at(render(root), 30, 30), RED));
}

TEST_F(SpriteOrder, NegativeZChildDrawsBelowParent) {
    makeRenderer(60, 60);
    Sprite* parent = solid(RED);
    parent->setPosition(30, 30);
    Sprite* under = solid(BLUE, 40, 40);
    under->setPosition(10, 10);  // parent space: centred on the parent's centre
    parent->addChild(under, -1);
    Sprite* over = solid(GREEN, 6, 6);
    over->setPosition(10, 10);
    parent->addChild(over, 1);
    Image img = render(parent);
    EXPECT_TRUE(near(at(img, 24, 36), RED));    // parent covers the blue child
    EXPECT_TRUE(near(at(img, 14, 30), BLUE));   // blue shows outside the parent
    EXPECT_TRUE(near(at(img, 30, 30), GREEN));  // positive z above the parent
}

TEST_F(SpriteOrder, OpacityCascadesOnlyWhenEnabled) {
    makeRenderer(60, 30);
    Node* root = Node::create();
    Node* fading = Node::create();
    fading->setCascadeOpacityEnabled(true);
    fading->setOpacity(128);
    Node* plain = Node::create();
    plain->setOpacity(128);  // cascade off: children unaffected
    root->addChild(fading);
    root->addChild(plain);
    Sprite* a = solid(WHITE);
    a->setPosition(15, 15);
    fading->addChild(a);
    Sprite* b = solid(WHITE);
    b->setPosition(45, 15);
    plain->addChild(b);
    a->setOpacity(128);  // own 128 x parent 128 / 255
    Image img = render(root);
    int expected = 255 * 128 / 255 * 128 / 255;
    EXPECT_TRUE(near(at(img, 15, 15), Color4B(uint8_t(expected), uint8_t(expected), uint8_t(expected), 255), 4));
    EXPECT_TRUE(near(at(img, 45, 15), WHITE));
}

TEST_F(SpriteOrder, ColourTintsAndAdditiveBlendAdds) {
    makeRenderer(60, 30);
    Node* root = Node::create();
    Sprite* tinted = solid(WHITE);
    tinted->setColor(Color3B(255, 0, 0));
    tinted->setPosition(15, 15);
    root->addChild(tinted);
    Sprite* base = solid(Color4B(100, 0, 0, 255));
    base->setPosition(45, 15);
    root->addChild(base);
    Sprite* glow = solid(Color4B(0, 100, 0, 255));
    glow->setBlendFunc(BlendFunc::ADDITIVE);
    glow->setPosition(45, 15);
    root->addChild(glow);
    Image img = render(root);
    EXPECT_TRUE(near(at(img, 15, 15), RED));
    EXPECT_TRUE(near(at(img, 45, 15), Color4B(100, 100, 0, 255)));
}

TEST_F(SpriteOrder, InvisibleNodesAndTheirChildrenAreSkipped) {
    makeRenderer(40, 40);
    Sprite* s = solid(RED);
    s->setPosition(20, 20);
    s->addChild(solid(BLUE));
    s->setVisible(false);
    Image img = render(s);
    EXPECT_TRUE(near(at(img, 20, 20), BLACK));
    EXPECT_TRUE(near(at(img, 10, 10), BLACK));
}

}  // namespace

namespace {

// A texture rect reaching past the texture (bad content) draws without reading outside it.
TEST_F(SpriteOrder, RectBeyondTheTextureIsHarmless) {
    makeRenderer(60, 60);
    Sprite* s = Sprite::createWithTexture(Texture2D::createWithImage(Image(8, 8, RED)), Rect(4, 4, 40, 40));
    ASSERT_NE(s, nullptr);
    s->setRotation(10);
    s->setPosition(30, 30);
    Image img = render(s);
    EXPECT_TRUE(near(at(img, 30, 30), RED));
    EXPECT_EQ(s->getContentSize(), Size(40, 40));
}

}  // namespace
