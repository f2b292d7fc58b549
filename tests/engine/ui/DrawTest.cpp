// What panels and scroll views hand the renderer: the background fill with its own opacity
// and the clip rectangles around their children, in window coordinates.
#include "UiTestSupport.h"
#include "scene/Renderer.h"
#include "ui/ExtScrollView.h"
#include "ui/UILayout.h"

namespace uitest {
namespace {

// Records fills and clip pushes; draws nothing.
class RecordingRenderer : public Renderer {
  public:
    void beginFrame(const Color4B&) override {}
    void endFrame() override {}
    void drawSolidRect(const AffineTransform& world, const Rect& local, const Color4B& color,
                       const BlendFunc&) override {
        // Storing the transformed rectangle lets tests compare window positions. The local
        // rectangle alone would not show where a panel sits.
        fills.push_back({world.applyToRect(local), color});
    }
    void pushClipRect(const Rect& worldRect) override {
        // The list keeps each push, even after its pop, until a test clears it, while depth gives
        // the nesting at this moment.
        clips.push_back(worldRect);
        ++depth;
    }
    void popClipRect() override { --depth; }

    struct Fill {
        Rect rect;
        Color4B color;
    };
    std::vector<Fill> fills;
    std::vector<Rect> clips;
    int depth = 0;
};

// A node that notes the clip depth it is drawn at.
class Probe : public Node {
  public:
    // Autorelease leaves ownership to the parent the probe is added to. The recorder is held as a
    // plain pointer, so it must outlive every visit that draws the probe.
    static Probe* make(RecordingRenderer* r) {
        auto* p = new Probe();
        p->init();
        p->rec = r;
        p->autorelease();
        return p;
    }
    void draw(Renderer*, const AffineTransform&) override { depthAtDraw = rec->depth; }
    RecordingRenderer* rec = nullptr;
    // Stays at -1 if the probe is never drawn, which keeps that case apart from being drawn at
    // depth 0.
    int depthAtDraw = -1;
};

using DrawTest = UiTest;

TEST_F(DrawTest, PanelFillsItsRectAndClipsItsChildren) {
    RecordingRenderer rec;
    auto* panel = ui::Layout::create();
    panel->setContentSize(Size(100, 50));
    panel->setPosition(Vec2(30, 40));
    panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(Color3B(10, 20, 30));
    panel->setBackGroundColorOpacity(128);
    panel->setOpacity(128);
    Probe* probe = Probe::make(&rec);
    panel->addChild(probe);
    scene->addChild(panel);

    scene->visit(&rec, AffineTransform::identity());
    ASSERT_EQ(rec.fills.size(), 1u);
    EXPECT_EQ(rec.fills[0].rect, Rect(30, 40, 100, 50));
    EXPECT_EQ(rec.fills[0].color.r, 10);
    // The fill's own opacity and the node's are multiplied: 128 * 128 / 255 is 64 in integer
    // arithmetic.
    EXPECT_EQ(rec.fills[0].color.a, 128 * 128 / 255);
    EXPECT_TRUE(rec.clips.empty());
    EXPECT_EQ(probe->depthAtDraw, 0);

    panel->setClippingEnabled(true);
    rec.fills.clear();
    scene->visit(&rec, AffineTransform::identity());
    ASSERT_EQ(rec.clips.size(), 1u);
    EXPECT_EQ(rec.clips[0], Rect(30, 40, 100, 50));
    // The probe was drawn between push and pop, and the final depth of 0 shows that the two were
    // balanced.
    EXPECT_EQ(probe->depthAtDraw, 1);
    EXPECT_EQ(rec.depth, 0);

    // Without a background type there is no fill at all, not even a transparent one.
    panel->setBackGroundColorType(ui::Layout::BackGroundColorType::NONE);
    rec.fills.clear();
    scene->visit(&rec, AffineTransform::identity());
    EXPECT_TRUE(rec.fills.empty());
}

TEST_F(DrawTest, ExtensionScrollViewClipsToItsViewUnlessTurnedOff) {
    RecordingRenderer rec;
    auto* view = extension::ScrollView::create(Size(120, 60));
    // This sets the size of the scrolled content. The view stays 120 x 60, as the clip rectangle
    // below confirms.
    view->setContentSize(Size(120, 600));
    view->setPosition(Vec2(10, 20));
    Probe* probe = Probe::make(&rec);
    view->addChild(probe);
    scene->addChild(view);
    EXPECT_TRUE(view->isClippingToBounds());
    EXPECT_TRUE(view->isBounceable());
    scene->visit(&rec, AffineTransform::identity());
    ASSERT_EQ(rec.clips.size(), 1u);
    EXPECT_EQ(rec.clips[0], Rect(10, 20, 120, 60));
    EXPECT_EQ(probe->depthAtDraw, 1);
    view->setClippingToBounds(false);
    scene->visit(&rec, AffineTransform::identity());
    // The list was not cleared, so a count still at 1 means the second visit pushed no clip.
    EXPECT_EQ(rec.clips.size(), 1u);
    EXPECT_EQ(probe->depthAtDraw, 0);
}

} // namespace
} // namespace uitest
