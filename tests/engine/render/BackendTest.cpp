// Backend selection: the three modes, the window view on SDL's dummy video driver, clip
// rectangles and layers of the software renderer, and drawing-free visits in no-render mode.
#include <SDL.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "render/RenderSetup.h"
#include "render/SdlGLView.h"
#include "render/Sprite.h"

using namespace rt;

namespace {

// Adds nothing to RenderTest; it only gives these tests their own suite name.
class BackendTest : public RenderTest {};

TEST_F(BackendTest, ModesGiveTheRightKindOfRenderer) {
    // Without drawing there is still a view size, so layout code can rely on it; only reading
    // pixels back is refused.
    auto none = createRenderer(RenderMode::None, 30, 20);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->drawsPixels());
    EXPECT_EQ(none->getViewSize(), Size(30, 20));
    Image img;
    EXPECT_FALSE(none->readPixels(img));
    auto off = createRenderer(RenderMode::Offscreen, 30, 20);
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(off->drawsPixels());
    EXPECT_EQ(off->getViewSize(), Size(30, 20));
}

TEST_F(BackendTest, WindowViewOnTheDummyDriverDraws) {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlGLView* view = SdlGLView::createWithRect("test", Rect(0, 0, 48, 32));
    if (!view) GTEST_SKIP() << "no SDL video driver usable here: " << SDL_GetError();
    ASSERT_TRUE(view->isOpenGLReady());
    EXPECT_EQ(view->getFrameSize(), Size(48, 32));
    Renderer* r = view->getRenderer();
    ASSERT_NE(r, nullptr);
    r->beginFrame(Color4B::BLACK);
    // Fills the left half of the 48 px wide view, so the probes at x 10 and x 40 fall on either
    // side of the edge at 24.
    r->drawSolidRect(AffineTransform::identity(), Rect(0, 0, 24, 32), RED, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    Image img;
    ASSERT_TRUE(r->readPixels(img));
    EXPECT_TRUE(near(at(img, 10, 10), RED));
    EXPECT_TRUE(near(at(img, 40, 10), BLACK));
    r->endFrame();
    view->end();
    // The view is still queried here, so end() must leave the object itself alive.
    EXPECT_FALSE(view->isOpenGLReady());
}

TEST_F(BackendTest, ClipRectanglesNestByIntersection) {
    makeRenderer(40, 40);
    renderer->beginFrame(Color4B::BLACK);
    renderer->pushClipRect(Rect(0, 0, 20, 40));
    renderer->pushClipRect(Rect(10, 0, 30, 20));  // together: 10..20 x 0..20
    // The rectangle covers the whole target, so any black left comes from the clips. The probes
    // (5, 10) and (15, 30) lie inside the first clip but outside the second, and show that both
    // apply together.
    renderer->drawSolidRect(AffineTransform::identity(), Rect(0, 0, 40, 40), WHITE, BlendFunc::ALPHA_PREMULTIPLIED);
    renderer->popClipRect();
    renderer->popClipRect();
    // Lies outside both clip rectangles, so it appears only if both pops took effect.
    renderer->drawSolidRect(AffineTransform::identity(), Rect(30, 30, 10, 10), BLUE, BlendFunc::ALPHA_PREMULTIPLIED);
    Image img;
    ASSERT_TRUE(renderer->readPixels(img));
    EXPECT_TRUE(near(at(img, 15, 10), WHITE));
    EXPECT_TRUE(near(at(img, 5, 10), BLACK));
    EXPECT_TRUE(near(at(img, 15, 30), BLACK));
    EXPECT_TRUE(near(at(img, 35, 35), BLUE));  // clip gone after the pops
}

TEST_F(BackendTest, LayersCaptureOnlyWhatIsDrawnInsideThem) {
    makeRenderer(40, 40);
    renderer->beginFrame(Color4B::BLACK);
    // The layer covers view x 10..30, and its image counts from its own corner. The drawing below
    // ends at view x 15, which is layer x 5: column 2 is painted and column 10 stays empty.
    ASSERT_TRUE(renderer->pushLayer(Rect(10, 10, 20, 10)));
    renderer->drawSolidRect(AffineTransform::identity(), Rect(0, 0, 15, 40), Color4B(0, 255, 0, 128),
                            BlendFunc::ALPHA_NON_PREMULTIPLIED);
    Image layer;
    ASSERT_TRUE(renderer->popLayer(layer));
    EXPECT_EQ(layer.getWidth(), 20);
    EXPECT_EQ(layer.getHeight(), 10);
    EXPECT_TRUE(near(layer.pixel(2, 5), Color4B(0, 255, 0, 128), 2));  // straight alpha
    EXPECT_EQ(layer.pixel(10, 5).a, 0);
    Image view;
    // View point (12, 15) lies inside the painted part of the layer, so it would be green if the
    // drawing had leaked through.
    ASSERT_TRUE(renderer->readPixels(view));
    EXPECT_TRUE(near(at(view, 12, 15), BLACK));  // nothing reached the view
}

TEST_F(BackendTest, NoRenderVisitsRunWithoutDrawing) {
    NullRenderer none(100, 100);
    Sprite* s = Sprite::createWithTexture(Texture2D::createWithImage(Image(8, 8, RED)));
    s->setPosition(50, 50);
    none.beginFrame(Color4B::BLACK);
    s->visit(&none, AffineTransform::identity());
    none.endFrame();
    EXPECT_EQ(none.framesBegun(), 1);
    EXPECT_EQ(s->getContentSize(), Size(8, 8));  // sizes are known without drawing
    // A visit must also cope with having no renderer at all.
    s->visit(nullptr, AffineTransform::identity());
}

}  // namespace

namespace {

// The director is a singleton, so what install() sets outlives a call; uninstall() at the end
// takes the renderer off it again.
TEST_F(BackendTest, SetupInstallsViewAndRendererOnTheDirector) {
    EXPECT_EQ(RenderSetup::install(RenderMode::Offscreen, "t", 64, 40), RenderMode::Offscreen);
    Director* d = Director::getInstance();
    ASSERT_NE(d->getOpenGLView(), nullptr);
    EXPECT_EQ(d->getWinSize(), Size(64, 40));
    ASSERT_EQ(d->getRenderer(), RenderSetup::renderer());
    EXPECT_TRUE(d->getRenderer()->drawsPixels());
    // Re-installing keeps the view's frame size and swaps the renderer.
    EXPECT_EQ(RenderSetup::install(RenderMode::None, "t"), RenderMode::None);
    // The second install() passed no size, so 64x40 can only come from the view that was already
    // there.
    EXPECT_EQ(d->getRenderer()->getViewSize(), Size(64, 40));
    EXPECT_FALSE(d->getRenderer()->drawsPixels());
    RenderSetup::uninstall();
    EXPECT_EQ(d->getRenderer(), nullptr);
}

}  // namespace
