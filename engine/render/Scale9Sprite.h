// Scale9Sprite (nine-slice sprite): a picture cut by cap insets into corners that keep their
// size, edges that stretch along one axis and a centre that stretches along both, laid out to
// the preferred (content) size. The grey state draws every slice through the grey effect; the
// node's displayed colour and opacity apply to every slice.
#pragma once

#include <string>

#include "render/SpriteFrame.h"
#include "scene/Node.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    enum class State { NORMAL, GRAY };

    Scale9Sprite();
    static Scale9Sprite* create();
    // capInsets: the centre region in the picture's own coordinates (x = left inset, y = top
    // inset, width/height = centre size). Rect::ZERO = the middle third.
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);

    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }

    const Size& getOriginalSize() const { return _originalSize; }
    void setPreferredSize(const Size& size);
    Size getPreferredSize() const { return _contentSize; }
    void setContentSize(const Size& size) override;

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    float getInsetLeft() const { return _insetLeft; }
    float getInsetRight() const { return _insetRight; }
    float getInsetTop() const { return _insetTop; }
    float getInsetBottom() const { return _insetBottom; }
    void setInsetLeft(float v);
    void setInsetRight(float v);
    void setInsetTop(float v);
    void setInsetBottom(float v);

    void setState(State state) { _state = state; }
    State getState() const { return _state; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

private:
    void insetsFromCapInsets();
    void capInsetsFromInsets();

    RefPtr<SpriteFrame> _frame;
    Size _originalSize;
    Rect _capInsets;
    float _insetLeft = 0, _insetRight = 0, _insetTop = 0, _insetBottom = 0;
    State _state = State::NORMAL;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
