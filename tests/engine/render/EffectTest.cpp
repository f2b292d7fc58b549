// CPU effects: grey, HSL and the two outlines, the shared program state, and the renderer's
// substitution of derived textures.
#include <algorithm>
#include <cmath>

#include "RenderTestSupport.h"
#include "render/Sprite.h"

using namespace rt;

namespace {

// Checks the CPU pixel effects on small Images first, then the program state that nodes share, and
// last the drawn result, where the renderer swaps a sprite's texture for one derived by an effect.
// The effect is chosen by the name a program is registered under in GLProgramCache, and its
// parameters come from uniforms in the program's state. EffectCache holds the derived textures, so
// the size checks rely on it being empty when a test starts.
class EffectTest : public RenderTest {};

// The pixels are an opaque orange, a half-transparent green, white, and a blue with alpha 0. Each
// call builds a fresh image, so a test can compare a changed copy with an untouched one.
Image colours() {
    Image img(4, 1);
    img.setPixel(0, 0, Color4B(200, 100, 50, 255));
    img.setPixel(1, 0, Color4B(10, 220, 130, 128));
    img.setPixel(2, 0, Color4B(255, 255, 255, 255));
    img.setPixel(3, 0, Color4B(30, 60, 240, 0));
    return img;
}

TEST_F(EffectTest, GreyUsesLumaWeightsAndKeepsAlpha) {
    Image src = colours(), img = colours();
    effects::convertToGrey(img);
    for (int x = 0; x < 4; ++x) {
        Color4B s = src.pixel(x, 0), g = img.pixel(x, 0);
        // For the orange pixel this is 59.8 + 58.7 + 5.7 = 124.2, so 124. The clear blue pixel is
        // converted too, to 72, although its alpha is 0.
        int want = int(std::lround(0.299 * s.r + 0.587 * s.g + 0.114 * s.b));
        EXPECT_EQ(g.r, want);
        EXPECT_EQ(g.g, want);
        EXPECT_EQ(g.b, want);
        EXPECT_EQ(g.a, s.a);
    }
}

TEST_F(EffectTest, HslIdentityDesaturationAndDarkening) {
    Image img = colours();
    effects::applyHsl(img, 1, 1, 1);
    // The comparison is exact: factors of 1 may not leave even a rounding error behind.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(img.pixel(x, 0), colours().pixel(x, 0));

    Image grey = colours();
    effects::applyHsl(grey, 1, 0, 1);  // no saturation: r = g = b = lightness
    for (int x = 0; x < 4; ++x) {
        Color4B s = colours().pixel(x, 0), g = grey.pixel(x, 0);
        // HSL lightness is the mean of the largest and smallest channel: (200 + 50) / 2 = 125 for
        // the orange and (220 + 10) / 2 = 115 for the green.
        int light = (std::max({s.r, s.g, s.b}) + std::min({s.r, s.g, s.b})) / 2;
        EXPECT_NEAR(g.r, light, 1);
        EXPECT_EQ(g.r, g.g);
        EXPECT_EQ(g.g, g.b);
        EXPECT_EQ(g.a, s.a);
    }
    Image dark = colours();
    // In standard HSL, halving the lightness of (200, 100, 50) gives about (100, 50, 25). The
    // checks only ask for darker channels in the same order.
    effects::applyHsl(dark, 1, 1, 0.5f);
    Color4B s = colours().pixel(0, 0), d = dark.pixel(0, 0);
    EXPECT_LT(d.r, s.r);
    EXPECT_LT(d.g, s.g);
    EXPECT_GT(d.r, d.g);  // hue order kept: still an orange
}

TEST_F(EffectTest, EdgeOutlineColoursABorderOfTheGivenFraction) {
    Image img(100, 50, Color4B(0, 0, 0, 255));
    effects::outlineEdges(img, Color4F(1, 1, 1, 1), 0.1f);  // 10 px left/right, 5 px top/bottom
    // Column 9 is the last of the left border and 10 the first inside it; the right border starts
    // at 90. The row is mid-height, so only the side borders can colour these pixels.
    EXPECT_EQ(img.pixel(9, 25), WHITE);
    EXPECT_EQ(img.pixel(10, 25), BLACK);
    EXPECT_EQ(img.pixel(90, 25), WHITE);
    EXPECT_EQ(img.pixel(50, 4), WHITE);
    EXPECT_EQ(img.pixel(50, 5), BLACK);
}

TEST_F(EffectTest, AlphaOutlineSurroundsSolidPixels) {
    Image img(21, 21);
    img.setPixel(10, 10, Color4B(0, 0, 255, 255));
    effects::outlineAlpha(img, Color3B(255, 0, 0), 0.5f, 2.0f / 21.0f);  // radius 2 px
    EXPECT_EQ(img.pixel(10, 10), BLUE);  // the solid pixel keeps its colour
    // Both red samples lie exactly 2 pixels from the solid one, so the radius is inclusive; the
    // sample at distance 3 must stay clear.
    EXPECT_EQ(img.pixel(12, 10), RED);
    EXPECT_EQ(img.pixel(10, 8), RED);
    EXPECT_EQ(img.pixel(13, 10).a, 0);
}

TEST_F(EffectTest, ProgramStateIsSharedAndLastValueWins) {
    GLProgram* p = GLProgram::createWithFilenames("", "shader/definitely_missing.fsh");
    ASSERT_NE(p, nullptr);  // a missing fragment file still gives a program
    EXPECT_FALSE(p->hasFragmentSource());
    // Registering also names the program: getName() is expected to return this name further down.
    GLProgramCache::getInstance()->addGLProgram(p, effect::HSL);
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram(effect::HSL), p);
    EXPECT_NE(GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP), nullptr);
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("nope"), nullptr);

    Node* a = Node::create();
    Node* b = Node::create();
    a->setGLProgram(p);
    // One node takes the program and the other its state; both must end up with the same object,
    // since state belongs to the program and not to the node.
    b->setGLProgramState(GLProgramState::getOrCreateWithGLProgram(p));
    ASSERT_EQ(a->getGLProgramState(), b->getGLProgramState());
    a->getGLProgramState()->setUniformFloat("hsl_s", 0.25f);
    b->getGLProgramState()->setUniformFloat("hsl_s", 0.75f);
    // Written through b and read through a. The -1 differs from both written values, so it can't
    // be mistaken for one of them.
    EXPECT_FLOAT_EQ(a->getGLProgramState()->uniformFloat("hsl_s", -1), 0.75f);
    a->getGLProgramState()->setUniformVec4("u_outlineColor", 1, 0.5f, 0, 1);
    const UniformValue* u = a->getGLProgramState()->getUniform("u_outlineColor");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->components, 4);
    EXPECT_FLOAT_EQ(u->v[1], 0.5f);
    EXPECT_EQ(a->getGLProgram()->getName(), effect::HSL);
    a->setGLProgram(nullptr);
    EXPECT_EQ(a->getGLProgramState(), nullptr);
}

// A program under a name with no emulated effect, made from a missing file, draws the node
// as it is.
TEST_F(EffectTest, ProgramWithoutAnEffectDrawsNormally) {
    makeRenderer(20, 20);
    Color4B orange(220, 120, 30, 255);
    Sprite* s = Sprite::createWithTexture(Texture2D::createWithImage(Image(10, 10, orange)));
    s->setPosition(10, 10);
    GLProgram* p = GLProgram::createWithFilenames(ccPositionTextureColor_noMVP_vert, "shader/none_here.fsh");
    ASSERT_NE(p, nullptr);
    p->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    EXPECT_TRUE(p->link());
    GLProgramCache::getInstance()->addGLProgram(p, "custom_glow");
    s->setGLProgram(p);
    // This value would turn the sprite grey under the HSL effect. The program's name has none, so
    // the uniform alone must change nothing and no derived texture may be made.
    s->getGLProgramState()->setUniformFloat("hsl_s", 0);
    EXPECT_TRUE(near(at(render(s), 10, 10), orange, 1));
    EXPECT_EQ(EffectCache::size(), 0u);
}

TEST_F(EffectTest, SpriteWithAnEffectDrawsTheDerivedPixels) {
    makeRenderer(60, 30);
    Color4B orange(220, 120, 30, 255);
    // Both sprites share this texture, so their derived textures can differ only by effect.
    Texture2D* tex = Texture2D::createWithImage(Image(20, 20, orange));
    Node* root = Node::create();
    Sprite* greySprite = Sprite::createWithTexture(tex);
    greySprite->setPosition(15, 15);
    GLProgram* grey = GLProgram::create();
    GLProgramCache::getInstance()->addGLProgram(grey, effect::GREY);
    greySprite->setGLProgram(grey);
    Sprite* hslSprite = Sprite::createWithTexture(tex);
    hslSprite->setPosition(45, 15);
    GLProgram* hsl = GLProgram::create();
    GLProgramCache::getInstance()->addGLProgram(hsl, effect::HSL);
    hslSprite->setGLProgram(hsl);
    hslSprite->getGLProgramState()->setUniformFloat("hsl_h", 1);
    hslSprite->getGLProgramState()->setUniformFloat("hsl_s", 0);
    hslSprite->getGLProgramState()->setUniformFloat("hsl_l", 1);
    root->addChild(greySprite);
    root->addChild(hslSprite);

    Image img = render(root);
    Color4B g = at(img, 15, 15);
    // 65.78 + 70.44 + 3.42 = 139.64, so the grey sprite shows 140.
    int luma = int(std::lround(0.299 * orange.r + 0.587 * orange.g + 0.114 * orange.b));
    EXPECT_TRUE(near(g, Color4B(uint8_t(luma), uint8_t(luma), uint8_t(luma), 255), 2));
    Color4B h = at(img, 45, 15);
    EXPECT_TRUE(near(h, Color4B(h.r, h.r, h.r, 255), 1));  // desaturated
    EXPECT_TRUE(near(h, Color4B(125, 125, 125, 255), 2));  // lightness (220 + 30) / 2 kept

    // A new shared value is picked up on the next frame.
    hslSprite->getGLProgramState()->setUniformFloat("hsl_s", 1);
    EXPECT_TRUE(near(at(render(root), 45, 15), orange, 2));
    // Animating a shared uniform keeps one derived texture per (texture, effect).
    for (float sat : {0.2f, 0.4f, 0.6f, 0.8f}) {
        hslSprite->getGLProgramState()->setUniformFloat("hsl_s", sat);
        render(root);
    }
    // One entry for grey and one for HSL. Keying by uniform value as well would leave six HSL
    // entries, for saturations 0, 1, 0.2, 0.4, 0.6 and 0.8.
    EXPECT_EQ(EffectCache::size(), 2u);
    // The source texture is untouched.
    EXPECT_EQ(tex->getImage().pixel(3, 3), orange);
}

}  // namespace
