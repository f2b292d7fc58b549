// ui::Button: a widget with normal, pressed and disabled pictures (files or sheet frames),
// drawn plain or as nine-slices with cap insets, an optional title label, and the press
// zoom. Without pictures the button takes its title's size (or the custom size when content
// adaptation is off).
#pragma once

#include <string>

#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "ui/UIWidget.h"

namespace engine {
namespace ui {

class Button : public Widget {
  public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    // ---- Pictures (an empty name clears the picture; a missing one is logged and left empty) --
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "",
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool hasNormalTexture() const { return _normalLoaded; }
    bool hasPressedTexture() const { return _pressedLoaded; }
    bool hasDisabledTexture() const { return _disabledLoaded; }

    // ---- Nine-slice mode -------------------------------------------------------------------
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets);
    void setCapInsetsPressedRenderer(const Rect& capInsets);
    void setCapInsetsDisabledRenderer(const Rect& capInsets);
    const Rect& getCapInsetsNormalRenderer() const { return _capInsetsNormal; }
    const Rect& getCapInsetsPressedRenderer() const { return _capInsetsPressed; }
    const Rect& getCapInsetsDisabledRenderer() const { return _capInsetsDisabled; }
    // The normal picture's own (unscaled) size.
    Size getNormalTextureSize() const { return _normalTextureSize; }

    Scale9Sprite* getRendererNormal() const { return _normalRenderer; }
    Scale9Sprite* getRendererClicked() const { return _pressedRenderer; }
    Scale9Sprite* getRendererDisabled() const { return _disabledRenderer; }
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

    // ---- Title -----------------------------------------------------------------------------
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _titleFontSize; }
    // A system font name, a ".ttf" file or a ".fnt" bitmap font.
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const { return _titleFontName; }
    // The title label (created on first use; supports outline and shadow).
    Label* getTitleRenderer() const { return _titleRenderer; }
    void setTitleLabel(Label* label);
    Label* getTitleLabel() const { return _titleRenderer; }

    // ---- Press zoom --------------------------------------------------------------------------
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    // Extra scale while pressed (default 0.1; 0 disables the zoom).
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    void ignoreContentAdaptWithSize(bool ignore) override;

  protected:
    Button() = default;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    // Loads `name` into `renderer`; false when the picture cannot be found.
    bool loadInto(Scale9Sprite*& renderer, const std::string& name, TextureResType type,
                  const Rect& capInsets);
    // Fits a renderer to the content size: stretched as nine-slice, else scaled.
    void fitRenderer(Scale9Sprite* renderer, bool loaded, float& baseScaleX, float& baseScaleY);
    void layoutRenderers();
    void createTitleIfNeeded();
    void resetPressScales();

    Scale9Sprite* _normalRenderer = nullptr;
    Scale9Sprite* _pressedRenderer = nullptr;
    Scale9Sprite* _disabledRenderer = nullptr;
    Label* _titleRenderer = nullptr;
    bool _normalLoaded = false, _pressedLoaded = false, _disabledLoaded = false;
    bool _scale9Enabled = false;
    Rect _capInsetsNormal, _capInsetsPressed, _capInsetsDisabled;
    Size _normalTextureSize, _pressedTextureSize, _disabledTextureSize;
    float _normalScaleX = 1, _normalScaleY = 1, _pressedScaleX = 1, _pressedScaleY = 1;
    float _disabledScaleX = 1, _disabledScaleY = 1;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
    float _titleFontSize = 14.0f;
    std::string _titleFontName;
    std::string _titleText;
    Color3B _titleColor = Color3B::WHITE;
};

} // namespace ui
} // namespace engine
