// Render textures (a CPU renderer per texture) and screen capture.
#include "render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "files/FileUtils.h"
#include "render/PixmanRenderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace engine {

// Draws nodes into an offscreen picture with a CPU renderer, copies the result into a texture
// shown by a sprite, and writes such pictures or a fresh drawing of the running scene to files.
// All drawing goes through Renderer::current(): begin saves it and installs the texture's own
// renderer, visitNode draws through that one, and end reads the pixels back and restores the saved
// one. Begins of different textures may nest, but must end in reverse order. Until end runs, the
// texture, its sprite and saveToFile still show the earlier picture.
bool renderingProducesPixels() {
    Renderer* current = Renderer::current();
    if (current && current->drawsPixels()) return true;
    Director* d = Director::peekInstance();
    return d && d->getRenderer() && d->getRenderer()->drawsPixels();
}

// Absolute paths return before the ".." test, so that test covers relative names only. It matches
// anywhere in the name: "a..b.png" is refused just like "../x.png". Both save functions treat the
// empty result as failure.
std::string writablePathFor(const std::string& fileName) {
    if (fileName.empty()) return "";
    std::string rel = fileName;
    if (FileUtils::isAbsolutePath(rel)) return rel;
    if (rel.find("..") != std::string::npos) {
        log(LogLevel::Warning, "render", "refusing a save name that leaves the writable path: " + fileName);
        return "";
    }
    return FileUtils::getInstance()->getWritablePath() + rel;
}

RenderTexture::RenderTexture() = default;

// Ending an open drawing puts the previous renderer back, so Renderer::current() is not left
// pointing at _offscreen when that is destroyed.
RenderTexture::~RenderTexture() {
    if (_drawing) end();
    ENGINE_SAFE_RELEASE(_sprite);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format,
                                     unsigned int depthStencilFormat) {
    auto* r = new RenderTexture();
    if (!r->initWithWidthAndHeight(width, height, format, depthStencilFormat)) {
        delete r;
        return nullptr;
    }
    r->autorelease();
    return r;
}

// The pixel format is ignored as well as the depth/stencil one. Sides from 1 to twice
// kMaxImageSide are accepted, and the check comes before anything is allocated.
bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat, unsigned int) {
    if (width <= 0 || height <= 0 || width > 2 * kMaxImageSide || height > 2 * kMaxImageSide) {
        log(LogLevel::Warning, "render", "bad render texture size");
        return false;
    }
    if (!Node::init()) return false;
    _width = width;
    _height = height;
    auto* tex = new Texture2D();
    tex->initWithImage(Image(width, height));
    _texture = tex;
    // _texture holds its own reference by now, so the one that came from new is given up.
    tex->release();
    _sprite = Sprite::createWithTexture(tex);
    if (!_sprite) return false;
    _sprite->retain();
    Node::setContentSize(Size(float(width), float(height)));
    return true;
}

// A second begin while drawing does nothing, so one end closes the drawing however often begin was
// called.
void RenderTexture::begin() {
    if (_drawing) return;
    _drawing = true;
    // Saved before the early returns below, because end restores it even when no renderer was
    // installed.
    _previous = Renderer::current();
    if (!renderingProducesPixels()) return;
    // The renderer is made on the first begin that needs pixels and kept, so the texture's picture
    // is copied in only once. If it cannot be made, drawing still counts as open but visitNode
    // draws nothing.
    if (!_offscreen) {
        _offscreen = PixmanRenderer::create(_width, _height);
        if (!_offscreen) return;
        // Continue from what the texture already shows.
        Image current = _texture->getImage();
        Texture2D* seed = Texture2D::createWithImage(current);
        _offscreen->beginFrame(Color4B::TRANSPARENT_BLACK);
        if (seed) {
            // Positions run y up while v runs down the image, so the bottom-left corner (0, 0)
            // takes uv (0, 1). The two triangles share the diagonal between corners 1 and 2.
            RenderVertex v[4] = {{{0, 0}, Color4B::WHITE, {0, 1}},
                                 {{float(_width), 0}, Color4B::WHITE, {1, 1}},
                                 {{0, float(_height)}, Color4B::WHITE, {0, 0}},
                                 {{float(_width), float(_height)}, Color4B::WHITE, {1, 0}}};
            static const int idx[6] = {0, 1, 2, 2, 1, 3};
            _offscreen->drawTriangles(seed, v, 4, idx, 6, BlendFunc::DISABLE);
        }
    }
    Renderer::current() = _offscreen.get();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Clamping first keeps the result within a byte: 0.5 gives 127.5, rounded to 128, and 1.7
    // gives 255.
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    Color4B c(byte(r), byte(g), byte(b), byte(a));
    // While a drawing is already open, begin changed nothing and this starts the picture over in
    // the new colour. Without an installed renderer the colour goes straight into the texture.
    if (_offscreen && Renderer::current() == _offscreen.get()) {
        _offscreen->beginFrame(c);
    } else {
        _texture->updateWithImage(Image(_width, _height, c));
    }
}

// Nothing is drawn while another renderer is current, for example inside the begin and end of a
// second texture.
void RenderTexture::visitNode(Node* node) {
    if (!node || !_drawing) return;
    Renderer* r = (_offscreen && Renderer::current() == _offscreen.get()) ? _offscreen.get() : nullptr;
    if (r) node->visit(r, AffineTransform::identity());
}

void RenderTexture::end() {
    if (!_drawing) return;
    _drawing = false;
    if (_offscreen && Renderer::current() == _offscreen.get()) {
        _offscreen->endFrame();
        Image img;
        // If the pixels cannot be read, the texture keeps its earlier picture.
        if (_offscreen->readPixels(img)) _texture->updateWithImage(img);
    }
    Renderer::current() = _previous;
    _previous = nullptr;
}

// Inside an open begin this would also close the drawing, because its end is the one that takes
// effect.
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

Image RenderTexture::newImage() const { return _texture->getImage(); }

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA,
                               const std::function<void(RenderTexture*, const std::string&)>& callback) {
    std::string path = writablePathFor(fileName);
    if (path.empty()) return false;
    bool ok;
    if (isRGBA) {
        ok = _texture->getImage().saveToFile(path);
    } else {
        // Without alpha every pixel is written opaque.
        Image opaque = _texture->getImage();
        unsigned char* p = opaque.getData();
        // Starts at the first alpha byte and steps one RGBA pixel at a time, so the colours stay
        // as they are.
        for (std::size_t i = 3; i < opaque.getDataLen(); i += 4) p[i] = 255;
        ok = opaque.saveToFile(path);
    }
    if (!ok) log(LogLevel::Warning, "render", "could not save render texture to " + path);
    if (ok && callback) callback(this, path);
    return ok;
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    AffineTransform world = getNodeToParentTransform().then(parentTransform);
    Node::visit(renderer, parentTransform);
    // The sprite is not a child of this node, so it is visited separately with the full transform,
    // after the children and thus over them. Skipping _offscreen keeps the texture from being
    // drawn into itself.
    if (_sprite && renderer && renderer != _offscreen.get()) _sprite->visit(renderer, world);
}

// Visits the scene again with a temporary renderer instead of reading the screen. A window side
// below 1 becomes 1, so the image is never empty.
Image captureScreenImage() {
    Director* d = Director::getInstance();
    Size win = d->getWinSize();
    int w = std::max(1, int(win.width)), h = std::max(1, int(win.height));
    if (!renderingProducesPixels() || !d->getRunningScene()) return Image(w, h);
    auto r = PixmanRenderer::create(w, h);
    if (!r) return Image(w, h);
    Renderer* previous = Renderer::current();
    Renderer::current() = r.get();
    r->beginFrame(d->getClearColor());
    d->getRunningScene()->visit(r.get(), AffineTransform::identity());
    r->endFrame();
    Image img;
    if (!r->readPixels(img)) img = Image(w, h);
    // Must happen before r goes out of scope, or the current renderer would point at a destroyed
    // one.
    Renderer::current() = previous;
    return img;
}

bool captureScreenToFile(const std::string& fileName) {
    // Resolved first, so that a refused name does not cost a whole scene drawing.
    std::string path = writablePathFor(fileName);
    if (path.empty()) return false;
    return captureScreenImage().saveToFile(path);
}

}  // namespace engine
