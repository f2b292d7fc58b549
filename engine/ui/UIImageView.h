// ui::ImageView, ui::LoadingBar and ui::CheckBox: small picture widgets. An image view shows
// one picture (plain or nine-slice); a loading bar reveals its picture from one side by a
// percentage; a check box toggles a check mark over its box when tapped.
#pragma once

#include <functional>
#include <string>

#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "ui/UIWidget.h"

namespace engine {
namespace ui {

class ImageView : public Widget {
  public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // False (and an empty picture) when the picture cannot be found.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    Scale9Sprite* getRenderer() const { return _renderer; }
    Node* getVirtualRenderer() override { return _renderer; }
    Size getVirtualRendererSize() const override { return _textureSize; }
    void ignoreContentAdaptWithSize(bool ignore) override;

  protected:
    ImageView() = default;
    void onSizeChanged() override;

    Scale9Sprite* _renderer = nullptr;
    bool _loaded = false;
    bool _scale9Enabled = false;
    Rect _capInsets;
    Size _textureSize;
};

class LoadingBar : public Widget {
  public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percentage = 0.0f,
                              TextureResType type = TextureResType::LOCAL);
    bool init() override;

    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // 0..100 (clamped). LEFT grows from the left edge, RIGHT from the right edge.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    Sprite* getRenderer() const { return _renderer; }
    Node* getVirtualRenderer() override { return _renderer; }
    Size getVirtualRendererSize() const override { return _fullRect.size; }

  protected:
    LoadingBar() = default;
    void onSizeChanged() override;
    void updateBar();

    Sprite* _renderer = nullptr;
    Rect _fullRect;
    float _percent = 0.0f;
    Direction _direction = Direction::LEFT;
};

class CheckBox : public Widget {
  public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    // `box` is the frame drawn always, `cross` the check mark shown while selected.
    static CheckBox* create(const std::string& box, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& box, const std::string& cross,
                      TextureResType type = TextureResType::LOCAL);
    // Sets the state without calling back.
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    void addEventListener(const ccCheckBoxCallback& callback) { _checkCallback = callback; }
    Sprite* getBoxRenderer() const { return _box; }
    Sprite* getCrossRenderer() const { return _cross; }
    Node* getVirtualRenderer() override { return _box; }
    Size getVirtualRendererSize() const override { return _box ? _box->getContentSize() : Size::ZERO; }

    // A release inside toggles the state and calls back.
    void onTouchEnded(Touch* touch, Event* event) override;

  protected:
    CheckBox() = default;
    void onSizeChanged() override;

    Sprite* _box = nullptr;
    Sprite* _cross = nullptr;
    bool _selected = false;
    ccCheckBoxCallback _checkCallback;
};

} // namespace ui
} // namespace engine
