// RQScrollLabel: a fixed-size box showing a long text in a label inside a vertical scroll view,
// opened at the top of the text. Placed by its top-left corner (anchor (0, 1)).
#pragma once

#include <string>

#include "render/Label.h"
#include "ui/ExtScrollView.h"

class RQScrollLabel : public engine::Node, public engine::extension::ScrollViewDelegate {
  public:
    // Null when the box cannot be built.
    static RQScrollLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                                 engine::TextHAlignment alignment, const engine::Size& boxSize);
    bool init(const std::string& text, const std::string& fontName, float fontSize,
              engine::TextHAlignment alignment, const engine::Size& boxSize);
    ~RQScrollLabel() override;

    // The inner label's text colour.
    void setTextColor(const engine::Color3B& color);

    engine::Label* getLabel() const { return _label; }
    engine::extension::ScrollView* getScrollView() const { return _scrollView; }

    void scrollViewDidScroll(engine::extension::ScrollView*) override {}
    void scrollViewDidZoom(engine::extension::ScrollView*) override {}

  protected:
    engine::Label* _label = nullptr;                      // retained
    engine::extension::ScrollView* _scrollView = nullptr; // retained
};
