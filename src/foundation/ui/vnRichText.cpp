// vnRichText: element list and the line layout. Text runs are split so the first part fits the
// width left on the line, measured with real labels; the rest continues on the next line.
#include "foundation/ui/vnRichText.h"

#include <algorithm>

#include "foundation/CommonUtiles.h"
#include "render/Label.h"
#include "render/Sprite.h"

namespace {
// Byte offset of the first `chars` UTF-8 characters.
std::size_t utf8Prefix(const std::string& s, int chars) {
    std::size_t i = 0;
    // Steps from lead byte to lead byte, so a cut never falls inside a character: for one ASCII
    // letter followed by a two-byte letter, 2 characters give offset 3.
    for (int c = 0; c < chars && i < s.size(); ++c)
        i += static_cast<std::size_t>(CommonUtiles::wideWithUTF_8(static_cast<unsigned char>(s[i])));
    // A truncated last character can push the index past the end, so it is capped for substr.
    return std::min(i, s.size());
}
int utf8Length(const std::string& s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++n)
        i += static_cast<std::size_t>(CommonUtiles::wideWithUTF_8(static_cast<unsigned char>(s[i])));
    return n;
}
engine::Label* makeLabel(const std::string& text, const std::string& font, float size) {
    return engine::Label::create(text, font, size);
}
// Measures by building a throwaway label, so each call costs a full text layout;
// handleTextRenderer keeps the number of calls low by estimating first.
float widthOf(const std::string& text, const std::string& font, float size) {
    engine::Label* l = makeLabel(text, font, size);
    return l ? l->getContentSize().width : 0;
}
} // namespace

bool vnRichElement::init(int tag, const engine::Color3B& color, uint8_t opacity) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    return true;
}

vnRichElementText* vnRichElementText::create(int tag, const engine::Color3B& color, uint8_t opacity,
                                             const std::string& text, const std::string& fontName,
                                             float fontSize) {
    // The element is autoreleased, so it lives on only if someone retains it, as pushBackElement
    // and insertElement do. The other element factories work the same way.
    auto* e = new vnRichElementText();
    e->init(tag, color, opacity);
    e->_type = TEXT;
    e->text = text;
    e->fontName = fontName;
    e->fontSize = fontSize;
    e->autorelease();
    return e;
}

vnRichElementImage* vnRichElementImage::create(int tag, const engine::Color3B& color, uint8_t opacity,
                                               const std::string& filePath) {
    auto* e = new vnRichElementImage();
    e->init(tag, color, opacity);
    e->_type = IMAGE;
    e->filePath = filePath;
    e->autorelease();
    return e;
}

vnRichElementCustomNode* vnRichElementCustomNode::create(int tag, const engine::Color3B& color,
                                                         uint8_t opacity, engine::Node* node) {
    auto* e = new vnRichElementCustomNode();
    e->init(tag, color, opacity);
    e->_type = CUSTOM;
    // The element's own reference keeps the node alive while clearRenderers detaches it between
    // two layouts, so the same node can be placed again.
    ENGINE_SAFE_RETAIN(node);
    e->_node = node;
    e->autorelease();
    return e;
}

vnRichElementCustomNode::~vnRichElementCustomNode() {
    ENGINE_SAFE_RELEASE(_node);
}

vnRichElementNewLine* vnRichElementNewLine::create(int tag, const engine::Color3B& color, uint8_t opacity) {
    auto* e = new vnRichElementNewLine();
    e->init(tag, color, opacity);
    e->_type = NEWLINE;
    e->autorelease();
    return e;
}

vnRichText* vnRichText::create(int alignment) {
    auto* t = engine::createAndInit<vnRichText>();
    // Assigned directly instead of through setHAlignment, as init has already marked the layout
    // dirty.
    if (t) t->_alignment = alignment;
    return t;
}

bool vnRichText::init() {
    if (!Widget::init()) return false;
    _dirty = true;
    return true;
}

vnRichText::~vnRichText() {
    for (vnRichElement* e : _elements)
        e->release();
}

void vnRichText::setHAlignment(int alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    _dirty = true;
}

void vnRichText::pushBackElement(vnRichElement* element) {
    if (!element) return;
    // The list owns one reference per entry, given back by removeElement or the destructor; an
    // element added twice is retained twice.
    element->retain();
    _elements.push_back(element);
    _dirty = true;
}

void vnRichText::insertElement(vnRichElement* element, int index) {
    if (!element) return;
    element->retain();
    // Out-of-range positions are clamped: in a list of 4, -1 inserts at the front and 10 appends.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), _elements.size());
    _elements.insert(_elements.begin() + static_cast<std::ptrdiff_t>(at), element);
    _dirty = true;
}

void vnRichText::removeElement(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < _elements.size()) {
        _elements[static_cast<std::size_t>(index)]->release();
        _elements.erase(_elements.begin() + index);
    }
    _dirty = true;
}

void vnRichText::removeElement(vnRichElement* element) {
    // Removes only the first entry that matches; a null or unknown element leaves the list as it
    // is.
    auto it = std::find(_elements.begin(), _elements.end(), element);
    if (it != _elements.end()) {
        (*it)->release();
        _elements.erase(it);
    }
    _dirty = true;
}

void vnRichText::setVerticalSpace(float space) {
    _verticalSpace = space;
    _dirty = true;
}

void vnRichText::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == _ignoreSize) return;
    _dirty = true;
    Widget::ignoreContentAdaptWithSize(ignore);
}

void vnRichText::setContentSize(const engine::Size& size) {
    // The base class stores the size as _customSize, whose width is the wrap width, so any change
    // calls for a new layout.
    Widget::setContentSize(size);
    _dirty = true;
}

const engine::Size& vnRichText::getContentSize() const {
    // While dirty this reports the size that was asked for, and after formatText the size the
    // lines really take. Callers that need the real size must run formatText first.
    return _dirty ? _customSize : _layoutSize;
}

void vnRichText::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform) {
    // Layout comes before the base visit so that the new children are drawn in this same frame.
    formatText();
    Widget::visit(renderer, parentTransform);
}

void vnRichText::clearRenderers() {
    // Detaches without cleanup, so a custom node that will be placed again keeps its running
    // actions.
    for (engine::Node* n : _renderers)
        n->removeFromParentAndCleanup(false);
    _renderers.clear();
    _laidOut.clear();
}

void vnRichText::addNewLine() {
    // Every line starts with the full wrap width, from which the handlers subtract as they place
    // nodes.
    _leftSpaceWidth = _customSize.width;
    _lines.emplace_back();
}

void vnRichText::pushToLine(engine::Node* node) {
    // Needs at least one line, which formatText guarantees by calling addNewLine first. The line
    // holds a counted reference until the node has been added as a child.
    _lines.back().emplace_back(node);
}

void vnRichText::formatText() {
    // Setters only raise _dirty, so several changes in a row cost a single layout here.
    if (!_dirty) return;
    clearRenderers();
    _lines.clear();
    addNewLine();
    // With the size ignored there is no wrap width: everything goes on one line, and line break
    // elements produce no node and are skipped.
    if (_ignoreSize) {
        for (vnRichElement* e : _elements) {
            engine::Node* r = nullptr;
            switch (e->getType()) {
            case vnRichElement::TEXT: {
                auto* t = static_cast<vnRichElementText*>(e);
                r = makeLabel(t->text, t->fontName, t->fontSize);
                break;
            }
            case vnRichElement::IMAGE:
                r = engine::Sprite::create(static_cast<vnRichElementImage*>(e)->filePath);
                break;
            case vnRichElement::CUSTOM:
                r = static_cast<vnRichElementCustomNode*>(e)->getCustomNode();
                break;
            default:
                break;
            }
            if (!r) continue;
            r->setColor(e->getColor());
            r->setOpacity(e->getOpacity());
            pushToLine(r);
        }
    } else {
        for (vnRichElement* e : _elements) {
            switch (e->getType()) {
            case vnRichElement::TEXT: {
                auto* t = static_cast<vnRichElementText*>(e);
                handleTextRenderer(t->text, t->fontName, t->fontSize, e->getColor(), e->getOpacity());
                break;
            }
            case vnRichElement::IMAGE:
                if (engine::Sprite* s = engine::Sprite::create(static_cast<vnRichElementImage*>(e)->filePath))
                    handleCustomRenderer(s);
                break;
            case vnRichElement::CUSTOM:
                if (engine::Node* n = static_cast<vnRichElementCustomNode*>(e)->getCustomNode())
                    handleCustomRenderer(n);
                break;
            case vnRichElement::NEWLINE:
                addNewLine();
                break;
            default:
                break;
            }
        }
    }
    formatRenderers();
    // Cleared last, because the size calls made during layout must not leave the widget marked as
    // changed.
    _dirty = false;
}

// Places one text run, splitting it over as many lines as it needs. Each pass measures the whole
// remainder; if it fits, it is placed and the run is done, otherwise the head is cut off, a new
// line is opened and the loop goes on with the rest.
void vnRichText::handleTextRenderer(const std::string& text, const std::string& font, float size,
                                    const engine::Color3B& color, uint8_t opacity) {
    std::string rest = text;
    for (;;) {
        engine::Label* label = makeLabel(rest, font, size);
        if (!label) return;
        // The room before this run is deducted; the fitting test needs it, as _leftSpaceWidth goes
        // negative on overflow.
        const float before = _leftSpaceWidth;
        const float width = label->getContentSize().width;
        _leftSpaceWidth -= width;
        if (_leftSpaceWidth >= 0) {
            label->setColor(color);
            label->setOpacity(opacity);
            pushToLine(label);
            return;
        }
        // Estimate the characters that fit, then correct by measuring.
        const int n = utf8Length(rest);
        const float overflow = -_leftSpaceWidth;
        // Assumes characters of equal width: 20 characters 200 wide with 50 left overflow by 150,
        // so the guess is 20 * (1 - 0.75) = 5.
        int m = width > 0 ? static_cast<int>(static_cast<float>(n) * (1.0f - overflow / width)) : n;
        // If the line had no room left at all, the guess falls below zero and is raised to 0 here.
        m = std::clamp(m, 0, n);
        auto fits = [&](int k) { return widthOf(rest.substr(0, utf8Prefix(rest, k)), font, size) <= before; };
        // Letters differ in width, so the guess is corrected one character at a time: down until
        // the head fits, or up while one more still fits.
        if (!fits(m)) {
            while (m > 0 && !fits(m))
                --m;
        } else {
            while (m < n && fits(m + 1))
                ++m;
        }
        // Takes at least one character even if it is too wide, otherwise the remainder would never
        // shrink and the loop would not end.
        if (m == 0) m = 1;
        const std::size_t cut = utf8Prefix(rest, m);
        engine::Label* head = makeLabel(rest.substr(0, cut), font, size);
        head->setColor(color);
        head->setOpacity(opacity);
        pushToLine(head);
        addNewLine();
        rest = rest.substr(cut);
        if (rest.empty()) return;
    }
}

void vnRichText::handleCustomRenderer(engine::Node* node) {
    // Uses the scaled width, as formatRenderers does, so wrapping and placing agree.
    const float w = node->getContentSize().width * node->getScaleX();
    _leftSpaceWidth -= w;
    if (_leftSpaceWidth < 0) {
        addNewLine();
        // The new line reset the room, so the width is taken off again: with a wrap width of 200
        // and 50 left, a node 80 wide moves down and leaves 120.
        _leftSpaceWidth -= w;
    }
    pushToLine(node);
}

// Turns the collected lines into positioned children, records them for clearRenderers and
// getLaidOutLines, and sets the size to what the lines occupy.
void vnRichText::formatRenderers() {
    auto widthOfNode = [](engine::Node* n) { return n->getContentSize().width * n->getScaleX(); };
    auto heightOfNode = [](engine::Node* n) { return n->getContentSize().height * n->getScaleY(); };
    if (_ignoreSize) {
        float x = 0, h = 0;
        std::vector<engine::Node*> line;
        for (auto& r : _lines.front()) {
            // Anchoring at the bottom left lets x advance by plain widths and makes nodes of
            // different heights share a bottom edge.
            r->setAnchorPoint(engine::Vec2(0, 0));
            r->setPosition(x, 0);
            if (r->getParent() != this) addChild(r.get(), 1);
            _renderers.push_back(r.get());
            line.push_back(r.get());
            x += widthOfNode(r.get());
            h = std::max(h, heightOfNode(r.get()));
        }
        _laidOut.push_back(line);
        _layoutSize = engine::Size(x, h);
        // Goes straight to Node, because the Widget setter would replace _customSize and with it
        // the wrap width.
        Node::setContentSize(_layoutSize);
        _lines.clear();
        return;
    }
    // Lines are measured in a first pass, since alignment needs the widest line and the top line's
    // place depends on the total height.
    std::vector<float> heights, widths;
    float total = 0, widest = 0;
    for (auto& line : _lines) {
        float lh = 0, lw = 0;
        for (auto& r : line) {
            lh = std::max(lh, heightOfNode(r.get()));
            lw += widthOfNode(r.get());
        }
        heights.push_back(lh);
        widths.push_back(lw);
        total += lh;
        widest = std::max(widest, lw);
    }
    // The y axis points up, so placing starts at the top and moves down: heights 30 and 20 with no
    // vertical space give y 20, then 0.
    float y = total;
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        y -= heights[i] + _verticalSpace;
        float x = 0;
        // Lines are aligned against the widest one, not the wrap width: beside a line of 100, a
        // line of 60 starts at 20 when centred and at 40 when right-aligned.
        if (_alignment == CENTER) x = (widest - widths[i]) / 2;
        if (_alignment == RIGHT) x = widest - widths[i];
        std::vector<engine::Node*> line;
        for (auto& r : _lines[i]) {
            r->setAnchorPoint(engine::Vec2(0, 0));
            r->setPosition(x, y);
            if (r->getParent() != this) {
                // A custom node may still hang under another parent and must be detached before it
                // can be added here; _lines holds a reference meanwhile.
                if (r->getParent()) r->removeFromParentAndCleanup(false);
                addChild(r.get(), 1);
            }
            _renderers.push_back(r.get());
            line.push_back(r.get());
            x += widthOfNode(r.get());
        }
        _laidOut.push_back(line);
    }
    _layoutSize = engine::Size(widest, total);
    Node::setContentSize(_layoutSize);
    // Drops the temporary references; from here on the child list keeps the nodes alive.
    _lines.clear();
}
