// Sprite: a node showing a region of a texture (a whole image, a rect, or a sprite frame),
// with flips, a blend function, and the colour / opacity of the node. Anchor (0.5, 0.5).
// An empty sprite (no texture) has size 0 and draws nothing; a placeholder sprite draws the
// visible stand-in for a missing picture, labelled with the picture's name.
#pragma once

#include <string>

#include "render/DrawHelpers.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    // Image file through the search paths; null when missing.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // For names that may live in a sheet or on disk: the frame cache first, then the file.
    static Sprite* createWithFrameOrFile(const std::string& name);
    // A sprite that draws the missing-picture stand-in for `name` at `size`.
    static Sprite* createPlaceholder(const std::string& name, const Size& size = Size(64, 64));

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // Replaces the texture keeping the rect (a null texture empties the sprite).
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture.get(); }

    // Sets the displayed region; the content size becomes the rect's size (or untrimmedSize).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Offset of the trimmed region's centre from the untrimmed centre (y up).
    const Vec2& getUnflippedOffsetPositionFromCenter() const { return _unflippedOffset; }

    // Shows a frame; the content size becomes the frame's original size.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // Missing name: nothing changes (logged).
    void setSpriteFrame(const std::string& name);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // A frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    // Name of the frame shown (as the frame cache knows it; "" for other pictures); for
    // inspection.
    const std::string& getSpriteFrameName() const { return _frameName; }
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setFlipX(bool flipped) { setFlippedX(flipped); }
    void setFlipY(bool flipped) { setFlippedY(flipped); }
    bool isFlipX() const { return _flippedX; }
    bool isFlipY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Non-empty for placeholder sprites: the name of the missing picture.
    const std::string& getPlaceholderName() const { return _placeholderName; }

    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;
    // The quad the sprite draws: its local rectangle and corner texture coordinates. False
    // when there is nothing to draw (no texture or an empty rect).
    bool getDrawQuad(Rect& localRect, QuadUV& uv) const;

    Sprite();

protected:
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset;
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    RefPtr<SpriteFrame> _lastFrame;
    std::string _frameName;
    std::string _placeholderName;
};

// A parent for many sprites of one texture. It draws nothing itself; children draw as usual.
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& filename, int capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = 29);
    bool initWithTexture(Texture2D* texture, int capacity);
    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    using Node::addChild;
    // Children should use the batch's texture; a sprite with another one is added with a log.
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

private:
    void checkTexture(Node* child) const;
    RefPtr<Texture2D> _texture;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
