// vnRichText: a widget that lays out a sequence of elements (text runs in their own font, size
// and colour, images, arbitrary nodes, explicit line breaks) into lines that wrap at the
// widget's width, with one horizontal alignment for every line. The vnRichElement* classes are
// the elements.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "ui/UIWidget.h"

class vnRichElement : public engine::Ref {
  public:
    enum Type { TEXT = 0, IMAGE = 1, CUSTOM = 2, NEWLINE = 3 };
    bool init(int tag, const engine::Color3B& color, uint8_t opacity);
    int getType() const { return _type; }
    int getTag() const { return _tag; }
    const engine::Color3B& getColor() const { return _color; }
    uint8_t getOpacity() const { return _opacity; }

  protected:
    int _type = TEXT;
    int _tag = 0;
    engine::Color3B _color;
    uint8_t _opacity = 255;
};

class vnRichElementText : public vnRichElement {
  public:
    static vnRichElementText* create(int tag, const engine::Color3B& color, uint8_t opacity,
                                     const std::string& text, const std::string& fontName, float fontSize);
    std::string text, fontName;
    float fontSize = 0;
};

class vnRichElementImage : public vnRichElement {
  public:
    static vnRichElementImage* create(int tag, const engine::Color3B& color, uint8_t opacity,
                                      const std::string& filePath);
    std::string filePath;
};

class vnRichElementCustomNode : public vnRichElement {
  public:
    static vnRichElementCustomNode* create(int tag, const engine::Color3B& color, uint8_t opacity,
                                           engine::Node* node);
    ~vnRichElementCustomNode() override;
    engine::Node* getCustomNode() const { return _node; }

  protected:
    engine::Node* _node = nullptr; // retained
};

class vnRichElementNewLine : public vnRichElement {
  public:
    static vnRichElementNewLine* create(int tag, const engine::Color3B& color, uint8_t opacity);
};

class vnRichText : public engine::ui::Widget {
  public:
    enum ElementHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };

    static vnRichText* create(int alignment = LEFT);
    bool init() override;
    ~vnRichText() override;

    void setHAlignment(int alignment);
    int getHAlignment() const { return _alignment; }
    void pushBackElement(vnRichElement* element);
    void insertElement(vnRichElement* element, int index);
    void removeElement(int index);
    void removeElement(vnRichElement* element);
    void setVerticalSpace(float space);
    void ignoreContentAdaptWithSize(bool ignore) override;
    // The wrap width is the size given with this setter.
    void setContentSize(const engine::Size& size) override;
    // Lays the elements out when the layout is dirty.
    void formatText();
    // The widget framework's step before drawing: runs formatText.
    void adaptRenderers() { formatText(); }
    const engine::Size& getContentSize() const override;
    std::string getDescription() const { return "vnRichText"; }
    bool isLayoutDirty() const { return _dirty; }
    std::size_t getElementCount() const { return _elements.size(); }
    // The renderer nodes of the last layout, line by line (for inspection).
    const std::vector<std::vector<engine::Node*>>& getLaidOutLines() const { return _laidOut; }

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform) override;

  protected:
    void addNewLine();
    void pushToLine(engine::Node* node);
    void handleTextRenderer(const std::string& text, const std::string& font, float size,
                            const engine::Color3B& color, uint8_t opacity);
    void handleCustomRenderer(engine::Node* node);
    void formatRenderers();
    void clearRenderers();

    std::vector<vnRichElement*> _elements; // retained
    bool _dirty = true;
    std::vector<std::vector<engine::RefPtr<engine::Node>>> _lines;
    float _leftSpaceWidth = 0;
    float _verticalSpace = 0;
    int _alignment = LEFT;
    engine::Size _layoutSize;
    std::vector<engine::Node*> _renderers; // children made by the last layout
    std::vector<std::vector<engine::Node*>> _laidOut;
};
