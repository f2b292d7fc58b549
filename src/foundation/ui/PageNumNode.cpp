// PageNumNode: dot row layout and the marker.
#include "foundation/ui/PageNumNode.h"

#include "base/Array.h"
#include "render/Sprite.h"

// Lays out a row of page dots and keeps a marker sprite on the selected one. The dot array gives
// the order and the total; updateShow derives positions, width and marker place from it, so
// changes to the gap or the number of dots end there. Selecting a page only moves the marker.
PageNumNode* PageNumNode::create(const std::string& dotFrame, const std::string& markerFrame, int count) {
    auto* node = new PageNumNode();
    if (!node->init(dotFrame, markerFrame, count)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

engine::Sprite* PageNumNode::makeDot() const {
    engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName(_dotFrame);
    // The placeholder stands in for an unknown frame name, as callers use the result without a
    // null check.
    return dot ? dot : engine::Sprite::createPlaceholder(_dotFrame, engine::Size(16, 16));
}

bool PageNumNode::init(const std::string& dotFrame, const std::string& markerFrame, int count) {
    if (!Node::init()) return false;
    _dotFrame = dotFrame;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _dots = engine::Array::create();
    // Keeps the autoreleased array past the current pool; the destructor releases it.
    _dots->retain();
    _container = engine::Node::create();
    addChild(_container);
    // The row is as high as its tallest dot or the marker. This is measured only here; later
    // changes to the total keep the height.
    float height = 0;
    for (int i = 0; i < count; ++i) {
        engine::Sprite* dot = makeDot();
        _container->addChild(dot);
        _dots->addObject(dot);
        height = std::max(height, dot->getContentSize().height);
    }
    _marker = engine::Sprite::createWithSpriteFrameName(markerFrame);
    if (!_marker) _marker = engine::Sprite::createPlaceholder(markerFrame, engine::Size(16, 16));
    height = std::max(height, _marker->getContentSize().height);
    addChild(_marker, 2);
    // The width is provisional: updateShow reads back the height and fills in the real width.
    setContentSize(engine::Size(0, height));
    _selected = 0;
    updateShow();
    return true;
}

PageNumNode::~PageNumNode() {
    ENGINE_SAFE_RELEASE(_dots);
}

int PageNumNode::getTotal() const {
    return static_cast<int>(_dots->count());
}

engine::Sprite* PageNumNode::getDot(int index) const {
    return static_cast<engine::Sprite*>(_dots->getObjectAtIndex(index));
}

void PageNumNode::setSelectPage(int index) {
    // An index outside the row leaves the selection as it was.
    if (index < 0 || index >= getTotal() || index == _selected) return;
    _selected = index;
    if (engine::Sprite* dot = getDot(index)) _marker->setPosition(dot->getPosition());
}

void PageNumNode::setOffset(float gap) {
    _gap = gap;
    updateShow();
}

// When the selected page's dot goes, the marker moves to the last dot that is left (and hides
// when no dot is left), so it never points at a dot that does not exist.
void PageNumNode::setTotal(int count) {
    if (count < 0) count = 0;
    if (count == getTotal()) return;
    while (getTotal() > count) {
        auto* dot = static_cast<engine::Node*>(_dots->getLastObject());
        // Works whether the dot hangs in the container, as those from init do, or directly on this
        // node, as those added below do. The array is trimmed afterwards, since its count ends the
        // loop.
        dot->removeFromParent();
        _dots->removeLastObject();
    }
    while (getTotal() < count) {
        engine::Sprite* dot = makeDot();
        addChild(dot);
        _dots->addObject(dot);
    }
    // With 5 dots and page 4 selected, a total of 3 selects page 2. This must precede updateShow,
    // which places the marker by _selected.
    if (_selected >= count) _selected = count > 0 ? count - 1 : 0;
    updateShow();
}

void PageNumNode::updateShow() {
    const float h = getContentSize().height;
    float x = 0, width = 0;
    for (int i = 0; i < getTotal(); ++i) {
        engine::Sprite* dot = getDot(i);
        const float w = dot->getContentSize().width;
        // Steps from centre to centre, which leaves exactly the gap between dots of equal width.
        // Three dots 16 wide with gap 5 sit at 8, 29 and 50, and the row is 58 wide.
        x = i == 0 ? w / 2 : x + _gap + w;
        dot->setPosition(x, h / 2);
        width += w + (i > 0 ? _gap : 0);
    }
    setContentSize(engine::Size(width, h));
    // With no dots left the marker is hidden; it reappears once dots are added.
    _marker->setVisible(getTotal() > 0);
    if (engine::Sprite* dot = getDot(_selected)) _marker->setPosition(dot->getPosition());
}
