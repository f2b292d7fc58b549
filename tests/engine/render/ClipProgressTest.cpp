// Stencil and rectangle clipping, progress timers, draw nodes, nine-slice sprites and
// gradient layers on the software renderer.
#include "RenderTestSupport.h"
#include "render/ClippingNode.h"
#include "render/DrawNode.h"
#include "render/LayerGradient.h"
#include "render/ProgressTimer.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"

using namespace rt;

namespace {

// Shared by all suites in this file, not just the clipping ones.
class ClipTest : public RenderTest {};

// A one-colour sprite whose content size equals the picture's. Tests place it by its centre, so a
// 20x20 one at (40, 30) covers 30..50 x 20..40.
Sprite* solid(const Color4B& c, int w, int h) {
    return Sprite::createWithTexture(Texture2D::createWithImage(Image(w, h, c)));
}

// A 40x20 stencil: left half alpha 255, right half alpha 100 (about 0.39).
Sprite* twoAlphaStencil() {
    Image img(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) img.setPixel(x, y, Color4B(255, 255, 255, x < 20 ? 255 : 100));
    return Sprite::createWithTexture(Texture2D::createWithImage(img));
}

// One row of the table below. The name also becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct StencilCase {
    const char* name;
    float threshold;
    bool inverted;
    bool leftShown, rightShown, outsideShown;
};

class StencilClip : public ClipTest, public ::testing::WithParamInterface<StencilCase> {};

// Content: a red 80x60 sprite covering the whole frame; stencil centred at (40, 30).
TEST_P(StencilClip, ContentShowsWhereTheStencilPassesTheThreshold) {
    const StencilCase& c = GetParam();
    makeRenderer(80, 60);
    Sprite* stencil = twoAlphaStencil();
    // The stencil now covers 20..60 x 20..40. The probe at x 30 falls in its opaque half and x 50
    // in its weak half; (5, 5) and (40, 50) lie outside, the latter straight above it.
    stencil->setPosition(40, 30);
    ClippingNode* clip = ClippingNode::create(stencil);
    ASSERT_NE(clip, nullptr);
    clip->setAlphaThreshold(c.threshold);
    clip->setInverted(c.inverted);
    Sprite* content = solid(RED, 80, 60);
    content->setPosition(40, 30);
    clip->addChild(content);
    Image img = render(clip);
    EXPECT_TRUE(near(at(img, 30, 30), c.leftShown ? RED : BLACK)) << c.name;
    EXPECT_TRUE(near(at(img, 50, 30), c.rightShown ? RED : BLACK)) << c.name;
    EXPECT_TRUE(near(at(img, 5, 5), c.outsideShown ? RED : BLACK)) << c.name;
    EXPECT_TRUE(near(at(img, 40, 50), c.outsideShown ? RED : BLACK)) << c.name;
}

// The weak half has alpha 100 / 255, about 0.39: it fails a threshold of 0.5 and passes 0.2. A
// threshold of 1 ignores alpha and takes the whole stencil area, so "full" shows both halves.
// Inverting swaps shown and hidden, including everything outside the stencil.
INSTANTIATE_TEST_SUITE_P(Cases, StencilClip,
                         ::testing::Values(StencilCase{"full", 1.0f, false, true, true, false},
                                           StencilCase{"half", 0.5f, false, true, false, false},
                                           StencilCase{"low", 0.2f, false, true, true, false},
                                           StencilCase{"invertedHalf", 0.5f, true, false, true, true},
                                           StencilCase{"invertedFull", 1.0f, true, false, false, true}),
                         [](const ::testing::TestParamInfo<StencilCase>& i) { return std::string(i.param.name); });

TEST_F(ClipTest, ThresholdOneCountsTransparentStencilTexelsToo) {
    makeRenderer(80, 60);
    // Only a threshold of 1 skips the alpha test. At 0.05 a texel with alpha 0 still fails, so
    // nothing shows even in the stencil's middle.
    for (float threshold : {1.0f, 0.05f}) {
        Sprite* stencil = solid(Color4B(0, 0, 0, 0), 20, 20);  // fully transparent picture
        stencil->setPosition(40, 30);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(threshold);
        Sprite* content = solid(RED, 80, 60);
        content->setPosition(40, 30);
        clip->addChild(content);
        Image img = render(clip);
        EXPECT_TRUE(near(at(img, 40, 30), threshold >= 1.0f ? RED : BLACK)) << threshold;
        EXPECT_TRUE(near(at(img, 60, 30), BLACK)) << threshold;
    }
}

TEST_F(ClipTest, StencilFollowsTheClippingNodeTransformAndIsNotDrawn) {
    makeRenderer(80, 60);
    DrawNode* stencil = DrawNode::create();
    // Green differs from both the content and the background, so a stencil that got drawn would be
    // noticed.
    stencil->drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F(0, 1, 0, 1));
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(50, 20);  // the stencil covers 50..60 x 20..30 in the window
    Sprite* content = solid(RED, 80, 60);
    content->setPosition(-10, 10);  // content centred on (40, 30) in the window
    clip->addChild(content);
    Image img = render(clip);
    EXPECT_TRUE(near(at(img, 55, 25), RED));  // never the stencil's green
    // The content covers the whole window, so black here and at (55, 35) is due to the stencil
    // alone: one point is left of it, the other above.
    EXPECT_TRUE(near(at(img, 45, 25), BLACK));
    EXPECT_TRUE(near(at(img, 55, 35), BLACK));
}

TEST_F(ClipTest, InvertedClipWithoutStencilShowsEverythingPlainOneNothing) {
    makeRenderer(40, 40);
    // No stencil, an empty node, and a draw node with nothing drawn yet all cover nothing.
    for (int kind = 0; kind < 3; ++kind) {
        for (bool inverted : {true, false}) {
            // create() must accept a null stencil. The three kinds have to behave alike: with
            // nothing covered, a plain clip hides all content and an inverted one shows all of it.
            Node* stencil = kind == 0 ? nullptr : kind == 1 ? Node::create() : DrawNode::create();
            ClippingNode* clip = ClippingNode::create(stencil);
            clip->setInverted(inverted);
            // The draw node goes through the alpha test with 0.5, the other two kinds through the
            // threshold of 1 that ignores alpha.
            clip->setAlphaThreshold(kind == 2 ? 0.5f : 1.0f);
            Sprite* s = solid(BLUE, 20, 20);
            s->setPosition(20, 20);
            clip->addChild(s);
            Image img = render(clip);
            EXPECT_TRUE(near(at(img, 20, 20), inverted ? BLUE : BLACK)) << kind << " " << inverted;
            // The sprite covers 10..30 on both axes, so this point near its corner checks that the
            // content is shown or hidden as a whole.
            EXPECT_TRUE(near(at(img, 12, 27), inverted ? BLUE : BLACK)) << kind << " " << inverted;
        }
    }
}

TEST_F(ClipTest, RectangleClipCutsChildrenToTheWorldBox) {
    makeRenderer(80, 60);
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 20, 20));
    clip->setPosition(30, 20);  // window box 30..50 x 20..40
    Sprite* s = solid(GREEN, 60, 60);
    // Local (10, 10) is window (40, 30), so the sprite spans 10..70 x 0..60. Both black probes lie
    // on the sprite but outside the box, and only the clip can blank them.
    s->setPosition(10, 10);
    clip->addChild(s);
    Image img = render(clip);
    EXPECT_TRUE(near(at(img, 40, 30), GREEN));
    EXPECT_TRUE(near(at(img, 25, 30), BLACK));
    EXPECT_TRUE(near(at(img, 40, 45), BLACK));
    // Renders the same node again: with clipping off, the point that was just cut away must come
    // back.
    clip->setClippingEnabled(false);
    EXPECT_TRUE(near(at(render(clip), 25, 30), GREEN));
}

// Clip boxes far beyond the target (a layout may give a panel any size) clip to the target.
TEST_F(ClipTest, HugeClipBoxesCutToTheTarget) {
    makeRenderer(80, 60);
    // 3e38 is close to the largest float, and 3e38f * 2 overflows to infinity, so these boxes have
    // edges that fit no integer pixel range. "from far left" ends at -3e38 + 3e38 = 0, exactly the
    // target's left edge, and must therefore show nothing.
    struct Case {
        const char* name;
        Rect box;
        bool shown;
    } cases[] = {{"covering", Rect(-3e38f, -3e38f, 3e38f * 2, 3e38f * 2), true},
                 {"from far left", Rect(-3e38f, 0, 3e38f, 60), false},
                 {"to far right", Rect(0, 0, 3e38f, 3e38f), true},
                 {"far away", Rect(1e30f, 1e30f, 10, 10), false}};
    for (const Case& c : cases) {
        ClippingRectangleNode* clip = ClippingRectangleNode::create(c.box);
        Sprite* s = solid(GREEN, 80, 60);
        s->setPosition(40, 30);
        clip->addChild(s);
        Image img = render(clip);
        EXPECT_TRUE(near(at(img, 40, 30), c.shown ? GREEN : BLACK)) << c.name;
        // A second probe close to the top left corner, so a box cut too tightly at the target's
        // edges would fail.
        EXPECT_TRUE(near(at(img, 1, 58), c.shown ? GREEN : BLACK)) << c.name;
    }
}

// A 40x40 timer centred on (30, 30): quadrants are probed 8 px from the centre.
struct ProgressCase {
    // Used as the test name's suffix, so it must be unique and made of letters and digits.
    const char* name;
    ProgressTimer::Type type;
    float percentage;
    bool reverse;
    // Both are fractions per axis. For bars, the midpoint is the point the bar grows from, and a
    // rate of 0 on an axis keeps the full extent there; the radial rows all use the centre.
    Vec2 midpoint, rate;
    // Which of the four probes should be white.
    bool topRight, bottomRight, bottomLeft, topLeft;
};

class Progress : public ClipTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, CoversTheExpectedQuadrants) {
    const ProgressCase& c = GetParam();
    makeRenderer(60, 60);
    ProgressTimer* timer = ProgressTimer::create(solid(WHITE, 40, 40));
    // The timer covers 10..50 on both axes, so the probes at 22 and 38 are well inside it and
    // black there means not yet revealed.
    ASSERT_NE(timer, nullptr);
    timer->setType(c.type);
    timer->setReverseDirection(c.reverse);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percentage);
    timer->setPosition(30, 30);
    Image img = render(timer);
    EXPECT_TRUE(near(at(img, 38, 38), c.topRight ? WHITE : BLACK)) << c.name << " top right";
    EXPECT_TRUE(near(at(img, 38, 22), c.bottomRight ? WHITE : BLACK)) << c.name << " bottom right";
    EXPECT_TRUE(near(at(img, 22, 22), c.bottomLeft ? WHITE : BLACK)) << c.name << " bottom left";
    EXPECT_TRUE(near(at(img, 22, 38), c.topLeft ? WHITE : BLACK)) << c.name << " top left";
}

using T = ProgressTimer::Type;
INSTANTIATE_TEST_SUITE_P(
    Cases, Progress,
    ::testing::Values(ProgressCase{"radial25", T::RADIAL, 25, false, {0.5f, 0.5f}, {1, 1}, true, false, false, false},
                      ProgressCase{"radial50", T::RADIAL, 50, false, {0.5f, 0.5f}, {1, 1}, true, true, false, false},
                      ProgressCase{"radial75", T::RADIAL, 75, false, {0.5f, 0.5f}, {1, 1}, true, true, true, false},
                      ProgressCase{"radialReverse25", T::RADIAL, 25, true, {0.5f, 0.5f}, {1, 1}, false, false, false,
                                   true},
                      ProgressCase{"radial0", T::RADIAL, 0, false, {0.5f, 0.5f}, {1, 1}, false, false, false, false},
                      ProgressCase{"barFromLeft", T::BAR, 50, false, {0, 0.5f}, {1, 0}, false, false, true, true},
                      ProgressCase{"barFromBottom", T::BAR, 50, false, {0.5f, 0}, {0, 1}, false, true, true, false},
                      ProgressCase{"barFull", T::BAR, 100, false, {0, 0}, {1, 0}, true, true, true, true},
                      // Midpoint (0, 0) with rate (1, 0) also reveals from the left.
                      ProgressCase{"barFromLeftCorner", T::BAR, 50, false, {0, 0}, {1, 0}, false, false, true, true},
                      ProgressCase{"barFromRight", T::BAR, 50, false, {1, 0.5f}, {1, 0}, true, true, false, false},
                      ProgressCase{"barFromTop", T::BAR, 50, false, {0.5f, 1}, {0, 1}, true, false, false, true},
                      // From the centre outwards: 25 % spans x 25..35, inside the probes.
                      ProgressCase{"barFromCentre", T::BAR, 25, false, {0.5f, 0.5f}, {1, 0}, false, false, false,
                                   false},
                      ProgressCase{"barBothAxes", T::BAR, 50, false, {0, 0}, {1, 1}, false, false, true, false}),
    [](const ::testing::TestParamInfo<ProgressCase>& i) { return std::string(i.param.name); });

TEST_F(ClipTest, ProgressActionsDriveThePercentage) {
    ProgressTimer* timer = ProgressTimer::create(solid(WHITE, 4, 4));
    // Has to be set before startWithTarget(), as ProgressTo takes its starting value from the
    // timer.
    timer->setPercentage(20);
    ProgressTo* to = ProgressTo::create(1.0f, 60);
    to->startWithTarget(timer);
    // update() takes the fraction done, not seconds: 20 + (60 - 20) * 0.5 = 40.
    to->update(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 40);
    ProgressFromTo* fromTo = ProgressFromTo::create(1.0f, 100, 0);
    fromTo->startWithTarget(timer);
    // The given start of 100 replaces the timer's current 40: 100 + (0 - 100) * 0.25 = 75.
    fromTo->update(0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 75);
    // Values above the range are clamped to 100.
    timer->setPercentage(250);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
}

TEST_F(ClipTest, DrawNodePrimitivesFillTheirShapesAndClearEmpties) {
    makeRenderer(100, 60);
    DrawNode* d = DrawNode::create();
    d->drawSolidCircle(Vec2(20, 30), 10, 0, 40, Color4F(1, 0, 0, 1));
    d->drawSolidRect(Vec2(40, 20), Vec2(60, 40), Color4F(0, 1, 0, 1));
    d->drawSegment(Vec2(70, 10), Vec2(90, 50), 3, Color4F(0, 0, 1, 1));
    d->drawDot(Vec2(95, 5), 2, Color4F(1, 1, 1, 1));
    Image img = render(d);
    EXPECT_TRUE(near(at(img, 20, 30), RED));
    EXPECT_TRUE(near(at(img, 27, 30), RED));
    // The offset from the centre is (8, 8), about 11.3 px, just beyond the radius of 10.
    EXPECT_TRUE(near(at(img, 28, 38), BLACK));  // outside the circle, inside its box
    EXPECT_TRUE(near(at(img, 50, 30), GREEN));
    EXPECT_TRUE(near(at(img, 80, 30), BLUE));
    // A corner of the segment's bounding box, far from the line itself; (80, 30) above is the
    // line's middle.
    EXPECT_TRUE(near(at(img, 70, 50), BLACK));
    EXPECT_TRUE(near(at(img, 95, 5), WHITE));
    d->clear();
    // clear() must drop the stored geometry, and the render after it shows that nothing of the old
    // shapes is still drawn.
    EXPECT_EQ(d->getTriangleCount(), 0u);
    EXPECT_TRUE(near(at(render(d), 50, 30), BLACK));
}

TEST_F(ClipTest, NineSliceKeepsCornersAndGreyStateAppliesToEverySlice) {
    makeRenderer(120, 60);
    // 30x30 picture: 10 px red border, green centre.
    Image pic(30, 30, RED);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) pic.setPixel(x, y, GREEN);
    writePng("panel.png", pic);
    // The rectangle is the centre slice within the picture. It leaves 10 px on each side as caps,
    // which the insets below report.
    Scale9Sprite* s = Scale9Sprite::create(Rect(10, 10, 10, 10), "panel.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOriginalSize(), Size(30, 30));
    EXPECT_FLOAT_EQ(s->getInsetLeft(), 10);
    EXPECT_FLOAT_EQ(s->getInsetBottom(), 10);
    // Caps stay 10 px, so the centre slice is stretched from 10x10 to 80x20.
    s->setPreferredSize(Size(100, 40));
    EXPECT_EQ(s->getContentSize(), Size(100, 40));
    s->setPosition(60, 30);  // covers 10..110 x 10..50
    Image img = render(s);
    EXPECT_TRUE(near(at(img, 15, 15), RED));    // corner keeps 10 px
    EXPECT_TRUE(near(at(img, 21, 30), GREEN));  // the centre starts right after the left cap
    EXPECT_TRUE(near(at(img, 105, 45), RED));
    EXPECT_TRUE(near(at(img, 60, 30), GREEN));
    EXPECT_TRUE(near(at(img, 60, 45), RED));    // top edge stretched, still 10 px high
    s->setState(Scale9Sprite::State::GRAY);
    // Set after the state change, so the grey look has to survive an opacity update.
    s->setOpacity(255);
    Image grey = render(s);
    // Grey is the weighted brightness of the colour: pure green gives 0.587 * 255, rounded to 150,
    // and the red border below 0.299 * 255, rounded to 76.
    int g = int(std::lround(0.587 * 255));
    EXPECT_TRUE(near(at(grey, 60, 30), Color4B(uint8_t(g), uint8_t(g), uint8_t(g), 255), 2));
    int r = int(std::lround(0.299 * 255));
    for (Vec2 p : {Vec2(15, 15), Vec2(105, 45), Vec2(60, 45), Vec2(15, 30)})  // corners and edges too
        EXPECT_TRUE(near(at(grey, p.x, p.y), Color4B(uint8_t(r), uint8_t(r), uint8_t(r), 255), 2)) << p.x << "," << p.y;
    // Colour and opacity reach every slice, also from a cascading parent.
    s->setState(Scale9Sprite::State::NORMAL);
    Node* parent = Node::create();
    // Only the parent gets the cascade flags here; the sprite has to hand the result on to its
    // slices by itself.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->addChild(s);
    // Colours multiply per channel: red times magenta stays red, while green times magenta is
    // black. Opacity 128 over black then halves the red to 128.
    parent->setColor(Color3B(255, 0, 255));
    parent->setOpacity(128);
    Image tinted = render(parent);
    EXPECT_TRUE(near(at(tinted, 15, 15), Color4B(128, 0, 0, 255), 3));  // half-opaque red over black
    EXPECT_TRUE(near(at(tinted, 60, 45), Color4B(128, 0, 0, 255), 3));
    EXPECT_TRUE(near(at(tinted, 60, 30), BLACK));  // green times magenta
    // A picture that can't be loaded yields null, not an empty sprite.
    EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
}

TEST_F(ClipTest, GradientRunsFromStartAtTopToEndAtBottom) {
    makeRenderer(40, 40);
    LayerGradient* g = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    ASSERT_NE(g, nullptr);
    g->setContentSize(Size(40, 40));
    Image img = render(g);
    // y counts upwards, so 38 is near the top. The pixel's centre is 1.5 px from the edge, about 4
    // % of the way, which shifts each channel by roughly 10; the limits of 230 and 25 leave room
    // for that.
    Color4B top = at(img, 20, 38), bottom = at(img, 20, 1);
    EXPECT_GT(top.r, 230);
    EXPECT_LT(top.b, 25);
    EXPECT_GT(bottom.b, 230);
    EXPECT_LT(bottom.r, 25);
}

}  // namespace
