// The CPU back end against the SDL software renderer it replaced: a table of scenes drawn by
// both must agree on every channel within 2, except within a 1-pixel band of an edge (where
// anti-aliased triangle edges and whole-pixel placement may differ). Also: broken geometry
// stays harmless, the blends the SDL path got wrong, texture copies following pixel updates,
// and a window without an accelerated renderer.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#include "RenderTestSupport.h"
#include "render/ClippingNode.h"
#include "render/DrawNode.h"
#include "render/Label.h"
#include "render/LayerGradient.h"
#include "render/ProgressTimer.h"
#include "render/RenderTexture.h"
#include "render/Scale9Sprite.h"
#include "render/SdlGLView.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "scene/Layer.h"

using namespace rt;

namespace {

// Draws the same scenes with the SDL software renderer and the pixman one and compares the images,
// then drives the pixman renderer alone through broken geometry, blends, texture updates and a
// window. A scene is built once into a Drawing, which is run on each back end. The comparison
// counts pixels that differ and, among these, the ones away from edges in both images; one such
// pixel fails the scene. Renderer::current() is shared state: it must be set before a scene is
// built, and each node frame clears it afterwards.
constexpr int kW = 160, kH = 120;

Sprite* solidSprite(const Color4B& c, int w = 20, int h = 20) {
    return Sprite::createWithTexture(Texture2D::createWithImage(Image(w, h, c)));
}

// The quarters differ in colour, so a wrong flip, turn or texture coordinate shows up as a wrong
// colour.
Sprite* quadrantSprite(int w = 24, int h = 20) { return Sprite::createWithTexture(Texture2D::createWithImage(quadrants(w, h))); }

// A 24 x 24 picture: an opaque orange disc, a half-transparent ring around it, clear corners.
Texture2D* discTexture() {
    Image img(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Distance from the pixel's centre to the middle of the image at (12, 12). Along row
            // 12, x = 19 is 7.5 away and orange, x = 20 is 8.5 away and in the ring, and x = 23 is
            // 11.5 away and left clear.
            float d = std::hypot(x + 0.5f - 12, y + 0.5f - 12);
            if (d < 8) img.setPixel(x, y, Color4B(250, 140, 20, 255));
            else if (d < 11) img.setPixel(x, y, Color4B(40, 200, 240, 128));
        }
    return Texture2D::createWithImage(img);
}

// A backdrop of four flat colours, so blends are checked over different destinations.
Node* backdrop() {
    Node* n = Node::create();
    const Color4B colours[4] = {Color4B(30, 60, 90, 255), Color4B(200, 200, 200, 255), Color4B(120, 20, 60, 255),
                                Color4B(10, 10, 10, 255)};
    for (int i = 0; i < 4; ++i) {
        LayerColor* l = LayerColor::create(colours[i], kW / 2.0f, kH / 2.0f);
        // The low bit of i picks the column and the rest the row: i = 1 lies at (80, 0), i = 2 at
        // (0, 60) and i = 3 at (80, 60). Together the four layers fill the 160 x 120 view.
        l->setPosition(float(i % 2) * kW / 2, float(i / 2) * kH / 2);
        n->addChild(l);
    }
    return n;
}

Label* label(const std::string& text, float size, const Color4B& colour) {
    Label* l = Label::createWithSystemFont(text, "Arial", size);
    l->setTextColor(colour);
    return l;
}

struct Comparison {
    int differing = 0;   // pixels with a channel more than 2 apart
    int outsideEdges = 0;  // of those, pixels further than 1 pixel from any edge
};

// Straight channels, except that the colour of a translucent pixel is compared premultiplied
// (as it shows when composited): un-premultiplying 8-bit storage magnifies rounding by 255/a.
// Alpha from 250 up counts as opaque, as SDL's blender leaves opaque pixels a little below 255.
int delta(const Color4B& a, const Color4B& b) {
    // One translucent pixel of the pair is enough to switch both to premultiplied, so the two are
    // measured on the same scale.
    bool translucent = std::min(a.a, b.a) < 250;
    // Adding 127 rounds to the nearest value. At alpha 10, colours 100 and 104 both show as 4 and
    // count as equal, while straight they would differ by 4. Alpha itself is compared as it is
    // below, so a wrong coverage still counts.
    auto show = [translucent](int c, int alpha) { return translucent ? (c * alpha + 127) / 255 : c; };
    return std::max({std::abs(show(a.r, a.a) - show(b.r, b.a)), std::abs(show(a.g, a.a) - show(b.g, b.a)),
                     std::abs(show(a.b, a.a) - show(b.b, b.a)), std::abs(a.a - b.a)});
}

// An edge pixel has a 3x3 neighbour that differs from it by more than the tolerance.
bool nearEdge(const Image& img, int x, int y, int tolerance) {
    Color4B c = img.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            // Neighbours outside the image are skipped, so the image's own border does not count
            // as an edge.
            if (nx >= 0 && ny >= 0 && nx < img.getWidth() && ny < img.getHeight() && delta(img.pixel(nx, ny), c) > tolerance)
                return true;
        }
    return false;
}

// Loops over the reference's size and reads both images there, so the caller must first make sure
// that the sizes match.
Comparison compare(const Image& reference, const Image& got, int tolerance = 2) {
    Comparison out;
    for (int y = 0; y < reference.getHeight(); ++y)
        for (int x = 0; x < reference.getWidth(); ++x) {
            if (delta(reference.pixel(x, y), got.pixel(x, y)) <= tolerance) continue;
            ++out.differing;
            // The pixel must be flat in both images to count. An edge in either one excuses it,
            // because the back ends may place the same edge one pixel apart.
            if (!nearEdge(reference, x, y, tolerance) && !nearEdge(got, x, y, tolerance)) ++out.outsideEdges;
        }
    return out;
}

// Draws into `r` and returns what to compare.
using Drawing = std::function<Image(Renderer& r)>;

// Draws one complete frame of `root` and reads it back. The renderer is made current for the whole
// frame, since nodes such as render textures draw through it.
Image frameOf(Renderer& r, Node* root) {
    Renderer::current() = &r;
    r.beginFrame(Color4B::BLACK);
    root->visit(&r, AffineTransform::identity());
    r.endFrame();
    Image img;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and can't be
    // used in a function that returns an Image.
    EXPECT_TRUE(r.readPixels(img));
    Renderer::current() = nullptr;
    return img;
}

struct Scene {
    const char* name;
    std::function<Drawing()> build;  // makes the nodes once; both renderers draw the same ones
};

Drawing nodes(Node* root) {
    // Nodes come from create() autoreleased, so the drawing takes a reference of its own.
    // std::function must be copyable; the shared pointer lets the copies share that one reference,
    // which is released with the last of them.
    root->retain();
    auto keep = std::shared_ptr<Node>(root, [](Node* n) { n->release(); });
    return [keep](Renderer& r) { return frameOf(r, keep.get()); };
}

const Scene kScenes[] = {
    {"fractional positions",
     [] {
         Node* root = backdrop();
         const float offsets[] = {0.0f, 0.25f, 0.5f, 0.75f, 0.99f};
         for (int i = 0; i < 5; ++i) {
             Sprite* q = quadrantSprite();
             // The x and y fractions run in opposite order, so a sprite mostly gets two different
             // ones: i = 1 lands at (48.25, 30.75).
             q->setPosition(20.0f + 28 * i + offsets[i], 30.0f + offsets[4 - i]);
             root->addChild(q);
             Sprite* d = Sprite::createWithTexture(discTexture());
             d->setPosition(20.0f + 28 * i + offsets[i], 80.0f + offsets[i]);
             // Opacity falls from 255 to 95 in steps of 40, which also puts the disc's
             // half-transparent ring through a second alpha factor.
             d->setOpacity(uint8_t(255 - 40 * i));
             root->addChild(d);
         }
         return nodes(root);
     }},
    {"rotated",
     [] {
         Node* root = backdrop();
         for (int i = 0; i < 8; ++i) {
             Sprite* s = i % 2 ? Sprite::createWithTexture(discTexture()) : quadrantSprite(30, 22);
             s->setPosition(20.0f + 38 * (i % 4), 30.0f + 60 * (i / 4));
             // The angles run from 7 to 294 degrees in steps of 41. None is a multiple of 90, so
             // each sprite has slanted edges.
             s->setRotation(float(i) * 41.0f + 7);
             s->setOpacity(i == 3 ? 160 : 255);
             root->addChild(s);
         }
         return nodes(root);
     }},
    {"scaled and nine-slice",
     [] {
         Node* root = backdrop();
         // Doubled, halved, stretched unevenly, and stretched along one axis only.
         const float scales[][2] = {{2, 2}, {0.5f, 0.5f}, {1.5f, 0.75f}, {3, 1}};
         for (int i = 0; i < 4; ++i) {
             Sprite* s = quadrantSprite();
             s->setPosition(25.0f + 38 * i, 30);
             s->setScaleX(scales[i][0]);
             s->setScaleY(scales[i][1]);
             root->addChild(s);
         }
         Texture2D* tex = Texture2D::createWithImage(quadrants(24, 24));
         // The 12 x 12 centre leaves a 6-pixel margin on each side of the 24 x 24 frame. At 90 x
         // 40 the corners keep their 6 x 6 size and the centre stretches to 78 x 28.
         Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(tex, Rect(0, 0, 24, 24)),
                                                                  Rect(6, 6, 12, 12));
         nine->setContentSize(Size(90, 40));
         nine->setPosition(80, 85);
         root->addChild(nine);
         return nodes(root);
     }},
    {"flipped and mirrored",
     [] {
         Node* root = backdrop();
         for (int i = 0; i < 4; ++i) {
             Sprite* s = quadrantSprite();
             s->setPosition(25.0f + 36 * i, 35);
             // The two low bits of i give the four combinations of flips.
             s->setFlippedX(i & 1);
             s->setFlippedY(i & 2);
             root->addChild(s);
             Sprite* m = quadrantSprite();
             m->setPosition(25.0f + 36 * i, 85);
             // Mirrors through the transform and not through the texture coordinates. One negative
             // scale reverses the order in which the corners run round the quad, which the back
             // ends must draw all the same.
             m->setScaleX(i & 1 ? -1.0f : 1.5f);
             m->setScaleY(i & 2 ? -1.25f : 1.0f);
             root->addChild(m);
         }
         return nodes(root);
     }},
    {"tinted",
     [] {
         Node* root = backdrop();
         const Color3B tints[] = {Color3B(255, 128, 0), Color3B(0, 200, 255), Color3B(90, 90, 90), Color3B(255, 255, 255)};
         for (int i = 0; i < 8; ++i) {
             Sprite* s = i < 4 ? quadrantSprite() : Sprite::createWithTexture(discTexture());
             s->setPosition(22.0f + 38 * (i % 4), 30.0f + 55 * (i / 4));
             s->setColor(tints[i % 4]);
             s->setOpacity(uint8_t(i % 2 ? 180 : 255));
             // Only the last two discs are turned, so tinting is tried on both straight and
             // slanted quads.
             s->setRotation(i >= 6 ? 30.0f : 0.0f);
             root->addChild(s);
         }
         return nodes(root);
     }},
    {"every blend mode",
     [] {
         Node* root = backdrop();
         // The last entry is given by its factors; it multiplies the source by the destination
         // colour, so the four backdrop colours matter most there.
         const BlendFunc blends[] = {BlendFunc::DISABLE, BlendFunc::ALPHA_PREMULTIPLIED,
                                     BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendFunc::ADDITIVE, BlendFunc::ONE_ONE,
                                     BlendFunc{blend::DST_COLOR, blend::ONE_MINUS_SRC_ALPHA}};
         for (int i = 0; i < 6; ++i)
             for (int row = 0; row < 2; ++row) {
                 Sprite* s = row ? Sprite::createWithTexture(discTexture()) : quadrantSprite();
                 s->setPosition(15.0f + 26 * i, 35.0f + 50 * row);
                 s->setBlendFunc(blends[i]);
                 s->setOpacity(row ? 200 : 255);
                 // Discs with an odd index are turned, so three of the six blends are also drawn
                 // with slanted edges.
                 s->setRotation(row && i % 2 ? 20.0f : 0.0f);
                 root->addChild(s);
             }
         return nodes(root);
     }},
    {"nested clips",
     [] {
         Node* root = backdrop();
         // The edges at 10.5 and 30.25 fall between pixels. The inner clip reaches x = 150 but the
         // outer one ends at 130.5, so nested clips must be intersected: what is left is x from 50
         // to 130.5 and y from 30.25 to 80.25.
         ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(10.5f, 10, 120, 90));
         ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(50, 30.25f, 100, 50));
         outer->addChild(inner);
         for (int i = 0; i < 6; ++i) {
             Sprite* s = i % 2 ? Sprite::createWithTexture(discTexture()) : quadrantSprite(40, 40);
             s->setPosition(20.0f + 25 * i, 60);
             s->setRotation(float(i * 15));
             (i < 3 ? static_cast<Node*>(outer) : inner)->addChild(s);
         }
         root->addChild(outer);
         return nodes(root);
     }},
    {"stencil portraits",
     [] {
         Node* root = backdrop();
         Image face = quadrants(40, 40);
         for (int i = 0; i < 4; ++i) {
             Node* stencil;
             if (i < 2) {
                 stencil = Sprite::createWithTexture(discTexture());
                 // Scaled by 1.6, the opaque disc has a radius of 12.8 and the ring reaches 17.6,
                 // all within the 40 x 40 portrait.
                 stencil->setScale(1.6f);
             } else {
                 DrawNode* d = DrawNode::create();
                 d->drawSolidCircle(Vec2(0, 0), 17, 0, 40, Color4F(1, 1, 1, 1));
                 stencil = d;
             }
             ClippingNode* clip = ClippingNode::create(stencil);
             // The ring's alpha is 128 / 255, about 0.5: below the 0.99 of the first portrait and
             // above the 0.3 of the second. The two disc stencils therefore test both sides of the
             // threshold.
             clip->setAlphaThreshold(i % 2 ? 0.3f : (i < 2 ? 0.99f : 1.0f));
             // The last portrait shows only what lies outside its circle.
             clip->setInverted(i == 3);
             clip->setPosition(22.0f + 38 * i, 60);
             Sprite* portrait = Sprite::createWithTexture(Texture2D::createWithImage(face));
             portrait->setRotation(i == 1 ? 20.0f : 0.0f);
             clip->addChild(portrait);
             root->addChild(clip);
         }
         return nodes(root);
     }},
    {"labels",
     [] {
         Node* root = backdrop();
         Label* a = label("Wave 3 of 12", 16, Color4B(255, 230, 150, 255));
         a->setPosition(60.5f, 95.25f);
         root->addChild(a);
         Label* b = label("Gold 1250", 12, Color4B::WHITE);
         b->enableOutline(Color4B::BLACK, 1);
         b->setPosition(110, 60);
         root->addChild(b);
         Label* c = label("Tinted", 14, Color4B::WHITE);
         // The node's colour multiplies the white text, a different route from the text colour
         // used by the other labels.
         c->setColor(Color3B(120, 255, 120));
         c->setOpacity(200);
         c->setPosition(40, 30);
         root->addChild(c);
         Label* d = label("Tilted", 14, Color4B(250, 250, 250, 255));
         d->setRotation(-15);
         d->setPosition(120, 25);
         root->addChild(d);
         return nodes(root);
     }},
    {"shapes, gradient and progress",
     [] {
         Node* root = backdrop();
         // Runs diagonally and fades to alpha 128, so colour and alpha change together across the
         // layer.
         LayerGradient* g = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 128), Vec2(1, -1));
         g->setContentSize(Size(60, 40));
         g->setPosition(5, 75);
         root->addChild(g);
         DrawNode* d = DrawNode::create();
         const Vec2 poly[5] = {{70, 75}, {110, 80}, {115, 110}, {90, 115}, {72, 100}};
         // A border width of 0 leaves only the fill.
         d->drawPolygon(poly, 5, Color4F(0.2f, 0.9f, 0.3f, 1), 0, Color4F());
         d->drawSolidRect(Vec2(120, 80), Vec2(150, 110), Color4F(1, 1, 0, 0.5f));
         d->drawSegment(Vec2(10, 10), Vec2(60, 50), 3, Color4F(1, 1, 1, 1));
         root->addChild(d);
         ProgressTimer* radial = ProgressTimer::create(quadrantSprite(40, 40));
         radial->setPercentage(70);
         radial->setPosition(90, 30);
         root->addChild(radial);
         ProgressTimer* bar = ProgressTimer::create(solidSprite(Color4B(80, 220, 120, 255), 40, 10));
         bar->setType(ProgressTimer::Type::BAR);
         // With the midpoint at the left and change along x only, the bar grows from left to
         // right. It spans x from 115 to 155, and 60% of its 40 units fills it up to 139.
         bar->setMidpoint(Vec2(0, 0.5f));
         bar->setBarChangeRate(Vec2(1, 0));
         bar->setPercentage(60);
         bar->setPosition(135, 30);
         root->addChild(bar);
         return nodes(root);
     }},
    {"render texture drawn back",
     [] {
         RenderTexture* rt = RenderTexture::create(60, 50);
         // The render texture is filled here, while the scene is being built, with the pixman
         // renderer current. Both back ends then draw the same finished picture, so only the
         // drawing back is compared.
         rt->beginWithClear(0, 0, 0, 0);
         Sprite* q = quadrantSprite(30, 30);
         q->setPosition(20, 25);
         q->setRotation(25);
         rt->visitNode(q);
         Sprite* d = Sprite::createWithTexture(discTexture());
         d->setPosition(42, 25);
         rt->visitNode(d);
         rt->end();
         Node* root = backdrop();
         Sprite* shown = rt->getSprite();
         shown->setPosition(80, 60);
         shown->setOpacity(220);
         root->addChild(shown);
         return nodes(root);
     }},
    {"layer popped",
     [] {
         // The reference held by the lambda keeps the texture alive until the drawing has run on
         // both renderers.
         auto disc = RefPtr<Texture2D>(discTexture());
         // Builds the Drawing by hand, without nodes(), because the image to compare is the popped
         // layer and not the frame.
         return Drawing([disc](Renderer& r) {
             r.beginFrame(Color4B::BLACK);
             Image layer;
             EXPECT_TRUE(r.pushLayer(Rect(10.5f, 10.25f, 100, 80)));
             // The clip is pushed inside the layer and popped before it; the two must nest. It
             // cuts the green rectangle below, whose lower edge at y = 15 lies under the clip's at
             // 20.
             r.pushClipRect(Rect(20, 20, 70, 50));
             Sprite* s = Sprite::createWithTexture(disc.get());
             s->setScale(2.5f);
             s->setPosition(50, 50);
             s->setOpacity(200);
             s->visit(&r, AffineTransform::identity());
             r.drawSolidRect(AffineTransform::identity(), Rect(60, 15, 30, 30), Color4B(0, 255, 0, 100),
                             BlendFunc::ALPHA_NON_PREMULTIPLIED);
             r.popClipRect();
             EXPECT_TRUE(r.popLayer(layer));
             return layer;
         });
     }},
};

class PixmanRendererTest : public RenderTest {};

TEST_F(PixmanRendererTest, DrawsTheSamePixelsAsTheSdlSoftwareRenderer) {
    auto sdl = SdlRenderer::createOffscreen(kW, kH);
    auto pix = PixmanRenderer::create(kW, kH);
    ASSERT_NE(sdl, nullptr);
    ASSERT_NE(pix, nullptr);
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        // Set anew for each scene, because drawing a frame leaves no renderer current.
        Renderer::current() = pix.get();  // render textures draw with pixels
        Drawing draw = scene.build();
        // The SDL image comes first and serves as the reference. Both runs use the same nodes, so
        // a difference comes from the back ends and not from the scene.
        Image reference = draw(*sdl), got = draw(*pix);
        // These stop the test on a mismatch, because compare() reads both images over the
        // reference's size.
        ASSERT_EQ(got.getWidth(), reference.getWidth());
        ASSERT_EQ(got.getHeight(), reference.getHeight());
        Comparison c = compare(reference, got);
        std::printf("same pixels, %-30s %5d of %d pixels differ by more than 2, %d of them away from edges\n",
                    scene.name, c.differing, reference.getWidth() * reference.getHeight(), c.outsideEdges);
        EXPECT_EQ(c.outsideEdges, 0);
        // Most of each scene is interior: a back end drawing the wrong thing fails here too.
        EXPECT_LT(c.differing, reference.getWidth() * reference.getHeight() / 10);
        // Pictures are written only when the variable is set and the scene has differences away
        // from edges.
        if (const char* out = std::getenv("QX_SCREENSHOT_DIR"); out && c.outsideEdges > 0) {
            // The scene's position in the table goes into the file name, since scene names contain
            // spaces and commas.
            reference.saveToFile(std::string(out) + "/same_pixels_sdl_" + std::to_string(&scene - kScenes) + ".png");
            got.saveToFile(std::string(out) + "/same_pixels_pixman_" + std::to_string(&scene - kScenes) + ".png");
        }
    }
}

}  // namespace

namespace {

// ---- Broken geometry -----------------------------------------------------------------------

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// A draw call with unusual numbers and the area it may touch. An `only` colour with alpha 0 counts
// as not set; the pixels drawn must then match one of the texture's four colours.
struct BadInput {
    const char* name;
    std::function<void(Renderer& r, Texture2D* tex)> draw;
    Rect allowed;  // pixels outside stay black (world coordinates); a zero rect: nothing drawn
    Color4B only = Color4B(0, 0, 0, 0);  // when set, the one colour drawn inside
};

// Corners bottom-left, bottom-right, top-left, top-right, turned about their middle.
void quad(Renderer& r, Texture2D* tex, const Vec2 (&p)[4], const Vec2 (&uv)[4], float rotation = 0) {
    RenderVertex v[4];
    AffineTransform spin = AffineTransform::rotationClockwise(rotation);
    // p[0] and p[3] are opposite corners, so this is the middle of the quad. With an infinite p[3]
    // the middle is infinite too, and subtracting infinities gives NaN, so in that case each
    // corner reaches the renderer with a NaN x.
    Vec2 mid = (p[0] + p[3]) * 0.5f;
    for (int i = 0; i < 4; ++i) v[i] = {mid + spin.apply(p[i] - mid), Color4B::WHITE, uv[i]};
    // Two triangles that share the diagonal from bottom-right to top-left.
    static const int idx[6] = {0, 1, 2, 2, 1, 3};
    r.drawTriangles(tex, v, 4, idx, 6, BlendFunc::ALPHA_PREMULTIPLIED);
}

// v runs downwards, as image rows do, so the bottom corners have v = 1.
const Vec2 kUnitUV[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};

// Size alone does not decide the outcome: corners at 3e30 must draw nothing, while corners at 5e6
// must still fill the view. The far stretched quad has its middle at (-60000 + 60100) / 2 = 50, so
// the view from 0 to 40 lies wholly in its lower-left quarter and shows blue.
const BadInput kBadInputs[] = {
    {"zero-size quad", [](Renderer& r, Texture2D* t) { quad(r, t, {{20, 20}, {20, 20}, {20, 20}, {20, 20}}, kUnitUV); },
     Rect()},
    {"zero-width quad", [](Renderer& r, Texture2D* t) { quad(r, t, {{20, 5}, {20, 5}, {20, 35}, {20, 35}}, kUnitUV); },
     Rect()},
    {"zero-size solid rect",
     [](Renderer& r, Texture2D*) {
         r.drawSolidRect(AffineTransform::identity(), Rect(10, 10, 0, 20), RED, BlendFunc::ALPHA_PREMULTIPLIED);
     },
     Rect()},
    {"negative-size solid rect covers its span",
     [](Renderer& r, Texture2D*) {
         // From 30 back by 20 on both axes is the square from 10 to 30, which is the allowed area
         // below.
         r.drawSolidRect(AffineTransform::identity(), Rect(30, 30, -20, -20), RED, BlendFunc::ALPHA_PREMULTIPLIED);
     },
     Rect(10, 10, 20, 20)},
    {"NaN corner", [](Renderer& r, Texture2D* t) { quad(r, t, {{5, 5}, {kNaN, 5}, {5, 35}, {35, 35}}, kUnitUV); },
     Rect()},
    {"infinite corner", [](Renderer& r, Texture2D* t) { quad(r, t, {{5, 5}, {kInf, 5}, {5, 35}, {kInf, 35}}, kUnitUV); },
     Rect()},
    {"huge coordinates",
     [](Renderer& r, Texture2D* t) { quad(r, t, {{-3e30f, -3e30f}, {3e30f, -3e30f}, {-3e30f, 3e30f}, {3e30f, 3e30f}}, kUnitUV); },
     Rect()},
    {"UVs past the texture stay inside the quad",
     [](Renderer& r, Texture2D* t) {
         // Coordinates from -3 to 4 lie far outside the texture. Turned by 17 degrees, the quad
         // reaches 10 x (0.956 + 0.292), about 12.5, from its centre at (20, 20), well within the
         // allowed area.
         quad(r, t, {{10, 10}, {30, 10}, {10, 30}, {30, 30}}, {{-3, 4}, {4, 4}, {-3, -3}, {4, -3}}, 17);
     },
     Rect(3, 3, 34, 34)},
    {"NaN UVs stay inside the quad",
     [](Renderer& r, Texture2D* t) { quad(r, t, {{10, 10}, {30, 10}, {10, 30}, {30, 30}}, {{kNaN, 1}, {1, kNaN}, {0, 0}, {1, 0}}); },
     Rect(10, 10, 20, 20)},
    {"empty clip",
     [](Renderer& r, Texture2D* t) {
         // A clip without width hides everything; it must not be taken for no clip at all. It is
         // popped again so that the next case starts unclipped.
         r.pushClipRect(Rect(5, 5, 0, 10));
         quad(r, t, {{0, 0}, {40, 0}, {0, 40}, {40, 40}}, kUnitUV);
         r.popClipRect();
     },
     Rect()},
    {"clip outside the view",
     [](Renderer& r, Texture2D* t) {
         // The view is 40 x 40, so nothing of this clip is visible. A turned textured quad and a
         // solid rectangle are both tried against it.
         r.pushClipRect(Rect(100, 100, 20, 20));
         quad(r, t, {{0, 0}, {40, 0}, {0, 40}, {40, 40}}, kUnitUV, 10);
         r.drawSolidRect(AffineTransform::identity(), Rect(0, 0, 40, 40), RED, BlendFunc::ADDITIVE);
         r.popClipRect();
     },
     Rect()},
    {"index out of range",
     [](Renderer& r, Texture2D* t) {
         // There are three vertices, yet the second triangle names index 3. The first triangle is
         // valid, but the whole call must draw nothing.
         RenderVertex v[3] = {{{5, 5}, RED, {0, 0}}, {{35, 5}, RED, {1, 0}}, {{5, 35}, RED, {0, 1}}};
         const int idx[6] = {0, 1, 2, 0, 2, 3};
         r.drawTriangles(t, v, 3, idx, 6, BlendFunc::ALPHA_PREMULTIPLIED);
     },
     Rect()},
    {"huge turned quad covers the view",
     [](Renderer& r, Texture2D* t) { quad(r, t, {{-5e6f, -5e6f}, {5e6f, -5e6f}, {-5e6f, 5e6f}, {5e6f, 5e6f}}, kUnitUV, 30); },
     Rect(0, 0, 40, 40)},
    {"huge turned solid rect covers the view",
     [](Renderer& r, Texture2D*) {
         // At 5e6 neighbouring floats are 0.5 apart, so corner positions are already coarse. The
         // view lies near the middle, far from the edges, and must still be filled evenly.
         r.drawSolidRect(AffineTransform::rotationClockwise(30), Rect(-5e6f, -5e6f, 1e7f, 1e7f), RED,
                         BlendFunc::ALPHA_PREMULTIPLIED);
     },
     Rect(0, 0, 40, 40), RED},
    {"far stretched quad shows the texel under the view",
     [](Renderer& r, Texture2D* t) {
         // The view lies inside the lower-left (blue) quadrant, far from every edge.
         quad(r, t, {{-60000, -60000}, {60100, -60000}, {-60000, 60100}, {60100, 60100}}, kUnitUV);
     },
     Rect(0, 0, 40, 40), BLUE},
};

TEST_F(PixmanRendererTest, BrokenGeometryDrawsNothingOutsideItsShape) {
    makeRenderer(40, 40);
    Texture2D* tex = Texture2D::createWithImage(quadrants(8, 8));
    for (const BadInput& c : kBadInputs) {
        SCOPED_TRACE(c.name);
        // Clears to black for each case, so pixels of one case can't be counted in the next.
        renderer->beginFrame(Color4B::BLACK);
        c.draw(*renderer, tex);
        Image img;
        ASSERT_TRUE(renderer->readPixels(img));
        int drawn = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                Color4B p = at(img, float(x), float(y));
                // Tests the pixel's centre: pixel 10 at 10.5 is inside an area from 10 to 30, and
                // pixel 30 at 30.5 is outside. An area without width has no inside.
                bool inside = c.allowed.size.width > 0 && c.allowed.containsPoint(Vec2(x + 0.5f, y + 0.5f));
                if (!inside) {
                    EXPECT_TRUE(near(p, BLACK, 0)) << x << "," << y;
                } else if (!near(p, BLACK, 0)) {
                    ++drawn;
                    // What shows is the texture's (or the rect's) own colours, never stray memory.
                    if (c.only.a) {
                        // The tolerance of 0 here and below also rules out mixtures of
                        // neighbouring colours.
                        EXPECT_TRUE(near(p, c.only, 0)) << x << "," << y;
                    } else {
                        EXPECT_TRUE(near(p, RED, 0) || near(p, GREEN, 0) || near(p, BLUE, 0) || near(p, WHITE, 0))
                            << x << "," << y;
                    }
                }
            }
        if (c.allowed.size.width > 0) {
            // Without this, a renderer that dropped the shape altogether would pass.
            EXPECT_GT(drawn, 0);
        }
    }
    // A layer with a NaN position is refused. As nothing was pushed, no popLayer follows.
    EXPECT_FALSE(renderer->pushLayer(Rect(kNaN, 0, 10, 10)));
}

// ---- Blends the SDL software path got wrong ----------------------------------------------------

TEST_F(PixmanRendererTest, AdditiveUntexturedTrianglesAdd) {
    makeRenderer(20, 20);
    renderer->beginFrame(Color4B(100, 100, 100, 255));
    renderer->drawSolidRect(AffineTransform::identity(), Rect(0, 0, 20, 20), Color4B(200, 50, 0, 102),
                            BlendFunc::ADDITIVE);
    Image img;
    ASSERT_TRUE(renderer->readPixels(img));
    // Alpha 102 is 0.4 of 255, so the result is 100 + 80, 100 + 20 and 100 + 0, and the frame
    // stays opaque.
    EXPECT_TRUE(near(at(img, 10, 10), Color4B(180, 120, 100, 255), 1));  // 100 + colour x 0.4
}

TEST_F(PixmanRendererTest, AdditiveContentOfAStencilClipShows) {
    makeRenderer(40, 40);
    DrawNode* stencil = DrawNode::create();
    // The stencil fills the whole view, so both samples lie inside it and only the glow decides
    // what they show.
    stencil->drawSolidRect(Vec2(0, 0), Vec2(40, 40), Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(stencil);
    Sprite* glow = solidSprite(Color4B(0, 200, 0, 255), 20, 20);
    glow->setBlendFunc(BlendFunc::ADDITIVE);
    glow->setPosition(20, 20);
    clip->addChild(glow);
    Image img = render(clip, Color4B(60, 0, 0, 255));
    // The glow adds to its own empty layer, which then covers the frame by its alpha. That is why
    // the background's red of 60 is gone instead of showing through as (60, 200, 0).
    EXPECT_TRUE(near(at(img, 20, 20), Color4B(0, 200, 0, 255), 2));  // drawn; was dropped with the layer's alpha
    // The glow spans 10 to 30 on both axes, so the layer is empty here and must leave the
    // background exactly as it was.
    EXPECT_TRUE(near(at(img, 5, 5), Color4B(60, 0, 0, 255), 0));
}

TEST_F(PixmanRendererTest, TranslucentClearColourReadsBackAsSet) {
    makeRenderer(8, 8);
    renderer->beginFrame(Color4B(100, 40, 200, 128));
    Image img;
    ASSERT_TRUE(renderer->readPixels(img));
    // With premultiplied storage, 200 at alpha 128 is kept as 100 and comes back as 199, hence the
    // tolerance of 1.
    EXPECT_TRUE(near(img.pixel(3, 3), Color4B(100, 40, 200, 128), 1));
}

// ---- Texture copies and the window ---------------------------------------------------------------

TEST_F(PixmanRendererTest, DrawingFollowsTexturePixelUpdates) {
    makeRenderer(20, 20);
    Texture2D* tex = Texture2D::createWithImage(Image(10, 10, RED));
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(10, 10);
    EXPECT_TRUE(near(at(render(s), 10, 10), RED, 0));
    // The size stays the same, so only the pixels tell the renderer that its copy is out of date.
    // Blue at alpha 128 over black shows as 128.
    tex->updateWithImage(Image(10, 10, Color4B(0, 0, 255, 128)));
    EXPECT_TRUE(near(at(render(s), 10, 10), Color4B(0, 0, 128, 255), 1));
    tex->updateWithImage(Image(4, 4, GREEN));  // a new size is converted afresh
    // The sprite still covers the old 10 x 10 area, so its rectangle is set to the new size. It
    // then spans 8 to 12 around (10, 10), which keeps the sample inside.
    s->setTextureRect(Rect(0, 0, 4, 4));
    EXPECT_TRUE(near(at(render(s), 10, 10), GREEN, 0));
}

TEST_F(PixmanRendererTest, WindowWithoutAcceleratedRendererDrawsOnTheCpuAndResizes) {
    // The final 0 keeps a driver that is already set in the environment. This must come before the
    // view is made, because SDL picks its driver when video starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlGLView* view = SdlGLView::createWithRect("cpu", Rect(0, 0, 48, 32));
    if (!view) GTEST_SKIP() << "no SDL video driver usable here: " << SDL_GetError();
    if (view->isAccelerated()) GTEST_SKIP() << "this driver has an accelerated renderer";
    Renderer* r = view->getRenderer();
    ASSERT_NE(dynamic_cast<PixmanRenderer*>(r), nullptr);
    // The renderer pointer was fetched before the resize and is used after it, so resizing must
    // keep the same object and only change its view size.
    view->setFrameSize(64, 40);
    EXPECT_EQ(r->getViewSize(), Size(64, 40));
    r->beginFrame(Color4B::BLACK);
    // Covers x from 40 to 64. The sample at x = 50 lies beyond the old width of 48, so it is blue
    // only if the pixel buffer grew with the window.
    r->drawSolidRect(AffineTransform::identity(), Rect(40, 0, 24, 40), BLUE, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    r->endFrame();  // presented through the window's software renderer
    Image img;
    // Reading back must still work after the frame has been presented.
    ASSERT_TRUE(r->readPixels(img));
    EXPECT_EQ(img.getWidth(), 64);
    EXPECT_TRUE(near(at(img, 50, 20), BLUE, 0));
    EXPECT_TRUE(near(at(img, 20, 20), BLACK, 0));
    view->end();
}

}  // namespace
