// Sprites and batch nodes.
#include "render/Sprite.h"

#include "base/Log.h"
#include "render/DrawHelpers.h"
#include "render/Effects.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace engine {

namespace {
// Builds sprites from files, textures, cached frames or a placeholder name, and turns their state
// into one quad to draw. The static creators share a helper that runs an init function on a new
// sprite, deletes it on failure and otherwise hands it to the autorelease pool, so a caller that
// keeps the sprite must retain it. Setting a texture rect or a frame writes the same region,
// rotation, offset and content size, which draw later reads through getDrawQuad. The batch node at
// the end holds a texture and logs sprite children that use a different one.
template <class F>
Sprite* makeSprite(F&& initFn) {
    auto* s = new Sprite();
    if (!initFn(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}
}  // namespace

Sprite::Sprite() = default;

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!tex) return nullptr;
    return makeSprite([&](Sprite* s) { return s->initWithTexture(tex, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite* Sprite::createWithFrameOrFile(const std::string& name) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        Sprite* s = createWithSpriteFrame(f);
        // The asked-for name is stored because setSpriteFrame has put in the frame's own name,
        // which differs when one frame is cached under two names.
        if (s) s->_frameName = name;
        return s;
    }
    return create(name);
}

Sprite* Sprite::createPlaceholder(const std::string& name, const Size& size) {
    return makeSprite([&](Sprite* s) {
        if (!s->init()) return false;
        s->_placeholderName = name.empty() ? "?" : name;
        s->_rect = Rect(Vec2::ZERO, size);
        s->Node::setContentSize(size);
        return true;
    });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    Node::setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) return false;
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!tex) return false;
    return initWithTexture(tex);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        log(LogLevel::Warning, "sprite", "sprite from a null texture");
        return false;
    }
    if (!init()) return false;
    _texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    // This step resets the offset and clears the frame name, so setSpriteFrame has to come after
    // it to fill in the trimmed offset, the name and the original size.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        log(LogLevel::Warning, "sprite", "sprite frame not found: " + name);
        return false;
    }
    if (!initWithSpriteFrame(f)) return false;
    _frameName = name;
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    // The whole texture is taken only when the old rect has neither width nor height; a sprite
    // already showing a 32 x 32 region keeps that region on the new texture.
    if (texture && _rect.size.width <= 0 && _rect.size.height <= 0)
        setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!tex) return;
    setTexture(tex);
    // Unlike the pointer overload, this one shows the whole image, so the rect is reset even if
    // one was set before.
    setTextureRect(Rect(Vec2::ZERO, tex->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    // A plain rect has no trim offset or cached name, so leftovers from an earlier frame must go
    // or the quad would be shifted.
    _unflippedOffset = Vec2::ZERO;
    _frameName.clear();
    Node::setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log(LogLevel::Warning, "sprite", "ignoring a null sprite frame");
        return;
    }
    // Kept so that getSpriteFrame can return this same object, with its name, instead of building
    // a new one.
    _lastFrame = frame;
    _frameName = frame->getName();
    _placeholderName.clear();
    _texture = frame->getTexture();
    _rect = frame->getRect();
    _rectRotated = frame->isRotated();
    _unflippedOffset = frame->getOffset();
    Node::setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        log(LogLevel::Warning, "sprite", "sprite frame not found: " + name);
        return;
    }
    setSpriteFrame(f);
    _frameName = name;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_texture) return nullptr;
    // The frame last set, while it is still what is shown, keeps its name (an animation that
    // restores its original frame brings the name back too).
    if (_lastFrame && isFrameDisplayed(_lastFrame.get()) && _lastFrame->isRotated() == _rectRotated)
        return _lastFrame.get();
    // The new frame is unnamed and autoreleased, so a caller that stores it must retain it.
    return SpriteFrame::createWithTexture(_texture.get(), _rect, _rectRotated, _unflippedOffset, _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Rotation, offset and original size are not compared, so two frames over the same region both
    // count as displayed; getSpriteFrame checks the rotation itself.
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& world) {
    if (!renderer || !renderer->drawsPixels()) return;
    if (!_placeholderName.empty() && !_texture) {
        drawPlaceholder(renderer, world, _contentSize, _placeholderName, _displayedOpacity);
        return;
    }
    Rect quad;
    QuadUV uv;
    if (!getDrawQuad(quad, uv)) return;
    drawTexturedQuad(renderer, _texture.get(), getGLProgramState(), world, quad, uv,
                     Color4B(_displayedColor, _displayedOpacity), _blendFunc);
}

bool Sprite::getDrawQuad(Rect& localRect, QuadUV& uv) const {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return false;
    // The trimmed region sits at its offset from the centre of the untrimmed box.
    Vec2 rel = _unflippedOffset;
    if (_flippedX) rel.x = -rel.x;
    if (_flippedY) rel.y = -rel.y;
    // For a 100 x 80 content box, a 60 x 40 region and an offset of (5, -10), the quad starts at
    // (5 + 20, -10 + 20) = (25, 10). Flipping x negates the 5 and gives 15, so the span 25 to 85
    // becomes its mirror image about 50, which is 15 to 75.
    float x1 = rel.x + (_contentSize.width - _rect.size.width) / 2.0f;
    float y1 = rel.y + (_contentSize.height - _rect.size.height) / 2.0f;
    localRect = Rect(x1, y1, _rect.size.width, _rect.size.height);
    uv = quadUVForRect(_rect, _texture->getContentSize(), _rectRotated, _flippedX, _flippedY);
    return true;
}

// ---- Batch node ---------------------------------------------------------------------------

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, int capacity) {
    return createWithTexture(TextureCache::getInstance()->addImage(filename), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    auto* b = new SpriteBatchNode();
    if (!b->initWithTexture(texture, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int) {
    if (!texture || !Node::init()) return false;
    _texture = texture;
    return true;
}

void SpriteBatchNode::checkTexture(Node* child) const {
    // Children that are not sprites pass unchecked, and a mismatch is only logged: both addChild
    // overloads add the child regardless.
    auto* s = dynamic_cast<Sprite*>(child);
    if (s && s->getTexture() != _texture.get())
        log(LogLevel::Warning, "sprite", "batch child uses another texture than its batch node");
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    checkTexture(child);
    Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    checkTexture(child);
    Node::addChild(child, localZOrder, name);
}

}  // namespace engine
