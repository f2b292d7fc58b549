// Nine-slice layout and drawing.
#include "render/Scale9Sprite.h"

#include <algorithm>

#include "base/Log.h"
#include "render/DrawHelpers.h"
#include "render/Effects.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace engine {

namespace {
// Lays a sprite frame out as a grid of three by three slices and draws each as a textured quad
// stretched to the content size. Setting a frame stores its size and hands the cap insets to
// setCapInsets, which derives the four edge insets; the single inset setters go the other way and
// rebuild the cap rectangle. draw reads only the edge insets, the frame and the content size, so
// both forms must be kept in step. Setting a frame resets size and insets, so custom values have
// to be set after it.
Scale9Sprite* finish(Scale9Sprite* s, bool ok) {
    if (!ok) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// The shared state of the grey program (created on first use).
GLProgramState* greyState() {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* p = cache->getGLProgram(effect::GREY);
    // Registering the program under effect::GREY lets later calls find it instead of making
    // another.
    if (!p) {
        p = GLProgram::create();
        cache->addGLProgram(p, effect::GREY);
    }
    return GLProgramState::getOrCreateWithGLProgram(p);
}

// The texture region of a sub-rectangle (top-left origin, in the frame's unrotated
// coordinates) of a frame, in the form quadUVForRect expects.
Rect subRegion(const Rect& frameRect, bool rotated, float u, float v, float w, float h) {
    if (!rotated) return Rect(frameRect.origin.x + u, frameRect.origin.y + v, w, h);
    // A rotated frame lies turned clockwise in the texture: u runs down and v runs left. For a
    // frame at (100, 50) of unrotated size 40 x 20, the piece u 10, v 0, 10 x 5 starts at x = 100
    // + 20 - 0 - 5 = 115 and y = 50 + 10 = 60. Width and height stay unrotated.
    return Rect(frameRect.origin.x + frameRect.size.height - v - h, frameRect.origin.y + u, w, h);
}
}  // namespace

Scale9Sprite::Scale9Sprite() = default;

Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite();
    return finish(s, s->init());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithFile(file, rect, capInsets));
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return create(file, Rect::ZERO, capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(file, Rect::ZERO, Rect::ZERO); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithSpriteFrameName(name, capInsets));
}

// The initWith methods come through here before they set a frame. Cascading is switched on so that
// child nodes follow the sprite's colour and opacity.
bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    Node::setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame, capInsets);
    return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        log(LogLevel::Warning, "sprite", "nine-slice frame not found: " + name);
        return false;
    }
    return initWithSpriteFrame(f, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    // A rectangle without a positive width and height means the whole texture; the short create
    // overloads rely on this by passing Rect::ZERO.
    Rect r = rect.size.width > 0 && rect.size.height > 0 ? rect : Rect(Vec2::ZERO, tex->getContentSize());
    return initWithSpriteFrame(SpriteFrame::createWithTexture(tex, r), capInsets);
}

// A null frame is ignored and the old one stays. Otherwise the content size goes back to the
// frame's own size, dropping an earlier preferred size.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return;
    _frame = frame;
    // Must be set before setCapInsets, which takes its default thirds and its limits from this
    // size.
    _originalSize = frame->getRect().size;
    Node::setContentSize(_originalSize);
    setCapInsets(capInsets);
}

void Scale9Sprite::setPreferredSize(const Size& size) { setContentSize(size); }

// Negative sides become 0, and draw skips slices without area, so such a sprite shows nothing.
void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(Size(std::max(0.0f, size.width), std::max(0.0f, size.height)));
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    // Only a rectangle with no size at the zero origin selects the default: a 90 x 60 frame then
    // gets (30, 20, 30, 20). One at (30, 20) with no size is kept and means an empty centre.
    if (capInsets.size.width <= 0 && capInsets.size.height <= 0 && capInsets.origin.isZero()) {
        _capInsets = Rect(_originalSize.width / 3, _originalSize.height / 3, _originalSize.width / 3,
                          _originalSize.height / 3);
    }
    insetsFromCapInsets();
}

void Scale9Sprite::insetsFromCapInsets() {
    _insetLeft = std::clamp(_capInsets.origin.x, 0.0f, _originalSize.width);
    _insetTop = std::clamp(_capInsets.origin.y, 0.0f, _originalSize.height);
    // Uses the left inset after clamping, so that one comes first. With a width of 90, a centre at
    // x 20 and 30 wide leaves 90 - 20 - 30 = 40; a centre reaching past the edge leaves 0.
    _insetRight = std::clamp(_originalSize.width - _insetLeft - _capInsets.size.width, 0.0f, _originalSize.width);
    _insetBottom = std::clamp(_originalSize.height - _insetTop - _capInsets.size.height, 0.0f, _originalSize.height);
}

// Inverse of insetsFromCapInsets. When opposite insets add up to more than the picture, the centre
// gets size 0 rather than a negative one: 60 and 50 on a width of 90 give 0.
void Scale9Sprite::capInsetsFromInsets() {
    _capInsets = Rect(_insetLeft, _insetTop, std::max(0.0f, _originalSize.width - _insetLeft - _insetRight),
                      std::max(0.0f, _originalSize.height - _insetTop - _insetBottom));
}

// Like the other three setters, it changes one inset, keeps it from going negative and leaves the
// other insets alone.
void Scale9Sprite::setInsetLeft(float v) {
    _insetLeft = std::max(0.0f, v);
    capInsetsFromInsets();
}
void Scale9Sprite::setInsetRight(float v) {
    _insetRight = std::max(0.0f, v);
    capInsetsFromInsets();
}
void Scale9Sprite::setInsetTop(float v) {
    _insetTop = std::max(0.0f, v);
    capInsetsFromInsets();
}
void Scale9Sprite::setInsetBottom(float v) {
    _insetBottom = std::max(0.0f, v);
    capInsetsFromInsets();
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& world) {
    if (!renderer || !renderer->drawsPixels() || !_frame || !_frame->getTexture()) return;
    Texture2D* tex = _frame->getTexture();
    const Rect& fr = _frame->getRect();
    bool rotated = _frame->isRotated();
    float ow = _originalSize.width, oh = _originalSize.height;
    float W = _contentSize.width, H = _contentSize.height;
    float L = _insetLeft, R = _insetRight, T = _insetTop, B = _insetBottom;
    // Source columns / rows (top-down in the picture) and destination columns / rows (y up).
    float srcX[4] = {0, L, ow - R, ow};
    // A 90 x 60 frame with insets of 30 across and 20 down gives srcX {0, 30, 60, 90} and srcY {0,
    // 20, 40, 60}.
    float srcY[4] = {0, T, oh - B, oh};
    float capW = L + R, capH = T + B;
    // When the two caps together are larger than the target, both shrink by the same factor. With
    // W = 40 and caps of 30 + 30 the factor is 2/3: each cap is 20 wide and the middle column
    // vanishes. Otherwise the caps keep their size.
    float sx = capW > W && capW > 0 ? W / capW : 1.0f, sy = capH > H && capH > 0 ? H / capH : 1.0f;
    // For insets of 30 and W = 200 this is {0, 30, 170, 200}, so only the middle column stretches,
    // from 30 to 140.
    float dstX[4] = {0, L * sx, W - R * sx, W};
    float dstY[4] = {H, H - T * sy, B * sy, 0};  // top edge first, matching srcY
    // The grey state takes the place of the node's own program state; it does not combine with it.
    const GLProgramState* effect = _state == State::GRAY ? greyState() : getGLProgramState();
    Color4B color(_displayedColor, _displayedOpacity);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
            // dstY falls from top to bottom, so the height is the upper edge minus the lower one,
            // and the quad's origin below is the lower edge dstY[row + 1].
            float dw = dstX[col + 1] - dstX[col], dh = dstY[row] - dstY[row + 1];
            // Drops slices emptied by zero insets, by caps that fill the whole target or by
            // opposite insets that overlap.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            Rect src = subRegion(fr, rotated, srcX[col], srcY[row], sw, sh);
            QuadUV uv = quadUVForRect(src, tex->getContentSize(), rotated, false, false);
            drawTexturedQuad(renderer, tex, effect, world, Rect(dstX[col], dstY[row + 1], dw, dh), uv, color,
                             _blendFunc);
        }
    }
}

}  // namespace engine
