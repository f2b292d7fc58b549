// Config's screen ratios, font defaults and pop-up animations, and CommonUtiles' node effects
// and text fitting, on a headless director stepped by hand.
#include <gtest/gtest.h>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Ref.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "render/Effects.h"
#include "render/Image.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace {

class NodeEffectsTest : public ::testing::Test {
  protected:
    // Starts from a new director, because it is a singleton that may still hold another test's
    // scene. The design size equals the frame size, so all ratios are 1 unless a test changes the
    // frame. The zero-length tick lets the scene start running without moving time on.
    void SetUp() override {
        engine::Director::destroyInstance();
        view = engine::HeadlessGLView::createWithRect("test", engine::Rect(0, 0, 960, 640));
        engine::Director::getInstance()->setOpenGLView(view);
        Config::DesignSize = engine::Size(960, 640);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->tick(0);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        // DesignSize is static and would otherwise carry over into other tests.
        Config::DesignSize = engine::Size();
    }
    // Steps whole frames of 1/60 s until the time asked for is reached, so it may run up to about
    // one frame longer. The checks after it leave room for that.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            engine::Director::getInstance()->tick(1.0f / 60);
    }
    engine::GLView* view = nullptr;
    engine::Scene* scene = nullptr;
};

TEST_F(NodeEffectsTest, ScreenRatios) {
    // The overall ratio is the smaller of the two, so that the design fits the screen both ways.
    // At 1920 x 1080 this is the height, 1080 / 640 = 1.6875; at 1024 x 768 it is the width, 1024
    // / 960 = 1.0667.
    struct Case {
        float w, h, rx, ry, r;
    } cases[] = {
        {1920, 1080, 2.0f, 1.6875f, 1.6875f}, {960, 640, 1, 1, 1}, {1024, 768, 1.0666667f, 1.2f, 1.0666667f}};
    for (const Case& c : cases) {
        // Only the frame changes between the cases, so the ratios must be computed from the
        // current view on each call and not remembered.
        view->setFrameSize(c.w, c.h);
        EXPECT_NEAR(Config::ratio_X(), c.rx, 1e-5) << c.w;
        EXPECT_NEAR(Config::ratio_y(), c.ry, 1e-5) << c.w;
        EXPECT_NEAR(Config::ratio(), c.r, 1e-5) << c.w;
        EXPECT_EQ(Config::screenCenter(), engine::Vec2(c.w / 2, c.h / 2));
    }
}

TEST_F(NodeEffectsTest, FontDefinitionDefaults) {
    engine::FontDefinition def;
    // The size and the stroke colour are set by the caller and must survive: the defaults fill in
    // the shadow or the stroke width but leave these two alone.
    def._fontSize = 22;
    def._stroke._strokeColor = engine::Color3B(1, 2, 3);
    const engine::FontDefinition shadow = Config::setShadowDefine(def);
    EXPECT_TRUE(shadow._shadow._shadowEnabled);
    EXPECT_EQ(shadow._shadow._shadowOffset, engine::Size(2, -2));
    EXPECT_FLOAT_EQ(shadow._shadow._shadowBlur, 1.0f);
    EXPECT_FLOAT_EQ(shadow._shadow._shadowOpacity, 125.0f);
    EXPECT_EQ(shadow._fontSize, 22);
    const engine::FontDefinition stroke = Config::setStrokeDefine(def);
    EXPECT_TRUE(stroke._stroke._strokeEnabled);
    EXPECT_FLOAT_EQ(stroke._stroke._strokeSize, 1.0f);
    EXPECT_EQ(stroke._stroke._strokeColor, engine::Color3B(1, 2, 3));
}

TEST_F(NodeEffectsTest, PopUpEntersFromAboveAndLeavesAgain) {
    engine::Node* box = engine::Node::create();
    box->setContentSize(engine::Size(200, 100));
    // The scale matters for the start position, which uses the scaled height: 100 x 2 = 200.
    box->setScale(2.0f);
    scene->addChild(box);
    int done = 0;
    Config::showWithAnimation0(box, [&] { ++done; });
    // The box is placed at once, before any frame runs: centred across, and its full scaled height
    // above the top edge.
    EXPECT_EQ(box->getPosition(), engine::Vec2(480, 640 + 200));
    run(0.3f);
    // The callback belongs to the end of the animation. After 0.3 s the box is still moving, after
    // 0.7 s in all it rests at the screen centre.
    EXPECT_EQ(done, 0);
    run(0.4f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(box->getPosition().x, 480, 1e-3);
    EXPECT_NEAR(box->getPosition().y, 320, 1e-3);
    Config::hideWithAnimation0(box, [&] { ++done; });
    run(0.25f);
    EXPECT_EQ(done, 2);
    // Leaving goes back to the height it came from, 640 + 200, and is faster than entering: 0.25 s
    // are enough.
    EXPECT_NEAR(box->getPosition().y, 840, 1e-3);
}

TEST_F(NodeEffectsTest, ActivityAndPausedHierarchies) {
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    parent->addChild(child);
    EXPECT_FALSE(CommonUtiles::isNodeActive(child)); // not in a running scene
    scene->addChild(parent);
    EXPECT_TRUE(CommonUtiles::isNodeActive(child));
    // The child itself stays visible; hiding its parent is enough to make it inactive.
    parent->setVisible(false);
    EXPECT_FALSE(CommonUtiles::isNodeActive(child));
    parent->setVisible(true);
    EXPECT_FALSE(CommonUtiles::isNodeActive(nullptr));

    int fired = 0;
    child->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                              engine::CallFunc::create([&] { ++fired; }), nullptr));
    // The action runs on the child but the pause is called on the parent, so it has to reach down
    // the tree. The 0.3 s that follow are well over the 0.1 s delay, so an action left running
    // would have fired.
    CommonUtiles::pauseTimersForHierarchy(parent);
    run(0.3f);
    EXPECT_EQ(fired, 0);
    // The action goes on after the pause and fires once; it was neither lost nor started twice.
    CommonUtiles::resumeTimersForHierarchy(parent);
    run(0.3f);
    EXPECT_EQ(fired, 1);
}

TEST_F(NodeEffectsTest, RejectAndPulseEffectsRunTheirCallbacks) {
    engine::Node* node = engine::Node::create();
    // Starts from a rotation other than 0, to show that the effect swings around the node's own
    // angle and returns to it.
    node->setRotation(10);
    scene->addChild(node);
    int done = 0;
    CommonUtiles::runRejectEffect(node, engine::CallFunc::create([&] { ++done; }));
    run(0.05f);
    EXPECT_LT(node->getRotation(), 8); // turning towards -5 degrees first
    // The first swing goes at most 5 degrees below the start, 10 - 5 = 5; the small allowance
    // covers float rounding.
    EXPECT_GE(node->getRotation(), 5 - 1e-3);
    run(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(node->getRotation(), 10, 1e-3);
    // A null node together with a null callback is accepted and does nothing.
    CommonUtiles::runRejectEffect(nullptr, nullptr);

    // As with the rotation, a scale other than 1 shows that the effect returns to the node's own
    // scale and not to a fixed one.
    node->setScale(2);
    CommonUtiles::runShackEffect(node, engine::CallFunc::create([&] { ++done; }));
    run(0.2f);
    EXPECT_EQ(done, 2);
    EXPECT_NEAR(node->getScale(), 2, 1e-3);
}

TEST_F(NodeEffectsTest, ShaderEffectsOverHierarchies) {
    engine::Node* root = engine::Node::create();
    engine::Node* leaf = engine::Node::create();
    engine::Scale9Sprite* nine = engine::Scale9Sprite::create();
    ASSERT_NE(nine, nullptr);
    // Three levels deep, so that a change made only to the direct children would not reach the
    // nine-part sprite.
    root->addChild(leaf);
    leaf->addChild(nine);
    // Plain nodes get the grey shader program, while a nine-part sprite is switched through its
    // own state.
    CommonUtiles::convertToGreyR(root);
    ASSERT_NE(nine->getGLProgramState(), nullptr);
    EXPECT_EQ(leaf->getGLProgramState()->getGLProgram()->getName(), engine::effect::GREY);
    EXPECT_EQ(nine->getState(), engine::Scale9Sprite::State::GRAY);
    CommonUtiles::convertToNormalR(root);
    EXPECT_EQ(leaf->getGLProgramState()->getGLProgram()->getName(),
              engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    // The way back is not symmetrical: the plain node has its normal program again, but the
    // nine-part sprite stays in its grey state. Code that needs it normal has to set that state
    // itself.
    EXPECT_EQ(nine->getState(), engine::Scale9Sprite::State::GRAY);

    CommonUtiles::setWithHSLModel(leaf, 0.5f, 1.2f, 0.8f);
    engine::GLProgramState* state = leaf->getGLProgramState();
    EXPECT_EQ(state->getGLProgram()->getName(), engine::effect::HSL);
    EXPECT_FLOAT_EQ(state->uniformFloat("hsl_h", -1), 0.5f);
    EXPECT_FLOAT_EQ(state->uniformFloat("hsl_l", -1), 0.8f);
    // Called on the root, yet the value changes in the state read from the leaf earlier. Two nodes
    // with this effect cannot show different settings at once: the last call wins.
    CommonUtiles::setWithHSLModel(root, 0.1f, 1, 1);
    EXPECT_FLOAT_EQ(state->uniformFloat("hsl_h", -1), 0.1f); // one shared state per program
    CommonUtiles::setWithHSLModel(nullptr, 1, 1, 1);
}

TEST_F(NodeEffectsTest, StrokedSpriteIsTwoWidthsLargerAndTheSpriteIsRestored) {
    engine::Texture2D* solid = engine::Texture2D::createWithImage(engine::Image(20, 10, engine::Color4B::WHITE));
    ASSERT_NE(solid, nullptr);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(solid);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getTexture(), nullptr);
    // The expected size is taken from the texture itself, not from the 20 by 10 of the image, so
    // the check holds whatever size the texture reports.
    const engine::Size texture = sprite->getTexture()->getContentSize();
    // Position, colour and visibility are all set away from their defaults, so that a reset to the
    // defaults would not pass as a restored sprite.
    sprite->setPosition(engine::Vec2(7, 9));
    sprite->setColor(engine::Color3B(10, 20, 30));
    sprite->setVisible(false);
    engine::Sprite* stroked = CommonUtiles::strokeForSprite(sprite, 3, engine::Color3B(255, 0, 0));
    ASSERT_NE(stroked, nullptr);
    ASSERT_NE(stroked->getTexture(), nullptr);
    // A stroke of 3 is added on both sides, so each dimension grows by 6: 20 by 10 would become 26
    // by 16.
    EXPECT_EQ(stroked->getTexture()->getContentSize(), engine::Size(texture.width + 6, texture.height + 6));
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(7, 9));
    EXPECT_EQ(sprite->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(CommonUtiles::strokeForSprite(nullptr, 3, engine::Color3B(1, 1, 1)), nullptr);
}

TEST_F(NodeEffectsTest, TextFittingByWholeWords) {
    const std::string text = "one two three four five six seven eight nine ten";
    // A single short word measures the height of one line. The limits below are multiples of it,
    // so the test does not depend on the metrics of the font installed.
    const engine::Label* probe =
        engine::Label::createWithSystemFont("one", Config::fontName(), 20, engine::Size(400, 0));
    ASSERT_NE(probe, nullptr);
    const float line = probe->getContentSize().height;
    ASSERT_GT(line, 0);
    // Five lines at width 400 hold the whole text, and the result is then the text's length, an
    // end index and not the last character.
    EXPECT_EQ(CommonUtiles::getCullingStrEndIndex(text, engine::Size(400, line * 5), Config::fontName(), 20),
              static_cast<int>(text.size()));
    // A third of a line leaves no room for even one word, which gives 0.
    EXPECT_EQ(CommonUtiles::getCullingStrEndIndex(text, engine::Size(400, line / 3), Config::fontName(), 20),
              0);
    // One and a half lines leave room for one line only, and a width of 60 is too narrow for all
    // ten words, so the text has to be cut somewhere inside.
    const int part =
        CommonUtiles::getCullingStrEndIndex(text, engine::Size(60, line * 1.5f), Config::fontName(), 20);
    EXPECT_GT(part, 0);
    EXPECT_LT(part, static_cast<int>(text.size()));
    const char next = text[static_cast<size_t>(part)];
    // The cut may fall just before a blank or just after it; both keep the words whole.
    EXPECT_TRUE(next == ' ' || text[static_cast<size_t>(part) - 1] == ' '); // ends at a word boundary
}

} // namespace
