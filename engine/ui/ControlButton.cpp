// extension::ControlButton: per-state background and title, sizing and the touch zoom.
#include "ui/ControlButton.h"

#include <algorithm>

#include "actions/ActionInterval.h"
#include "ui/UiLog.h"

namespace engine {
namespace extension {

namespace {
// Shared by the `create` overloads, which differ only in the init call they pass. The lambda runs
// before `build` returns, so capturing the arguments by reference is enough.
template <class F> ControlButton* build(F&& initFn) {
    auto* b = new ControlButton();
    if (initFn(b)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}
} // namespace

ControlButton* ControlButton::create() {
    return build([](ControlButton* b) { return b->init(); });
}

ControlButton* ControlButton::create(Scale9Sprite* backgroundSprite) {
    return build([&](ControlButton* b) { return b->initWithBackgroundSprite(backgroundSprite); });
}

ControlButton* ControlButton::create(Node* label, Scale9Sprite* backgroundSprite, bool adjustBackgroundSize) {
    return build([&](ControlButton* b) {
        return b->initWithLabelAndBackgroundSprite(label, backgroundSprite, adjustBackgroundSize);
    });
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return build(
        [&](ControlButton* b) { return b->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize); });
}

ControlButton::~ControlButton() = default;

bool ControlButton::init() {
    return initWithLabelAndBackgroundSprite(Label::create("", "Arial", 12), Scale9Sprite::create(), true);
}

bool ControlButton::initWithBackgroundSprite(Scale9Sprite* backgroundSprite) {
    // Adjustment is off here, so the background keeps its own size until a preferred size is set
    // or adjustment is turned on.
    return initWithLabelAndBackgroundSprite(Label::create("", "Arial", 30), backgroundSprite, false);
}

bool ControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                        float fontSize) {
    return initWithLabelAndBackgroundSprite(Label::create(title, fontName, fontSize), Scale9Sprite::create(),
                                            true);
}

bool ControlButton::initWithLabelAndBackgroundSprite(Node* label, Scale9Sprite* backgroundSprite,
                                                     bool adjustBackgroundSize) {
    // The call must name `Control`: an unqualified `init()` would reach the override above, which
    // calls this method again without end.
    if (!Control::init()) return false;
    if (!label || !backgroundSprite) {
        uiWarn("ControlButton: a title label and a background are required");
        return false;
    }
    // Opens the guard in `needsLayout` and `setHighlighted`, which do nothing before this point.
    // It has to be set ahead of the `needsLayout` call below, or the button would start without
    // children or size.
    _parentInited = true;
    _isPushed = false;
    _doesAdjustBackgroundImage = adjustBackgroundSize;
    _zoomOnTouchDown = true;
    // A `Label` hands over its font and text, so that labels made later for other states match it.
    // Any other node is shown as it is, and no normal title is recorded for it.
    if (auto* l = dynamic_cast<Label*>(label)) {
        _fontName = l->getSystemFontName().empty() ? _fontName : l->getSystemFontName();
        _fontSize = l->getSystemFontSize();
        _titles[State::NORMAL] = l->getString();
    }
    _titleColors[State::NORMAL] = label->getColor();
    _titleLabels[State::NORMAL] = label;
    _backgrounds[State::NORMAL] = backgroundSprite;
    setLabelAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // `_titleLabel` and `_backgroundSprite` are chosen here; up to now the label and background
    // sit only in the per-state maps.
    needsLayout();
    return true;
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, State state) {
    if (!sprite) return;
    // The replaced sprite leaves the tree while its map entry still holds it. `_backgroundSprite`
    // is a raw pointer, so it is reset before the assignment below can release the sprite;
    // otherwise `needsLayout` would try to hide a dead object.
    auto it = _backgrounds.find(state);
    if (it != _backgrounds.end() && it->second.get() != sprite && it->second->getParent() == this) {
        removeChild(it->second.get(), true);
        if (_backgroundSprite == it->second.get()) _backgroundSprite = nullptr;
    }
    _backgrounds[state] = sprite;
    if (_preferredSize.width > 0 || _preferredSize.height > 0) sprite->setPreferredSize(_preferredSize);
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, State state) {
    if (!frame) return;
    if (Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(frame)) setBackgroundSpriteForState(s, state);
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) const {
    auto it = _backgrounds.find(state);
    // Lookup takes the state's own entry, then the normal one, then nullptr. With only a normal
    // sprite set, asking for SELECTED returns the normal sprite. Titles, colours and labels fall
    // back the same way.
    if (it != _backgrounds.end()) return it->second.get();
    it = _backgrounds.find(State::NORMAL);
    return it != _backgrounds.end() ? it->second.get() : nullptr;
}

void ControlButton::setTitleForState(const std::string& title, State state) {
    _titles[state] = title;
    // Only a label belonging to this very state is rewritten; the shared normal label is left
    // alone. Without an own label the text is just stored, and `needsLayout` makes a label for it
    // once the state is current.
    if (auto it = _titleLabels.find(state); it != _titleLabels.end())
        if (auto* l = dynamic_cast<Label*>(it->second.get())) l->setString(title);
    needsLayout();
}

std::string ControlButton::getTitleForState(State state) const {
    auto it = _titles.find(state);
    if (it != _titles.end()) return it->second;
    it = _titles.find(State::NORMAL);
    return it != _titles.end() ? it->second : std::string();
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    _titleColors[state] = color;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
    auto it = _titleColors.find(state);
    if (it != _titleColors.end()) return it->second;
    it = _titleColors.find(State::NORMAL);
    return it != _titleColors.end() ? it->second : Color3B::WHITE;
}

void ControlButton::setTitleLabelForState(Node* label, State state) {
    if (!label) return;
    // Same replacement rule as for backgrounds: the raw `_titleLabel` is reset before the map lets
    // go of the old label. Text inside a new `Label` does not count, since `needsLayout`
    // overwrites it with the title stored for the state or for normal.
    auto it = _titleLabels.find(state);
    if (it != _titleLabels.end() && it->second.get() != label && it->second->getParent() == this) {
        if (_titleLabel == it->second.get()) _titleLabel = nullptr;
        removeChild(it->second.get(), true);
    }
    _titleLabels[state] = label;
    needsLayout();
}

Node* ControlButton::getTitleLabelForState(State state) const {
    auto it = _titleLabels.find(state);
    if (it != _titleLabels.end()) return it->second.get();
    it = _titleLabels.find(State::NORMAL);
    return it != _titleLabels.end() ? it->second.get() : nullptr;
}

void ControlButton::setTitleTTFSizeForState(float size, State state) {
    // The lookup falls back, so for a state without its own label this resizes the normal label,
    // and with it every state that shares it.
    if (auto* l = dynamic_cast<Label*>(getTitleLabelForState(state))) l->setSystemFontSize(size);
    needsLayout();
}

Label* ControlButton::makeTitleLabel(const std::string& text) const {
    return Label::create(text, _fontName, _fontSize);
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    _doesAdjustBackgroundImage = adjust;
    needsLayout();
}

void ControlButton::setPreferredSize(const Size& size) {
    _preferredSize = size;
    // Only a size of zero in both directions returns to fitting the background to the title. A
    // size such as 200 x 0 still counts as preferred and switches the fitting off.
    if (size.width == 0 && size.height == 0) {
        _doesAdjustBackgroundImage = true;
    } else {
        _doesAdjustBackgroundImage = false;
        // Sizes the backgrounds of all states, not just the one shown, so a later state change
        // finds them ready.
        for (auto& [state, bg] : _backgrounds)
            bg->setPreferredSize(size);
    }
    needsLayout();
}

void ControlButton::setLabelAnchorPoint(const Vec2& anchor) {
    _labelAnchorPoint = anchor;
    // No new layout is needed: the label's position stays at the button's centre, and
    // `needsLayout` applies the stored anchor to whichever label it shows next.
    if (_titleLabel) _titleLabel->setAnchorPoint(anchor);
}

void ControlButton::setMargins(int marginH, int marginV) {
    _marginH = marginH;
    _marginV = marginV;
    needsLayout();
}

void ControlButton::setOpacity(uint8_t opacity) {
    Control::setOpacity(opacity);
    setBackgroundOpacity(opacity);
}

void ControlButton::setBackgroundOpacity(uint8_t opacity) {
    // Walks the map rather than the children, because a state's background joins the tree only
    // when it is first shown.
    for (auto& [state, bg] : _backgrounds)
        bg->setOpacity(opacity);
}

void ControlButton::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
}
void ControlButton::setSelected(bool selected) {
    Control::setSelected(selected);
}

void ControlButton::setHighlighted(bool highlighted) {
    // The base call comes first because it stores the new flag, which the scale choice below reads
    // through `isHighlighted()`.
    Control::setHighlighted(highlighted);
    if (!_parentInited) return;
    // Stops a zoom still in progress; two scale actions running together would pull the button
    // towards different sizes.
    if (Action* a = getActionByTag(kZoomActionTag)) stopAction(a);
    if (_zoomOnTouchDown) {
        // Each change of highlight picks a target: 1.1 for a highlighted button that is enabled
        // and not selected, otherwise 1.0. ScaleTo aims at an absolute scale, so a press released
        // after 0.02 s shrinks back from wherever the growth had got to.
        const float scale = (isHighlighted() && isEnabled() && !isSelected()) ? 1.1f : 1.0f;
        Action* zoom = ScaleTo::create(0.05f, scale);
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

void ControlButton::needsLayout() {
    // Reached through the virtual call in the state setters, possibly before an init method has
    // filled the maps.
    if (!_parentInited) return;
    const State state = getState();

    // Title: the state's label, else a label made for the state's text from the normal font.
    Node* label = nullptr;
    if (auto it = _titleLabels.find(state); it != _titleLabels.end()) {
        label = it->second.get();
    } else if (_titles.count(state)) {
        // The made label is stored under its state, so this happens once per state; later layouts
        // find it in the first branch.
        Label* made = makeTitleLabel(_titles[state]);
        if (made) {
            _titleLabels[state] = made;
            label = made;
        }
    } else {
        label = getTitleLabelForState(State::NORMAL);
    }
    // The previous label is hidden, not removed, so returning to its state needs no new child.
    if (_titleLabel && _titleLabel != label) _titleLabel->setVisible(false);
    _titleLabel = label;
    _currentTitle = getTitleForState(state);
    if (_titleLabel) {
        if (auto* l = dynamic_cast<Label*>(_titleLabel); l && l->getString() != _currentTitle)
            l->setString(_currentTitle);
        _titleLabel->setColor(getTitleColorForState(state));
        _titleLabel->setAnchorPoint(_labelAnchorPoint);
        // A label becomes a child the first time it is shown. Order 1 puts it above the
        // background, which is added at 0.
        if (!_titleLabel->getParent()) addChild(_titleLabel, 1);
        _titleLabel->setVisible(true);
    }

    // Background: the state's own, else normal.
    Scale9Sprite* bg = getBackgroundSpriteForState(state);
    if (_backgroundSprite && _backgroundSprite != bg) _backgroundSprite->setVisible(false);
    _backgroundSprite = bg;
    if (_backgroundSprite && !_backgroundSprite->getParent()) addChild(_backgroundSprite, 0);

    // Measured only now, after the text has been set, because the background and the button are
    // sized from it.
    const Size titleSize = _titleLabel ? _titleLabel->getContentSize() : Size::ZERO;
    if (_backgroundSprite) {
        // Fitting wins over a stored preferred size. With the default margins of 24 and 12, a 100
        // x 20 title gives a background of 148 x 44.
        if (_doesAdjustBackgroundImage) {
            _backgroundSprite->setPreferredSize(
                Size(titleSize.width + 2.0f * _marginH, titleSize.height + 2.0f * _marginV));
        } else if (_preferredSize.width > 0 || _preferredSize.height > 0) {
            _backgroundSprite->setPreferredSize(_preferredSize);
        }
        _backgroundSprite->setVisible(true);
    }

    const Size bgSize = _backgroundSprite ? _backgroundSprite->getContentSize() : Size::ZERO;
    // The button covers the larger of the two in each direction: a 120 x 20 title on an 80 x 60
    // background makes it 120 x 60, with the centre at (60, 30). This size is also the rectangle
    // that `isTouchInside` tests, so the touch area follows each layout.
    const Size size(std::max(titleSize.width, bgSize.width), std::max(titleSize.height, bgSize.height));
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    if (_titleLabel) _titleLabel->setPosition(centre);
    if (_backgroundSprite) {
        _backgroundSprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        _backgroundSprite->setPosition(centre);
    }
}

} // namespace extension
} // namespace engine
