// Labels: text drawn with the bundled TTF (system-font and TTF labels), with a bitmap font
// from a text ".fnt" file, or from a character-map image of equal cells; and the one-line text
// field of the level editors.
//
// The content size is exact and synchronous after every change: without dimensions it is the
// laid-out text size; with a width and free height it is (width, text height); with both it
// is the dimensions. Layout uses the replaceable TextMeasurer (Font.h); pixels are made only
// when a drawing renderer needs them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/Texture2D.h"
#include "scene/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct FontShadow {
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlur = 0;
    float _shadowOpacity = 0;  // 0-255
};

struct FontStroke {
    bool _strokeEnabled = false;
    Color3B _strokeColor = Color3B::BLACK;
    uint8_t _strokeAlpha = 255;
    float _strokeSize = 0;
};

// The font-definition record: everything a system-font label needs in one value.
struct FontDefinition {
    std::string _fontName;
    int _fontSize = 12;
    TextHAlignment _alignment = TextHAlignment::CENTER;
    TextVAlignment _vertAlignment = TextVAlignment::TOP;
    Size _dimensions;
    Color3B _fontFillColor = Color3B::WHITE;
    uint8_t _fontAlpha = 255;
    FontShadow _shadow;
    FontStroke _stroke;
    bool _enableWrap = true;
};

struct BMFontData;

class Label : public Node {
public:
    enum class Kind { TTF, BMFONT, CHARMAP };
    // Outline sizes and shadow blurs are clamped to this many pixels: no text needs more, and
    // the blur's cost grows with the square of its radius.
    static constexpr int kMaxEffectSize = 16;

    Label();
    ~Label() override;

    static Label* create();
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                         TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithFontDefinition(const std::string& text, const FontDefinition& definition);
    // Null when the .fnt file or its page image is missing or malformed.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    // Null when the image is missing or the cell size is not positive.
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startChar);
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startChar);

    bool init() override;
    // Initialisers for subclasses (system-font labels built by game classes).
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                        TextVAlignment vAlign = TextVAlignment::TOP);
    bool initWithStringAndTextDefinition(const std::string& text, const FontDefinition& definition);

    Kind getKind() const { return _kind; }
    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _text; }
    int getStringNumLines() const { return int(_lines.size()); }
    // Number of UTF-8 characters.
    int getStringLength() const;

    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return _fontName; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _fontSize; }
    // The TTF file the label draws with (resolved from the font name).
    const std::string& getFontFile() const { return _fontFile; }
    // Switches a bitmap-font label to another .fnt file; false (unchanged) when it cannot load.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }

    // Text colour (separate from the node's tint and opacity).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    void setMaxLineWidth(float width) { setDimensions(width, _dimensions.height); }
    float getMaxLineWidth() const { return _dimensions.width; }

    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return _vAlign; }
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);

    // Shadow: colour (its alpha is the shadow opacity), offset (y up), blur (approximated).
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blurRadius = 0);
    // Outline / stroke of 1 or more pixels.
    void enableOutline(const Color4B& color, int outlineSize = 1);
    void disableEffect();
    bool isShadowEnabled() const { return _shadow._shadowEnabled; }
    bool isOutlineEnabled() const { return _stroke._strokeEnabled; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadow._shadowOffset; }
    int getOutlineSize() const { return _stroke._strokeEnabled ? int(_stroke._strokeSize) : 0; }

    void setFontDefinition(const FontDefinition& definition);
    FontDefinition getFontDefinition() const;

    // Laid-out lines (after wrapping), for inspection.
    const std::vector<std::string>& getLines() const { return _lines; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

    // The rasterised text (TTF kind), made on demand; null for empty text. Exposed for tests.
    Texture2D* getTextTexture();

protected:
    void relayout();
    void drawGlyphQuads(Renderer* renderer, const AffineTransform& world);
    float measureLine(const std::string& line) const;

    Kind _kind = Kind::TTF;
    std::string _text;
    std::string _fontName;
    std::string _fontFile;
    float _fontSize = 12;
    Color4B _textColor = Color4B::WHITE;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    FontShadow _shadow;
    Color4B _shadowColor = Color4B::BLACK;
    FontStroke _stroke;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    std::vector<std::string> _lines;
    std::vector<float> _lineWidths;
    float _lineHeight = 0;
    Size _textSize;

    RefPtr<Texture2D> _textTexture;
    bool _textureDirty = true;
    float _margin = 0;

    // Bitmap-font and char-map sources.
    std::string _bmFontPath;
    std::shared_ptr<BMFontData> _bmFont;
    Vec2 _imageOffset;
    RefPtr<Texture2D> _charMapTexture;
    int _itemWidth = 0, _itemHeight = 0, _startChar = 0;
};

// Older name of the system-font label.
using LabelTTF = Label;

// A character-map label as its own kind of node (content size = count x cell).
class LabelAtlas : public Label {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startChar);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startChar);
};

class TextFieldTTF;

// Hooks return true to refuse (attach, detach, insert, delete); the defaults allow everything.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextFieldTTF*) { return false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF*) { return false; }
    virtual bool onTextFieldInsertText(TextFieldTTF*, const char*, std::size_t) { return false; }
    virtual bool onTextFieldDeleteBackward(TextFieldTTF*, const char*, std::size_t) { return false; }
};

// One-line text input: shows the placeholder (in its colour) while empty; typed UTF-8 is
// appended while attached, backspace removes one UTF-8 character, a newline detaches.
class TextFieldTTF : public Label {
public:
    TextFieldTTF();
    ~TextFieldTTF() override;
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return _input; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setColorSpaceHolder(const Color4B& color);
    const Color4B& getColorSpaceHolder() const { return _placeholderColor; }
    void setTextColor(const Color4B& color);
    void setDelegate(TextFieldDelegate* delegate) { _delegate = delegate; }
    TextFieldDelegate* getDelegate() const { return _delegate; }

    // Attach to / detach from the input method (starts and stops SDL text input when video
    // is up). True when the state changed as asked.
    virtual bool attachWithIME();
    virtual bool detachWithIME();
    bool isAttached() const { return attachedField() == this; }

    void insertText(const char* text, std::size_t len);
    void deleteBackward();
    int getCharCount() const;

    // The field that receives typed text (null when none), and the injection hooks the input
    // source and tests use.
    static TextFieldTTF* attachedField();
    static bool injectText(const std::string& utf8);
    static bool injectBackspace();

private:
    void refreshDisplay();
    std::string _input;
    std::string _placeholder;
    Color4B _inputColor = Color4B::WHITE;
    Color4B _placeholderColor = Color4B(127, 127, 127, 255);
    TextFieldDelegate* _delegate = nullptr;
};

}  // namespace engine
