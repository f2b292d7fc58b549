// ToastView: a pill-shaped dark plate with one text, shown at the bottom centre of the running
// scene for a while. A file-level pointer remembers the toast on screen.
#include "foundation/ui/ToastView.h"

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "foundation/Config.h"
#include "render/ClippingNode.h"
#include "render/DrawNode.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "ui/UIText.h"

namespace {
ToastView* s_currentToast = nullptr;
}

ToastView* ToastView::current() {
    return s_currentToast;
}

ToastView* ToastView::create() {
    clear();
    auto* toast = engine::createAndInit<ToastView>();
    s_currentToast = toast;
    return toast;
}

ToastView* ToastView::createText(const std::string& text, float seconds) {
    ToastView* toast = create();
    if (toast) toast->showText(text, seconds);
    return toast;
}

void ToastView::clear() {
    ToastView* toast = s_currentToast;
    s_currentToast = nullptr;
    if (toast) toast->removeFromParent();
}

bool ToastView::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return true;
}

// Only a toast that is still the current one forgets itself, so a toast replaced in the same
// frame never clears the pointer to its successor.
ToastView::~ToastView() {
    if (s_currentToast == this) s_currentToast = nullptr;
}

void ToastView::showText(const std::string& text, float seconds) {
    removeAllChildren();
    if (text.empty()) return;

    auto* label = engine::ui::Text::create(text, "Helvetica", 24);
    if (!label) return;
    const engine::Size textSize = label->getContentSize();
    auto* plate =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 180), textSize.width + 40, textSize.height + 30);
    const float w = plate->getContentSize().width, h = plate->getContentSize().height;
    label->setPosition(w / 2, h / 2);
    plate->addChild(label);

    // The stencil is a pill: two end circles and the rectangle between them.
    auto* pill = engine::DrawNode::create();
    pill->setContentSize(engine::Size(w, h));
    const engine::Color4F solid(1, 1, 1, 1);
    pill->drawSolidCircle(engine::Vec2(h / 2, h / 2), h / 2, 0, 20, solid);
    pill->drawSolidCircle(engine::Vec2(w - h / 2, h / 2), h / 2, 0, 20, solid);
    pill->drawSolidRect(engine::Vec2(h / 2, 0), engine::Vec2(w - h / 2, h), solid);
    auto* clip = engine::ClippingNode::create(pill);
    clip->addChild(plate);
    addChild(clip);
    setContentSize(engine::Size(w, h));

    const float scale = Config::ratio();
    setScale(scale);
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    setPosition(screen.width / 2, (h / 2 + 30) * scale);
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create([this]() {
                                           if (s_currentToast == this) s_currentToast = nullptr;
                                       }),
                                       engine::RemoveSelf::create()));
    if (auto* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(this);
}
