// extension::ControlButton: a push button with a nine-slice background and a title per state
// (states without their own fall back to normal). By default the background adjusts to the
// title plus margins; with that off the button takes its preferred size or the background's
// own. While highlighted it zooms to 1.1 in 0.05 s (zoom on touch down, default on).
#pragma once

#include <map>
#include <string>

#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "ui/Control.h"

namespace engine {
namespace extension {

class ControlButton : public Control {
  public:
    static constexpr int kZoomActionTag = 0xcc0b0001;

    static ControlButton* create();
    static ControlButton* create(Scale9Sprite* backgroundSprite);
    static ControlButton* create(Node* label, Scale9Sprite* backgroundSprite,
                                 bool adjustBackgroundSize = true);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    bool init() override;
    virtual bool initWithLabelAndBackgroundSprite(Node* label, Scale9Sprite* backgroundSprite,
                                                  bool adjustBackgroundSize);
    virtual bool initWithBackgroundSprite(Scale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                     float fontSize);
    ~ControlButton() override;

    // ---- Background per state ------------------------------------------------------------------
    void setBackgroundSpriteForState(Scale9Sprite* sprite, State state);
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, State state);
    // The state's own background, else the normal one.
    Scale9Sprite* getBackgroundSpriteForState(State state) const;
    Scale9Sprite* getBackgroundSprite() const { return _backgroundSprite; }

    // ---- Title per state -----------------------------------------------------------------------
    void setTitleForState(const std::string& title, State state);
    std::string getTitleForState(State state) const;
    void setTitleColorForState(const Color3B& color, State state);
    Color3B getTitleColorForState(State state) const;
    void setTitleLabelForState(Node* label, State state);
    Node* getTitleLabelForState(State state) const;
    Node* getTitleLabel() const { return _titleLabel; }
    std::string getCurrentTitle() const { return _currentTitle; }
    void setTitleTTFSizeForState(float size, State state);

    // ---- Size ------------------------------------------------------------------------------------
    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return _doesAdjustBackgroundImage; }
    // A non-zero size turns background adjustment off.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }
    void setLabelAnchorPoint(const Vec2& anchor);
    const Vec2& getLabelAnchorPoint() const { return _labelAnchorPoint; }
    void setMargins(int marginH, int marginV);
    int getHorizontalOrigin() const { return _marginH; }
    int getVerticalMargin() const { return _marginV; }

    void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }

    // Background sprites take the opacity as well.
    void setOpacity(uint8_t opacity) override;
    void setBackgroundOpacity(uint8_t opacity);

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void needsLayout() override;

    ControlButton() = default;

  protected:
    // A label of the normal title's font showing `text` (used for states without a label).
    Label* makeTitleLabel(const std::string& text) const;

    std::map<State, RefPtr<Scale9Sprite>> _backgrounds;
    std::map<State, std::string> _titles;
    std::map<State, Color3B> _titleColors;
    std::map<State, RefPtr<Node>> _titleLabels;
    Scale9Sprite* _backgroundSprite = nullptr; // the one shown
    Node* _titleLabel = nullptr;               // the one shown
    std::string _currentTitle;
    std::string _fontName = "Arial";
    float _fontSize = 12.0f;
    bool _doesAdjustBackgroundImage = true;
    bool _zoomOnTouchDown = true;
    bool _parentInited = false;
    Size _preferredSize;
    Vec2 _labelAnchorPoint = Vec2::ANCHOR_MIDDLE;
    int _marginH = 24, _marginV = 12;
};

} // namespace extension
} // namespace engine
