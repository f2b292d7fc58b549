// Render textures (draw, save, load back), no-render behaviour, screen capture, and a composed
// scene written as a PNG a person can open (also into $QX_SCREENSHOT_DIR when set).
#include <cstdlib>

#include "RenderTestSupport.h"
#include "render/ClippingNode.h"
#include "render/DrawNode.h"
#include "render/Label.h"
#include "render/LayerGradient.h"
#include "render/ProgressTimer.h"
#include "render/RenderTexture.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "scene/GLView.h"
#include "scene/Scene.h"

using namespace rt;

namespace {

// Adds nothing to the fixture, so each test starts with a new temporary folder, new singletons and
// a new autorelease pool, and has to make its own renderer.
class RenderTextureTest : public RenderTest {};

// The sprite comes back as a raw pointer that callers never release; one kept past a pool drain
// needs a reference of its own.
Sprite* solid(const Color4B& c, int w, int h) {
    return Sprite::createWithTexture(Texture2D::createWithImage(Image(w, h, c)));
}

TEST_F(RenderTextureTest, SavedPngLoadsBackWithTheSamePixels) {
    makeRenderer(16, 16);
    Renderer::current() = renderer.get();  // frames draw with pixels
    RenderTexture* rt = RenderTexture::create(32, 24);
    ASSERT_NE(rt, nullptr);
    // Sprites are placed by their centre: this one covers 3 to 13 on both axes, the second 19 to
    // 29 by 11 to 21. They don't overlap, and (30, 2) stays untouched.
    Sprite* a = solid(RED, 10, 10);
    a->setPosition(8, 8);
    Sprite* b = solid(Color4B(0, 0, 255, 128), 10, 10);
    b->setPosition(24, 16);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(a);
    rt->visitNode(b);
    rt->end();
    Image drawn = rt->newImage();
    EXPECT_TRUE(near(at(drawn, 8, 8), RED));
    // Blue stays near 255 at alpha 128, so the image read back holds straight colour, not colour
    // multiplied by alpha.
    EXPECT_TRUE(near(at(drawn, 24, 16), Color4B(0, 0, 255, 128), 2));
    EXPECT_EQ(at(drawn, 30, 2).a, 0);

    ASSERT_TRUE(rt->saveToFile("shot.png"));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(dir + "shot.png"));
    ASSERT_EQ(back.getWidth(), 32);
    ASSERT_EQ(back.getHeight(), 24);
    // Compared exactly and against the drawn image, not the ideal colours: PNG is lossless, so
    // blending tolerance has no place here.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(back.pixel(x, y), drawn.pixel(x, y)) << x << "," << y;
    EXPECT_FALSE(rt->saveToFile("../escape.png"));

    // Saved without alpha: the same colours, every pixel opaque.
    ASSERT_TRUE(rt->saveToFile("shot_rgb.png", false));
    Image rgb;
    ASSERT_TRUE(rgb.initWithImageFile(dir + "shot_rgb.png"));
    EXPECT_EQ(at(rgb, 8, 8), RED);
    EXPECT_EQ(at(rgb, 30, 2).a, 255);
    // Dropping alpha must not blend the colour with black, which would halve this blue to about
    // 128.
    EXPECT_EQ(at(rgb, 24, 16).b, at(drawn, 24, 16).b);
}

TEST_F(RenderTextureTest, BeginWithoutClearKeepsEarlierDrawingAndSpriteOutlivesIt) {
    makeRenderer(16, 16);
    Renderer::current() = renderer.get();
    RefPtr<Sprite> kept;
    {
        RenderTexture* rt = RenderTexture::create(20, 20);
        // This extra reference is given back by the release below, so the drain can end the render
        // texture's life inside this block.
        rt->retain();
        Sprite* a = solid(GREEN, 6, 6);
        a->setPosition(5, 5);
        rt->beginWithClear(0, 0, 0, 1);
        rt->visitNode(a);
        rt->end();
        // The same sprite is drawn again elsewhere; the square at (5, 5) can then only come from
        // the first pass.
        a->setPosition(15, 15);
        rt->begin();
        rt->visitNode(a);
        rt->end();
        // The reference must be taken before the release and drain, or the sprite could go
        // together with its render texture.
        kept = rt->getSprite();
        rt->release();
        pool->drain();  // the render texture is gone now; only the sprite is held
    }
    Image img = kept->getTexture()->getImage();
    EXPECT_TRUE(near(at(img, 5, 5), GREEN));
    EXPECT_TRUE(near(at(img, 15, 15), GREEN));
    EXPECT_TRUE(near(at(img, 15, 5), BLACK));
    // It still draws: centred on (10, 10) its pixels land where they were drawn.
    kept->setPosition(10, 10);
    Image shown = render(kept.get());
    EXPECT_TRUE(near(at(shown, 5, 5), GREEN));
    // An upside-down texture would put the second square at 12 to 18 by 2 to 8 and turn this point
    // green. The frame is only 16 x 16, so samples stay below 16.
    EXPECT_TRUE(near(at(shown, 13, 4), BLACK));
}

TEST_F(RenderTextureTest, NoRenderModeWritesABlankImageOfTheRightSize) {
    NullRenderer none(40, 40);
    Renderer::current() = &none;
    RenderTexture* rt = RenderTexture::create(12, 7);
    rt->beginWithClear(1, 0, 0, 1);
    rt->visitNode(solid(GREEN, 4, 4));
    rt->end();
    ASSERT_TRUE(rt->saveToFile("blank.png"));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(dir + "blank.png"));
    // The size must follow the 12 x 7 render texture, not the 40 x 40 renderer.
    EXPECT_EQ(back.getWidth(), 12);
    EXPECT_EQ(back.getHeight(), 7);
    EXPECT_NE(back.pixel(6, 3), GREEN);
    // The renderer is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    Renderer::current() = nullptr;
}

// A small screen with every drawn kind; written as a PNG that a person can open.
Scene* composedScene(const std::string& dir) {
    Scene* scene = Scene::create();
    LayerGradient* bg = LayerGradient::create(Color4B(30, 40, 90, 255), Color4B(10, 10, 20, 255));
    bg->setContentSize(Size(320, 200));
    scene->addChild(bg);
    // Sprites: a quadrant picture, rotated and flipped copies.
    Texture2D* quad = Texture2D::createWithImage(quadrants(40, 40));
    // Centres fall at x = 40, 90 and 140 with rotations of 0, 30 and 60 degrees; only the last is
    // flipped. The first stays upright because the screenshot test samples its red quadrant.
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(quad);
        s->setPosition(40.0f + 50 * i, 150);
        s->setRotation(30.0f * i);
        s->setFlippedX(i == 2);
        scene->addChild(s);
    }
    // A clipped shape: a striped square cut by a circular stencil.
    DrawNode* circle = DrawNode::create();
    // The stencil is centred on the clipping node's own origin, so it moves with that node to
    // (250, 140).
    circle->drawSolidCircle(Vec2(0, 0), 30, 0, 48, Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(circle);
    clip->setPosition(250, 140);
    Image stripes(70, 70);
    // Diagonal bands: x + y from 0 to 6 gives red, 7 to 13 yellow, and so on. Both colours have
    // red of at least 240, so a check on red holds on either band.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x) stripes.setPixel(x, y, ((x + y) / 7) % 2 ? Color4B(240, 200, 0, 255) : RED);
    Sprite* striped = Sprite::createWithTexture(Texture2D::createWithImage(stripes));
    clip->addChild(striped);
    scene->addChild(clip);
    // A progress arc at 65 %.
    ProgressTimer* timer = ProgressTimer::create(solid(Color4B(80, 220, 120, 255), 60, 60));
    timer->setPercentage(65);
    timer->setPosition(60, 60);
    scene->addChild(timer);
    // Labels.
    Label* title = Label::createWithSystemFont("Composed scene 测试", "Arial", 18);
    title->setPosition(200, 70);
    title->enableOutline(Color4B::BLACK, 1);
    scene->addChild(title);
    Label* small = Label::createWithSystemFont("sprites, clip, progress", "Helvetica", 12);
    small->setTextColor(Color4B(255, 230, 150, 255));
    small->setPosition(200, 45);
    scene->addChild(small);
    // A missing picture's placeholder.
    Sprite* ph = Sprite::createPlaceholder("missing.png", Size(60, 30));
    ph->setPosition(200, 18);
    scene->addChild(ph);
    (void)dir;
    return scene;
}

TEST_F(RenderTextureTest, ComposedSceneScreenshotIsWrittenAndShowsEachPart) {
    Director* director = Director::getInstance();
    director->setOpenGLView(HeadlessGLView::createWithRect("test", Rect(0, 0, 320, 200)));
    makeRenderer(320, 200);
    director->setRenderer(renderer.get());
    Scene* scene = composedScene(dir);
    director->runWithScene(scene);
    // The capture below needs a drawn frame, so the director ticks once after the scene is set.
    director->tick(1.0f / 60);

    ASSERT_TRUE(captureScreenToFile("composed.png"));
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(dir + "composed.png"));
    ASSERT_EQ(shot.getWidth(), 320);
    ASSERT_EQ(shot.getHeight(), 200);
    // The unrotated quadrant sprite at (40,150): red top-left.
    EXPECT_TRUE(near(at(shot, 30, 160), RED));
    // The clip: stripes inside the circle, background just outside its radius.
    Color4B inside = at(shot, 250, 140), outside = at(shot, 250 + 33, 140 + 33);
    EXPECT_GT(inside.r, 200);
    // The offset (33, 33) is about 47 from the centre, beyond the radius of 30 yet within the
    // striped square's half width of 35. Without clipping a stripe would show here with red of 240
    // or more.
    EXPECT_LT(outside.r, 120);
    // The progress arc: covered at 1 o'clock, uncovered at 11 o'clock (65 % sweep).
    EXPECT_TRUE(near(at(shot, 70, 80), Color4B(80, 220, 120, 255), 3));
    // From the timer's centre (60, 60) this point lies about 333 degrees clockwise from the top,
    // past the 234 degrees that 65 % covers; (70, 80) lies at about 27.
    EXPECT_FALSE(near(at(shot, 50, 80), Color4B(80, 220, 120, 255), 30));

    if (const char* out = std::getenv("QX_SCREENSHOT_DIR")) {
        FileUtils::getInstance()->createDirectory(out);
        EXPECT_TRUE(shot.saveToFile(std::string(out) + "/render_composed_scene.png"));
    }
    // TearDown frees the renderer before it destroys the director, so the director must let go of
    // it first.
    director->setRenderer(nullptr);
}

TEST_F(RenderTextureTest, CaptureWithoutPixelsIsBlankOfTheWindowSize) {
    Director* director = Director::getInstance();
    director->setOpenGLView(HeadlessGLView::createWithRect("test", Rect(0, 0, 64, 48)));
    NullRenderer none(64, 48);
    director->setRenderer(&none);
    Renderer::current() = nullptr;
    director->runWithScene(Scene::create());
    director->tick(1.0f / 60);
    Image img = captureScreenImage();
    EXPECT_EQ(img.getWidth(), 64);
    EXPECT_EQ(img.getHeight(), 48);
    // Both pointers refer to a local renderer, while the director lives on until TearDown.
    director->setRenderer(nullptr);
    Renderer::current() = nullptr;
}

}  // namespace
