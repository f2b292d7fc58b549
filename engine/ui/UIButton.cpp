// ui::Button: pictures, nine-slice fitting, title and the pressed / disabled looks.
#include "ui/UIButton.h"

#include <vector>

#include "actions/ActionInterval.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "ui/UiLog.h"

namespace engine {
namespace ui {

namespace {
// Draws a button from three stacked nine-slice pictures and an optional title, and shows the
// picture that fits the current state. Loading a picture records whether it was found and its
// original size; fitting then places it in the button and stores a base scale for each axis. The
// press handlers start from those base scales, so a fit has to come before a zoom. The tag below
// marks the zoom actions, letting a refit or state change stop them without touching other
// actions.
constexpr int kZoomActionTag = 0xb0770001;

// The length check comes first because the subtraction would wrap around for a string shorter than
// the suffix. The comparison is case-sensitive.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

Button* Button::create() {
    auto* b = new Button();
    if (b->init()) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    auto* b = new Button();
    if (b->init(normal, pressed, disabled, type)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

bool Button::init() {
    if (!Widget::init()) return false;
    _normalRenderer = Scale9Sprite::create();
    _pressedRenderer = Scale9Sprite::create();
    _disabledRenderer = Scale9Sprite::create();
    if (!_normalRenderer || !_pressedRenderer || !_disabledRenderer) return false;
    // Negative orders keep the pictures behind children added at the default order; the title goes
    // in at -1, between the two.
    addChild(_normalRenderer, -2);
    addChild(_pressedRenderer, -2);
    addChild(_disabledRenderer, -2);
    // The button starts out taking its size from its picture or title, until it is given a size of
    // its own.
    _ignoreSize = true;
    setTouchEnabled(true);
    updateContentSizeFromRenderer();
    updateLook();
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

// Puts a named picture into a renderer and returns whether one was found. The renderer is passed
// by reference because a fresh one may replace it, so callers must not hold on to the old pointer.
bool Button::loadInto(Scale9Sprite*& renderer, const std::string& name, TextureResType type,
                      const Rect& capInsets) {
    SpriteFrame* frame = nullptr;
    // An empty name means no picture and gives no warning; a name that cannot be found does. Both
    // end in the empty-renderer branch.
    if (!name.empty()) {
        if (type == TextureResType::PLIST) {
            frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        } else if (Texture2D* tex = TextureCache::getInstance()->addImage(name)) {
            // An image file has no frame of its own, so one covering the whole texture is made.
            frame = SpriteFrame::createWithTexture(tex, Rect(Vec2::ZERO, tex->getContentSize()));
        }
        if (!frame) uiWarn("Button: picture \"%s\" not found", name.c_str());
    }
    if (!frame) {
        // No picture: a fresh empty renderer takes the old one's place (children move along).
        if (renderer->getSpriteFrame()) {
            Scale9Sprite* empty = Scale9Sprite::create();
            // Walks a copy, since removing a child changes the renderer's own list. The retain
            // carries each child between its two parents, and passing false leaves its actions
            // running.
            for (Node* child : std::vector<Node*>(renderer->getChildren())) {
                child->retain();
                child->removeFromParentAndCleanup(false);
                empty->addChild(child);
                child->release();
            }
            removeChild(renderer, true);
            renderer = empty;
            addChild(renderer, -2);
        }
        return false;
    }
    renderer->setSpriteFrame(frame, capInsets);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// The normal picture is the only one that decides the button's size, so loading it updates the
// content size. The pressed and disabled pictures are merely fitted into the size that is there.
void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    _normalLoaded = loadInto(_normalRenderer, name, type, _capInsetsNormal);
    // A zero size goes with a picture that did not load; getVirtualRendererSize then turns to the
    // title.
    _normalTextureSize = _normalLoaded ? _normalRenderer->getOriginalSize() : Size::ZERO;
    updateContentSizeFromRenderer();
    updateLook();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    _pressedLoaded = loadInto(_pressedRenderer, name, type, _capInsetsPressed);
    _pressedTextureSize = _pressedLoaded ? _pressedRenderer->getOriginalSize() : Size::ZERO;
    layoutRenderers();
    updateLook();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    _disabledLoaded = loadInto(_disabledRenderer, name, type, _capInsetsDisabled);
    _disabledTextureSize = _disabledLoaded ? _disabledRenderer->getOriginalSize() : Size::ZERO;
    layoutRenderers();
    updateLook();
}

void Button::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    // A nine-slice button keeps the size it is given.
    if (enabled && _ignoreSize) {
        _customSize = _contentSize;
        _ignoreSize = false;
    }
    // Applies the normal picture's insets to all three, replacing any set separately for the
    // pressed and disabled pictures.
    setCapInsets(_capInsetsNormal);
    updateContentSizeFromRenderer();
    updateLook();
}

void Button::setCapInsets(const Rect& capInsets) {
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

// The insets are stored even with no picture loaded, and loadInto passes them on when one arrives.
// The same holds for the pressed and disabled variants.
void Button::setCapInsetsNormalRenderer(const Rect& capInsets) {
    _capInsetsNormal = capInsets;
    if (_normalLoaded) _normalRenderer->setCapInsets(capInsets);
    layoutRenderers();
}

void Button::setCapInsetsPressedRenderer(const Rect& capInsets) {
    _capInsetsPressed = capInsets;
    if (_pressedLoaded) _pressedRenderer->setCapInsets(capInsets);
    layoutRenderers();
}

void Button::setCapInsetsDisabledRenderer(const Rect& capInsets) {
    _capInsetsDisabled = capInsets;
    if (_disabledLoaded) _disabledRenderer->setCapInsets(capInsets);
    layoutRenderers();
}

// Disabled wins over highlighted. A state without a picture of its own falls back to the normal
// renderer.
Node* Button::getVirtualRenderer() {
    if (!_enabled || !_bright) return _disabledLoaded ? _disabledRenderer : _normalRenderer;
    if (_highlight && _pressedLoaded) return _pressedRenderer;
    return _normalRenderer;
}

// The size the button takes when it adapts to its content: the normal picture's, else that of a
// non-empty title, else zero. The pressed and disabled pictures have no say.
Size Button::getVirtualRendererSize() const {
    if (_normalLoaded) return _normalTextureSize;
    if (_titleRenderer && !_titleRenderer->getString().empty()) return _titleRenderer->getContentSize();
    return Size::ZERO;
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    // A nine-slice button never adapts to its picture.
    if (_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
}

void Button::onSizeChanged() {
    layoutRenderers();
}

// Centres a renderer, fits it to the button and returns the resting scale that the press zoom
// builds on. An empty renderer is only centred and keeps a base scale of 1.
void Button::fitRenderer(Scale9Sprite* renderer, bool loaded, float& baseScaleX, float& baseScaleY) {
    baseScaleX = baseScaleY = 1.0f;
    if (!renderer) return;
    renderer->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    if (!loaded) return;
    const Size original = renderer->getOriginalSize();
    if (_scale9Enabled) {
        // Nine-slice mode resizes the picture itself, so the base scale stays 1 and the corners
        // are not stretched.
        renderer->setPreferredSize(_contentSize);
    } else {
        renderer->setPreferredSize(original);
        if (original.width > 0 && original.height > 0) {
            // A plain picture keeps its own size and is stretched by scale: 100 x 40 in a 200 x 60
            // button gives 2.0 and 1.5. The check above avoids dividing by zero.
            baseScaleX = _contentSize.width / original.width;
            baseScaleY = _contentSize.height / original.height;
        }
    }
    // A zoom still running would overwrite the scale set next.
    renderer->stopActionByTag(kZoomActionTag);
    renderer->setScale(baseScaleX, baseScaleY);
}

void Button::layoutRenderers() {
    // The renderers are created part way through init, so a size change before that has nothing to
    // fit.
    if (!_normalRenderer) return;
    fitRenderer(_normalRenderer, _normalLoaded, _normalScaleX, _normalScaleY);
    fitRenderer(_pressedRenderer, _pressedLoaded, _pressedScaleX, _pressedScaleY);
    fitRenderer(_disabledRenderer, _disabledLoaded, _disabledScaleX, _disabledScaleY);
    if (_titleRenderer) _titleRenderer->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
}

// Stops a running zoom and returns each picture to its base scale and the title to 1. The disabled
// renderer needs no stop because no zoom action is run on it.
void Button::resetPressScales() {
    for (Node* r : {static_cast<Node*>(_normalRenderer), static_cast<Node*>(_pressedRenderer),
                    static_cast<Node*>(_titleRenderer)})
        if (r) r->stopActionByTag(kZoomActionTag);
    _normalRenderer->setScale(_normalScaleX, _normalScaleY);
    _pressedRenderer->setScale(_pressedScaleX, _pressedScaleY);
    _disabledRenderer->setScale(_disabledScaleX, _disabledScaleY);
    if (_titleRenderer) _titleRenderer->setScale(1.0f);
}

void Button::onPressStateChangedToNormal() {
    if (!_normalRenderer) return;
    _normalRenderer->setVisible(true);
    _pressedRenderer->setVisible(false);
    _disabledRenderer->setVisible(false);
    _normalRenderer->setState(Scale9Sprite::State::NORMAL);
    resetPressScales();
}

void Button::onPressStateChangedToPressed() {
    if (!_normalRenderer) return;
    _disabledRenderer->setVisible(false);
    // Starting from the base scales keeps repeated presses from adding up.
    resetPressScales();
    if (_pressedLoaded) {
        _normalRenderer->setVisible(false);
        _pressedRenderer->setVisible(true);
        if (_pressedActionEnabled && _zoomScale != 0.0f) {
            auto zoom = [this](Node* n, float sx, float sy) {
                // The zoom is added to the base scale, not multiplied: with _zoomScale 0.1, a base
                // of 1.0 goes to 1.1 and a base of 2.0 to 2.1.
                Action* a = ScaleTo::create(0.05f, sx + _zoomScale, sy + _zoomScale);
                a->setTag(kZoomActionTag);
                n->runAction(a);
            };
            zoom(_pressedRenderer, _pressedScaleX, _pressedScaleY);
            zoom(_normalRenderer, _normalScaleX, _normalScaleY);
            if (_titleRenderer) zoom(_titleRenderer, 1.0f, 1.0f);
        }
    } else {
        _normalRenderer->setVisible(true);
        _pressedRenderer->setVisible(false);
        // Without a pressed picture the normal one stays visible and is enlarged at once, with no
        // action. This happens whether or not _pressedActionEnabled is set.
        _normalRenderer->setScale(_normalScaleX + _zoomScale, _normalScaleY + _zoomScale);
        if (_titleRenderer) _titleRenderer->setScale(1.0f + _zoomScale);
    }
}

void Button::onPressStateChangedToDisabled() {
    if (!_normalRenderer) return;
    resetPressScales();
    _pressedRenderer->setVisible(false);
    // Without a disabled picture the normal one stays on show, at its base scale.
    if (_disabledLoaded) {
        _normalRenderer->setVisible(false);
        _disabledRenderer->setVisible(true);
    } else {
        _normalRenderer->setVisible(true);
        _disabledRenderer->setVisible(false);
    }
}

// ---- Title ---------------------------------------------------------------------------------------

void Button::createTitleIfNeeded() {
    // An existing title is kept, so setters can call this freely. A ".fnt" name tries a bitmap
    // font first; if that fails, or for other names, a system font label is made, with Arial
    // standing in for an empty name.
    if (_titleRenderer) return;
    Label* label = nullptr;
    if (endsWith(_titleFontName, ".fnt")) label = Label::createWithBMFont(_titleFontName, _titleText);
    if (!label)
        label = Label::create(_titleText, _titleFontName.empty() ? "Arial" : _titleFontName, _titleFontSize);
    if (!label) return;
    setTitleLabel(label);
}

// Takes over a label that has no parent and gives it the stored title colour, replacing its own.
// Null and the current label are ignored.
void Button::setTitleLabel(Label* label) {
    if (!label || label == _titleRenderer) return;
    if (label->getParent()) {
        uiWarn("Button: title label already has a parent");
        return;
    }
    if (_titleRenderer) removeChild(_titleRenderer, true);
    _titleRenderer = label;
    _titleRenderer->setColor(_titleColor);
    addChild(_titleRenderer, -1);
    // A button that adapts may change size with its title; one with a fixed size only needs the
    // title centred.
    if (_ignoreSize)
        updateContentSizeFromRenderer();
    else
        layoutRenderers();
}

void Button::setTitleText(const std::string& text) {
    _titleText = text;
    // Clearing a title that does not exist should not create a label. With a label present, an
    // empty text is passed on and blanks it.
    if (text.empty() && !_titleRenderer) return;
    createTitleIfNeeded();
    if (!_titleRenderer) return;
    _titleRenderer->setString(text);
    if (_ignoreSize)
        updateContentSizeFromRenderer();
    else
        layoutRenderers();
}

std::string Button::getTitleText() const {
    return _titleRenderer ? _titleRenderer->getString() : std::string();
}

void Button::setTitleColor(const Color3B& color) {
    // Stored as well as applied, because a label created or set later takes its colour from here.
    _titleColor = color;
    createTitleIfNeeded();
    if (_titleRenderer) _titleRenderer->setColor(color);
}

Color3B Button::getTitleColor() const {
    return _titleRenderer ? _titleRenderer->getColor() : _titleColor;
}

void Button::setTitleFontSize(float size) {
    _titleFontSize = size;
    createTitleIfNeeded();
    // A bitmap font's glyphs come at a fixed size, so the system font size is not applied to such
    // labels. The value is still stored for a label built later.
    if (_titleRenderer && _titleRenderer->getKind() != Label::Kind::BMFONT)
        _titleRenderer->setSystemFontSize(size);
    if (_ignoreSize) updateContentSizeFromRenderer();
}

void Button::setTitleFontName(const std::string& name) {
    _titleFontName = name;
    // The kind of label depends on the font: rebuild it keeping text and colour.
    if (_titleRenderer) {
        removeChild(_titleRenderer, true);
        // Has to be null, or createTitleIfNeeded would return at once and the button would be left
        // without a title.
        _titleRenderer = nullptr;
    }
    createTitleIfNeeded();
    if (_ignoreSize)
        updateContentSizeFromRenderer();
    else
        layoutRenderers();
}

} // namespace ui
} // namespace engine
