// ui::Text, ui::TextAtlas and ui::TextBMFont: widgets that show a label. With content adaptation on they take
// the label's size; off, the custom size becomes the label's wrapping area.
#pragma once

#include <string>

#include "render/Label.h"
#include "ui/UIWidget.h"

namespace engine {
namespace ui {

class Text : public Widget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // A system font name, or a ".ttf" file.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void enableOutline(const Color4B& color, int size = 1);
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blur = 0);
    void disableEffect();
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;

    Label* getLabel() const { return _label; }
    Node* getVirtualRenderer() override { return _label; }
    Size getVirtualRendererSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;

  protected:
    Text() = default;
    void onSizeChanged() override;
    void rebuildLabel();

    Label* _label = nullptr;
    float _fontSize = 10.0f;
    std::string _fontName = "Thonburi";
};

class TextAtlas : public Widget {
  public:
    static TextAtlas* create();
    // Null when the char-map image is missing or the cell size is not positive.
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    bool init() override;

    // False (nothing shown) when the char map cannot load.
    bool setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const;
    Label* getLabel() const { return _label; }
    const std::string& getCharMapFile() const { return _charMapFile; }
    Node* getVirtualRenderer() override { return _label ? static_cast<Node*>(_label) : this; }
    Size getVirtualRendererSize() const override;

  protected:
    TextAtlas() = default;
    void onSizeChanged() override;

    Label* _label = nullptr;
    std::string _text, _charMapFile;
    int _itemWidth = 0, _itemHeight = 0;
    int _startChar = 0;
};

// A widget showing text in a bitmap font (".fnt").
class TextBMFont : public Widget {
  public:
    static TextBMFont* create();
    // Null when the font cannot load.
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    // False (nothing shown) when the font cannot load.
    bool setFntFile(const std::string& fntFile);
    void setString(const std::string& text);
    const std::string& getString() const;
    Label* getLabel() const { return _label; }
    Node* getVirtualRenderer() override { return _label ? static_cast<Node*>(_label) : this; }
    Size getVirtualRendererSize() const override;

  protected:
    TextBMFont() = default;
    void onSizeChanged() override;

    Label* _label = nullptr;
    std::string _text, _fntFile;
};

} // namespace ui
} // namespace engine
