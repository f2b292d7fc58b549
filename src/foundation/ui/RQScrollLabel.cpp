// RQScrollLabel: label in a vertical scroll view of the box's size.
#include "foundation/ui/RQScrollLabel.h"

// Wraps a label of the box's width in a vertical scroll view and opens it at the start of the
// text. init makes both, sizes the scroll content to the larger of label and box height, and hangs
// the label from the top of that content. Both are retained for the object's lifetime and released
// in the destructor.
RQScrollLabel* RQScrollLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                                     engine::TextHAlignment alignment, const engine::Size& boxSize) {
    auto* box = new RQScrollLabel();
    if (!box->init(text, fontName, fontSize, alignment, boxSize)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool RQScrollLabel::init(const std::string& text, const std::string& fontName, float fontSize,
                         engine::TextHAlignment alignment, const engine::Size& boxSize) {
    if (_label || _scrollView) return false; // initialised once only
    if (!Node::init()) return false;
    setContentSize(boxSize);
    setAnchorPoint(engine::Vec2(0, 1));

    auto* label = engine::Label::create(text, fontName, fontSize, engine::Size(boxSize.width, 0), alignment,
                                        engine::TextVAlignment::TOP);
    auto* view = engine::extension::ScrollView::create(boxSize);
    if (!label || !view) return false;
    // Retained and stored only after both exist, so a failed init leaves the members null and the
    // destructor has nothing to release.
    label->retain();
    view->retain();
    _label = label;
    _scrollView = view;
    view->setDelegate(this);
    view->setDirection(engine::extension::ScrollView::Direction::VERTICAL);

    const float labelHeight = label->getContentSize().height;
    if (labelHeight > boxSize.height) {
        view->setContentSize(label->getContentSize());
        // Shifts the content so its top meets the top of the box: a label 250 high in a box of 100
        // gets the offset -150.
        view->setContentOffset(engine::Vec2(0, boxSize.height - labelHeight));
    } else {
        view->setContentSize(boxSize);
    }
    label->setAnchorPoint(engine::Vec2(0, 1));
    // Reads the content height set just above, so it must come after both branches.
    label->setPosition(0, view->getContentSize().height);
    view->getContainer()->addChild(label);
    addChild(view);
    return true;
}

RQScrollLabel::~RQScrollLabel() {
    ENGINE_SAFE_RELEASE(_label);
    ENGINE_SAFE_RELEASE(_scrollView);
}

void RQScrollLabel::setTextColor(const engine::Color3B& color) {
    // Alpha is fixed at 255, since the given colour carries none.
    if (_label) _label->setTextColor(engine::Color4B(color.r, color.g, color.b, 255));
}
