// CommonUtiles: node state over hierarchies, shader effects, short animations and text fitting.
#include <cmath>

#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "foundation/CommonUtiles.h"
#include "render/Effects.h"
#include "render/Label.h"
#include "render/RenderTexture.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace {

// The named program, built once from the standard vertex shader and a fragment file.
engine::GLProgram* programNamed(const char* name, const char* fragmentFile) {
    auto* cache = engine::GLProgramCache::getInstance();
    // The cache is asked first, so the shader is compiled on the first use of a name and later
    // calls reuse the program.
    if (engine::GLProgram* found = cache->getGLProgram(name)) return found;
    engine::GLProgram* program = engine::GLProgram::createWithFilenames(
        engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, fragmentFile);
    // A failed build is not cached, so the next call tries again, and applyProgram takes the null
    // as a sign to leave the node alone.
    if (!program) return nullptr;
    // Attribute locations take effect when the program is linked, so all three must be bound
    // before link(). Uniform locations exist only after linking, which is why updateUniforms()
    // follows it.
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_POSITION,
                                engine::GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_COLOR,
                                engine::GLProgram::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD,
                                engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
    program->link();
    program->updateUniforms();
    cache->addGLProgram(program, name);
    return cache->getGLProgram(name);
}

// The state is looked up by program rather than by node, so uniforms set through the returned
// state are shared by nodes using that program. A null result means the node kept its earlier
// shader, and callers then set no uniforms.
engine::GLProgramState* applyProgram(engine::Node* node, engine::GLProgram* program) {
    if (!node || !program) return nullptr;
    engine::GLProgramState* state = engine::GLProgramState::getOrCreateWithGLProgram(program);
    node->setGLProgram(program);
    node->setGLProgramState(state);
    return state;
}

// Visits a parent before its children, depth first. The callback must not add or remove children,
// because the child list is being iterated.
void forHierarchy(engine::Node* node, const std::function<void(engine::Node*)>& fn) {
    if (!node) return;
    fn(node);
    for (engine::Node* child : node->getChildren())
        forHierarchy(child, fn);
}

} // namespace

// Walks up to the root, so one hidden ancestor is enough for false. A node detached from the
// running scene is not running and also gives false.
bool CommonUtiles::isNodeActive(engine::Node* node) {
    if (!node) return false;
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible() || !n->isRunning()) return false;
    return true;
}

void CommonUtiles::pauseTimersForHierarchy(engine::Node* node) {
    if (!node) return;
    node->pause();
    for (engine::Node* child : node->getChildren())
        pauseTimersForHierarchy(child);
}

// Resumes each descendant without checking why it was paused, so a child that was paused on its
// own before the hierarchy was paused starts again too.
void CommonUtiles::resumeTimersForHierarchy(engine::Node* node) {
    if (!node) return;
    for (engine::Node* child : node->getChildren())
        resumeTimersForHierarchy(child);
    node->resume();
}

// Calling this for a second node changes the look of the first as well, since the three values
// live in the shared program state.
void CommonUtiles::setWithHSLModel(engine::Node* node, float hue, float saturation, float lightness) {
    if (!node) return;
    engine::GLProgramState* state =
        applyProgram(node, programNamed(engine::effect::HSL, "shader/kShader_HSLModel.fsh"));
    if (!state) return;
    state->setUniformFloat("hsl_h", hue);
    state->setUniformFloat("hsl_s", saturation);
    state->setUniformFloat("hsl_l", lightness);
}

// The grey shader gets no parameters here, so nothing needs to be set on the returned state.
void CommonUtiles::convertToGrey(engine::Node* node) {
    if (!node) return;
    applyProgram(node, programNamed(engine::effect::GREY, "shader/kShader_convertToGrey.fsh"));
}

void CommonUtiles::convertToGreyR(engine::Node* node) {
    forHierarchy(node, [](engine::Node* n) {
        convertToGrey(n);
        if (auto* nine = dynamic_cast<engine::Scale9Sprite*>(n))
            nine->setState(engine::Scale9Sprite::State::GRAY);
    });
}

// Takes the standard program from the cache without building it. If the lookup gives null,
// applyProgram leaves the node as it is.
void CommonUtiles::convertToNormal(engine::Node* node) {
    if (!node) return;
    applyProgram(node, engine::GLProgramCache::getInstance()->getGLProgram(
                           engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
}

void CommonUtiles::convertToNormalR(engine::Node* node) {
    forHierarchy(node, [](engine::Node* n) { convertToNormal(n); });
}

// The colour goes to the shader as four floats without scaling, unlike setOutline, whose colour
// comes in bytes.
void CommonUtiles::setOutliveForJpg(engine::Node* node, const engine::Color4F& colour, float radius) {
    if (!node) return;
    engine::GLProgramState* state =
        applyProgram(node, programNamed(engine::effect::OUTLINE_FOR_JPG, "shader/kShader_outline_JPG.fsh"));
    if (!state) return;
    state->setUniformVec4("u_outlineColor", colour);
    state->setUniformFloat("u_radius", radius);
}

void CommonUtiles::setOutline(engine::Node* node, const engine::Color3B& colour, float radius,
                              float threshold) {
    if (!node) return;
    engine::GLProgramState* state =
        applyProgram(node, programNamed(engine::effect::OUTLINE, "shader/kShader_outline.fsh"));
    if (!state) return;
    // The shader gets channels from 0 to 1, so a byte of 255 becomes 1.0 and 51 becomes 0.2. The
    // uniform has three parts and carries no alpha.
    state->setUniformVec3("u_outlineColor", colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f);
    state->setUniformFloat("u_threshold", threshold);
    state->setUniformFloat("u_radius", radius);
}

void CommonUtiles::showShineEffect(engine::FiniteTimeAction*) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    // Without a running scene there is nothing to cover, and the call does nothing.
    if (!scene) return;
    const engine::Size size = director->getWinSize();
    // Starts with alpha 0, so the flash fades in from the current picture instead of appearing at
    // once.
    engine::LayerColor* white =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 0), size.width, size.height);
    if (!white) return;
    // Layers ignore their anchor when positioned by default. Turning that off makes the anchor of
    // (0.5, 0.5) count, so the position at half the window size centres the layer on the screen.
    white->ignoreAnchorPointForPosition(false);
    white->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    white->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    scene->addChild(white);
    // RemoveSelf has to come last in the sequence: it takes the layer out once it is transparent
    // again, so repeated flashes do not pile up layers in the scene.
    white->runAction(
        engine::Sequence::create(engine::EaseOut::create(engine::FadeTo::create(0.2f, 255), 1.0f),
                                 engine::EaseIn::create(engine::FadeTo::create(0.2f, 0), 1.0f),
                                 engine::RemoveSelf::create(), nullptr));
}

// Opacities run from 0 to 255, not 0 to 1, and fractions are cut off: 127.9 becomes 127. Both
// values must stay in that range for the conversion to a byte to be defined.
void CommonUtiles::runFadeEffect(engine::Node* node, float from, float to, float duration) {
    if (!node) return;
    // Cascading lets the children fade along with the node. It stays switched on after the effect.
    node->setCascadeOpacityEnabled(true);
    // FadeTo starts from the opacity the node has at that moment, so the start value must be set
    // before the action runs.
    node->setOpacity(static_cast<uint8_t>(from));
    node->runAction(engine::FadeTo::create(duration, static_cast<uint8_t>(to)));
}

// RotateTo takes absolute angles, so the swing is built around the angle at the time of the call.
// A node at 30 degrees goes to 25, 35 and back to 30, twice, in 0.4 s altogether.
void CommonUtiles::runRejectEffect(engine::Node* node, engine::FiniteTimeAction* callback) {
    if (!node) return;
    const float r = node->getRotation();
    auto* wobble = engine::Sequence::create(engine::RotateTo::create(0.05f, r - 5),
                                            engine::RotateTo::create(0.1f, r + 5),
                                            engine::RotateTo::create(0.05f, r), nullptr);
    // Just the wobble is repeated. The callback is chained after the repeat, so it runs once, when
    // the second swing has ended.
    auto* twice = engine::Repeat::create(wobble, 2);
    if (callback)
        node->runAction(engine::Sequence::create(twice, callback, nullptr));
    else
        node->runAction(twice);
}

// The targets are absolute scales derived from the current one: a node at scale 2 grows to 2.1 and
// returns to 2, taking 0.14 s before the callback runs.
void CommonUtiles::runShackEffect(engine::Node* node, engine::FiniteTimeAction* callback) {
    if (!node) return;
    const float s = node->getScale();
    auto* up = engine::EaseExponentialOut::create(engine::ScaleTo::create(0.04f, s * 1.05f));
    auto* back = engine::EaseExponentialOut::create(engine::ScaleTo::create(0.1f, s));
    // The argument list of Sequence ends at the first null, so a missing callback gets its own
    // call instead of being passed through.
    if (callback)
        node->runAction(engine::Sequence::create(up, back, callback, nullptr));
    else
        node->runAction(engine::Sequence::create(up, back, nullptr));
}

engine::Sprite* CommonUtiles::strokeForSprite(engine::Sprite* sprite, float width,
                                              const engine::Color3B& colour) {
    if (!sprite || !sprite->getTexture()) return nullptr;
    const engine::Size size = sprite->getTexture()->getContentSize();
    // A margin of one width on each side leaves room for the shifted copies: a 100 x 50 texture
    // with width 3 needs 106 x 56. Fractions of a pixel are cut off.
    engine::RenderTexture* target = engine::RenderTexture::create(static_cast<int>(size.width + width * 2),
                                                                  static_cast<int>(size.height + width * 2));
    if (!target) return nullptr;
    // The sprite itself is drawn as the brush, so each property changed below is saved first and
    // put back after the drawing.
    const engine::Vec2 position = sprite->getPosition();
    const engine::Color3B color = sprite->getColor();
    const engine::BlendFunc blend = sprite->getBlendFunc();
    const bool visible = sprite->isVisible();
    const engine::Vec2 anchor = sprite->getAnchorPoint();
    // Positions refer to the anchor, so this places the unshifted image exactly one width inside
    // the target. For 100 x 50, a centred anchor and width 3 it is (53, 28).
    const engine::Vec2 centre(size.width * anchor.x + width, size.height * anchor.y + width);
    sprite->setColor(colour);
    sprite->setBlendFunc(engine::BlendFunc::ADDITIVE);
    // A hidden sprite would draw nothing, so it is shown for the duration of the drawing.
    sprite->setVisible(true);
    target->begin();
    // The angle runs clockwise from the top: 0 degrees shifts the copy up by width and 90 degrees
    // shifts it to the right.
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const float r = engine::degreesToRadians(static_cast<float>(degrees));
        sprite->setPosition(centre + engine::Vec2(std::sin(r) * width, std::cos(r) * width));
        target->visitNode(sprite);
    }
    target->end();
    sprite->setPosition(position);
    sprite->setColor(color);
    sprite->setBlendFunc(blend);
    sprite->setVisible(visible);
    return target->getSprite();
}

// Bisects on the number of pieces, which relies on the label never getting lower as words are
// added. Each probe lays out a new label, so the cost is a few layouts rather than one per word.
// Joined pieces reproduce the text, so the result is a byte index that does not split a
// well-formed character.
int CommonUtiles::getCullingStrEndIndex(const std::string& text, const engine::Size& box,
                                        const std::string& fontName, float fontSize) {
    std::vector<std::string> pieces;
    seperateUTF8StrToWords(text, pieces, 0);
    const int n = static_cast<int>(pieces.size());
    auto joined = [&](int k) {
        std::string s;
        for (int i = 0; i < k; ++i)
            s += pieces[static_cast<size_t>(i)];
        return s;
    };
    // A label height of 0 leaves the height open, so the text wraps at the box width and grows
    // downwards, and the measured height can be compared with the box. A label that could not be
    // created counts as not fitting.
    auto fits = [&](int k) {
        engine::Label* label =
            engine::Label::createWithSystemFont(joined(k), fontName, fontSize, engine::Size(box.width, 0),
                                                engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
        return label && label->getContentSize().height <= box.height;
    };
    // lo is the largest count known to fit, or 0, and hi the smallest known not to fit, or n. The
    // first probe takes the whole text, so text that fits ends after one layout.
    int lo = 0, hi = n, k = n;
    for (;;) {
        int next;
        if (fits(k)) {
            next = (k + hi) / 2;
            lo = k;
        } else {
            next = (lo + k) / 2;
            hi = k;
        }
        // Integer division rounds down, so the midpoint settles on lo. With 10 pieces of which 6
        // fit, the probes are 10, 5, 7 and 6, and then (6 + 7) / 2 = 6 stops the loop. If not even
        // one piece fits, k ends at 0 and so does the result.
        if (next == k) break;
        k = next;
    }
    return static_cast<int>(joined(k).size());
}
