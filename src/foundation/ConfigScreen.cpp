// Config: screen size and ratios, font definition defaults and the pop-up animations.
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "foundation/Config.h"
#include "render/Label.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Node.h"

namespace {

// Computes screen measurements from the engine's view and uses them to place and move pop-ups. The
// ratios divide the frame size by the design size, where 960 x 640 stands in until both dimensions
// are positive, so the division is never by zero. Without a director or view the frame is zero,
// and the ratios and centre become zero as well. The two animations share aboveScreen as their
// off-screen point and doneAction as their last step.
engine::Size designSize() {
    const engine::Size& d = Config::DesignSize;
    return (d.width > 0 && d.height > 0) ? d : engine::Size(960, 640);
}

engine::FiniteTimeAction* doneAction(const std::function<void()>& done) {
    // Calling an empty std::function throws, so a missing callback is replaced by one that does
    // nothing.
    return engine::CallFunc::create(done ? done : [] {});
}

engine::Vec2 aboveScreen(engine::Node* node) {
    const engine::Size frame = Config::ScreenSize();
    // With a 960 x 640 frame and a node 200 high at scale 1.5, the point is (480, 940).
    return engine::Vec2(frame.width * 0.5f, frame.height + node->getContentSize().height * node->getScaleY());
}

} // namespace

engine::Size Config::ScreenSize() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director ? director->getOpenGLView() : nullptr;
    return view ? view->getFrameSize() : engine::Size::ZERO;
}

float Config::ratio_X() {
    return ScreenSize().width / designSize().width;
}
float Config::ratio_y() {
    return ScreenSize().height / designSize().height;
}

// For a 1920 x 1080 frame the ratios are 2 and 1.6875; the smaller keeps a scaled 960 x 640 layout
// inside the frame both ways.
float Config::ratio() {
    const float x = ratio_X(), y = ratio_y();
    return x > y ? y : x;
}

engine::Vec2 Config::screenCenter() {
    const engine::Size frame = ScreenSize();
    return engine::Vec2(frame.width / 2, frame.height / 2);
}

// The definition is taken by value, so the caller's own stays unchanged and the returned one must
// be used.
engine::FontDefinition Config::setShadowDefine(engine::FontDefinition definition) {
    definition._shadow._shadowEnabled = true;
    definition._shadow._shadowOffset = engine::Size(2, -2);
    definition._shadow._shadowBlur = 1.0f;
    definition._shadow._shadowOpacity = 125.0f;
    return definition;
}

engine::FontDefinition Config::setStrokeDefine(engine::FontDefinition definition) {
    definition._stroke._strokeEnabled = true;
    definition._stroke._strokeSize = 1.0f;
    return definition;
}

void Config::showWithAnimation0(engine::Node* node, const std::function<void()>& done) {
    if (!node) return;
    // Placed before the action runs, so the node is not drawn at its old position first.
    node->setPosition(aboveScreen(node));
    auto* move = engine::EaseElasticOut::create(engine::MoveTo::create(0.6f, screenCenter()), 1.0f);
    node->runAction(engine::Sequence::create(move, doneAction(done), nullptr));
}

// Starts from wherever the node is and only moves it; removing it is left to the callback.
void Config::hideWithAnimation0(engine::Node* node, const std::function<void()>& done) {
    if (!node) return;
    auto* move = engine::MoveTo::create(0.2f, aboveScreen(node));
    node->runAction(engine::Sequence::create(move, doneAction(done), nullptr));
}
