// RenderTexture: an offscreen picture nodes can be drawn into (begin, visit, end), shown
// through its sprite, and saved as PNG. Whole-screen capture lives here too.
//
// Pixels are real whenever the frame is drawn with pixels (window or software surface): the
// render texture then draws with its own CPU renderer. In no-render mode it keeps a blank
// image of the right size, so saving still writes a PNG of that size.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "render/Image.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

namespace engine {

class PixmanRenderer;

class RenderTexture : public Node {
public:
    RenderTexture();
    ~RenderTexture() override;
    // Depth/stencil formats are accepted and ignored.
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                                 unsigned int depthStencilFormat = 0);
    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format, unsigned int depthStencilFormat);

    // Starts drawing into the texture; Renderer::current() is its renderer until end().
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth) { (void)depth, beginWithClear(r, g, b, a); }
    // Draws a node (and its subtree) with the node's own transform from the texture's origin.
    // Only between begin and end.
    void visitNode(Node* node);
    // Finishes drawing: the sprite's texture now holds the result.
    void end();
    // Clears to a colour outside begin/end.
    void clear(float r, float g, float b, float a);

    // Shows the texture; retained by the caller it outlives the render texture.
    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture.get(); }
    // The current pixels as an image (blank in no-render mode).
    Image newImage() const;

    // Writes a PNG into the writable path (or to an absolute path) and returns only when the
    // file is complete. The callback, if any, runs before returning with the full path.
    // With isRGBA false the picture is written fully opaque.
    bool saveToFile(const std::string& fileName, bool isRGBA = true,
                    const std::function<void(RenderTexture*, const std::string&)>& callback = nullptr);

    // Draws its sprite when the render texture itself is part of a scene.
    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

    bool isDrawing() const { return _drawing; }

private:
    int _width = 0, _height = 0;
    RefPtr<Texture2D> _texture;
    Sprite* _sprite = nullptr;
    std::unique_ptr<PixmanRenderer> _offscreen;
    Renderer* _previous = nullptr;
    bool _drawing = false;
};

// True when frames are drawn with pixels (the director's renderer or the current one draws).
bool renderingProducesPixels();

// Draws the running scene into an image of the window size (blank in no-render mode).
Image captureScreenImage();
// Saves captureScreenImage() as a PNG under the writable path (or an absolute path). True
// only after the file is written.
bool captureScreenToFile(const std::string& fileName);

// Resolves a file name for saving: absolute paths stay; others go under the writable path.
// "" when the name is empty or climbs out of the writable path ("..").
std::string writablePathFor(const std::string& fileName);

}  // namespace engine
