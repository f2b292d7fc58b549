// ui::Text and ui::TextAtlas.
#include "ui/UIText.h"

#include "ui/UiLog.h"

namespace engine {
namespace ui {

namespace {
// Shows text through a child Label in three widgets: one for ordinary fonts, one for character
// maps and one for bitmap fonts. Each reports its label's size through getVirtualRendererSize, so
// with _ignoreSize on the widget is measured again after the text changes. With it off the widget
// keeps its size, and in Text the label is made to fit that box. The label can be missing in the
// character-map and bitmap-font widgets, which therefore keep their own copy of the text.
const std::string kEmpty;
} // namespace

// ---- Text ------------------------------------------------------------------------------------------

Text* Text::create() {
    return finishCreateWith(new Text(), [](Text* t) { return t->init(); });
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return finishCreateWith(new Text(), [&](Text* t) { return t->init(text, fontName, fontSize); });
}

bool Text::init() {
    // The string-less form still makes a label, so the setters that use _label directly work after
    // either form of creation.
    return init("", "Thonburi", 10.0f);
}

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    _fontName = fontName;
    _fontSize = fontSize;
    // The label is made before the size update, which would otherwise measure nothing.
    _label = Label::create(text, fontName, fontSize);
    if (!_label) return false;
    // The negative z-order keeps the text behind children added at 0 or higher.
    addChild(_label, -1);
    _ignoreSize = true;
    updateContentSizeFromRenderer();
    return true;
}

void Text::setString(const std::string& text) {
    _label->setString(text);
    // Either the widget takes the label's new size, or it keeps its own and onSizeChanged fits the
    // label to it and places it again.
    if (_ignoreSize)
        updateContentSizeFromRenderer();
    else
        onSizeChanged();
}

const std::string& Text::getString() const {
    return _label->getString();
}

void Text::setFontSize(float size) {
    // The size is also stored here because rebuildLabel creates the next label from it.
    _fontSize = size;
    _label->setSystemFontSize(size);
    if (_ignoreSize) updateContentSizeFromRenderer();
}

void Text::setFontName(const std::string& name) {
    // An unchanged name would only rebuild the same label, and an empty one is ignored.
    if (name.empty() || name == _fontName) return;
    _fontName = name;
    rebuildLabel();
}

void Text::rebuildLabel() {
    // The font name is applied by making a new label from the old one's text, dimensions and
    // alignment. The old label must stay alive until these and the colour have been copied.
    Label* fresh = Label::create(_label->getString(), _fontName, _fontSize, _label->getDimensions(),
                                 _label->getHorizontalAlignment(), _label->getVerticalAlignment());
    // If the new label can't be made, the old one stays in place and goes on showing the text.
    if (!fresh) return;
    fresh->setTextColor(_label->getTextColor());
    removeChild(_label, true);
    _label = fresh;
    addChild(_label, -1);
    if (_ignoreSize)
        updateContentSizeFromRenderer();
    else
        onSizeChanged();
}

void Text::setTextColor(const Color4B& color) {
    _label->setTextColor(color);
}
const Color4B& Text::getTextColor() const {
    return _label->getTextColor();
}
void Text::enableOutline(const Color4B& color, int size) {
    _label->enableOutline(color, size);
}
void Text::enableShadow(const Color4B& color, const Size& offset, int blur) {
    _label->enableShadow(color, offset, blur);
}
void Text::disableEffect() {
    _label->disableEffect();
}

void Text::setTextAreaSize(const Size& size) {
    _label->setDimensions(size.width, size.height);
    // A new text area can change the label's measured size, so a widget that follows its label is
    // measured again.
    if (_ignoreSize) updateContentSizeFromRenderer();
}

const Size& Text::getTextAreaSize() const {
    return _label->getDimensions();
}
void Text::setTextHorizontalAlignment(TextHAlignment a) {
    _label->setHorizontalAlignment(a);
}
TextHAlignment Text::getTextHorizontalAlignment() const {
    return _label->getHorizontalAlignment();
}
void Text::setTextVerticalAlignment(TextVAlignment a) {
    _label->setVerticalAlignment(a);
}
TextVAlignment Text::getTextVerticalAlignment() const {
    return _label->getVerticalAlignment();
}

Size Text::getVirtualRendererSize() const {
    // The base class may ask for the size before init has made the label, and the answer is then
    // zero.
    return _label ? _label->getContentSize() : Size::ZERO;
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    // With adaptation off the label wraps inside the custom size.
    if (_label) {
        if (ignore)
            _label->setDimensions(0, 0);
        else
            _label->setDimensions(_customSize.width, _customSize.height);
    }
    // The base call comes last, so a size it takes from the label already reflects the new
    // wrapping.
    Widget::ignoreContentAdaptWithSize(ignore);
}

void Text::onSizeChanged() {
    if (!_label) return;
    // In the other mode the widget's size comes from the label, and feeding it back as dimensions
    // would fix the label to its present extent.
    if (!_ignoreSize) {
        const Size& d = _label->getDimensions();
        // The dimensions are set only when they differ, which spares the label a needless new
        // layout.
        if (d.width != _contentSize.width || d.height != _contentSize.height)
            _label->setDimensions(_contentSize.width, _contentSize.height);
    }
    _label->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
}

// ---- TextAtlas ---------------------------------------------------------------------------------------

TextAtlas* TextAtlas::create() {
    return finishCreateWith(new TextAtlas(), [](TextAtlas* t) { return t->init(); });
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    return finishCreateWith(new TextAtlas(), [&](TextAtlas* t) {
        // The character map is loaded only after init succeeds, and a failed load makes the whole
        // creation step report failure.
        return t->init() && t->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    });
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

bool TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    // The values are stored before loading, so getString still returns the text when the map can't
    // be loaded.
    _text = text;
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    // Only the first byte counts, and "0" gives 48. The cast to unsigned char keeps bytes above
    // 127 positive where char is signed. An empty string gives 0.
    _startChar = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
    // The old label goes before the new map is loaded, so a failed load leaves the widget without
    // text. TextBMFont does this the other way round.
    if (_label) {
        removeChild(_label, true);
        _label = nullptr;
    }
    Label* label = Label::createWithCharMap(charMapFile, itemWidth, itemHeight, _startChar);
    if (!label) {
        uiWarn("TextAtlas: cannot load char map \"%s\"", charMapFile.c_str());
        // With no label left, the size reported for the renderer is zero.
        updateContentSizeFromRenderer();
        return false;
    }
    label->setString(text);
    _label = label;
    addChild(_label, -1);
    updateContentSizeFromRenderer();
    return true;
}

void TextAtlas::setString(const std::string& text) {
    _text = text;
    // Without a label the text is only remembered.
    if (_label) _label->setString(text);
    if (_ignoreSize) updateContentSizeFromRenderer();
}

const std::string& TextAtlas::getString() const {
    return _label ? _label->getString() : _text;
}

Size TextAtlas::getVirtualRendererSize() const {
    return _label ? _label->getContentSize() : Size::ZERO;
}

void TextAtlas::onSizeChanged() {
    if (_label) _label->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
}

// ---- TextBMFont --------------------------------------------------------------------------------------

TextBMFont* TextBMFont::create() {
    return finishCreateWith(new TextBMFont(), [](TextBMFont* t) { return t->init(); });
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    return finishCreateWith(new TextBMFont(), [&](TextBMFont* t) {
        if (!t->init()) return false;
        // The text must be set before setFntFile, which builds the label from _text.
        t->_text = text;
        return t->setFntFile(fntFile);
    });
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

bool TextBMFont::setFntFile(const std::string& fntFile) {
    // The new label is made before the old one is touched, so on failure the earlier font, its
    // file name and the text on screen all stay.
    Label* label = Label::createWithBMFont(fntFile, _text);
    if (!label) {
        uiWarn("TextBMFont: cannot load \"%s\"", fntFile.c_str());
        return false;
    }
    if (_label) removeChild(_label, true);
    _fntFile = fntFile;
    _label = label;
    addChild(_label, -1);
    updateContentSizeFromRenderer();
    return true;
}

void TextBMFont::setString(const std::string& text) {
    // The copy is kept up to date so that a later setFntFile shows the current text in the new
    // font.
    _text = text;
    if (_label) _label->setString(text);
    if (_ignoreSize) updateContentSizeFromRenderer();
}

const std::string& TextBMFont::getString() const {
    // Until a font has loaded, the stored copy answers.
    return _label ? _label->getString() : _text;
}

Size TextBMFont::getVirtualRendererSize() const {
    return _label ? _label->getContentSize() : Size::ZERO;
}

void TextBMFont::onSizeChanged() {
    // The size may change before a font is loaded, when there is nothing to place yet.
    if (_label) _label->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
}

} // namespace ui
} // namespace engine
