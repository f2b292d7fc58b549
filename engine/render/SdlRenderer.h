// The SDL renderer back end and the no-render one. SdlRenderer draws through an SDL_Renderer:
// a window's accelerated one, or SDL's software renderer on a surface (kept as the reference
// the CPU back end, PixmanRenderer, is checked and measured against). NullRenderer is the
// no-render mode (visits still run, nothing is drawn). RenderSetup picks one per mode.
//
// Every textured node ends up as triangles handed to SDL_RenderGeometry. Offscreen layers
// (stencil clipping) are SDL target textures read back with SDL_RenderReadPixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlWindow;

enum class RenderMode { Window, Offscreen, None };

class SdlRenderer : public Renderer {
public:
    // SDL's software renderer drawing into a w x h RGBA surface; needs no video driver.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    // Draws a w x h view through the window's renderer (the window must outlive it).
    static std::unique_ptr<SdlRenderer> createForWindow(SdlWindow& window, int width, int height);
    ~SdlRenderer() override;

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void drawSolidRect(const AffineTransform& world, const Rect& localRect, const Color4B& color,
                       const BlendFunc& blend) override;
    void drawTriangles(Texture2D* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                       int indexCount, const BlendFunc& blend) override;
    bool drawsPixels() const override { return true; }
    Size getViewSize() const override { return Size(float(_width), float(_height)); }
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    bool pushLayer(const Rect& worldRect) override;
    bool popLayer(Image& out) override;
    bool readPixels(Image& out) override;
    void setCoverageMode(bool on) override { _coverage = on; }

    // Window renderers only: the window was resized to w x h.
    void setWindowViewSize(int width, int height);

    SDL_Renderer* sdlRenderer() const { return _renderer; }
    SDL_Window* sdlWindow() const { return _window; }
    // Number of triangle batches submitted since the frame began (benchmarks report it).
    int drawCallsThisFrame() const { return _drawCalls; }

private:
    SdlRenderer() = default;
    struct Target {
        SDL_Texture* texture;  // null = the view
        Rect world;            // world rectangle the target covers
    };
    void applyClip();
    Vec2 toTarget(const Vec2& world) const;

    SDL_Window* _window = nullptr;      // borrowed from the SdlWindow
    SDL_Surface* _surface = nullptr;    // offscreen only, owned with the renderer
    SDL_Renderer* _renderer = nullptr;  // owned when offscreen
    int _width = 0, _height = 0;
    std::vector<Target> _targets;
    std::vector<Rect> _clips;  // world space, each already intersected with the previous
    std::vector<char> _clipEmpty;
    std::vector<unsigned char> _scratch;
    int _drawCalls = 0;
    bool _coverage = false;
};

class NullRenderer : public Renderer {
public:
    NullRenderer(int width, int height) : _width(width), _height(height) {}
    ~NullRenderer() override {
        if (Renderer::current() == this) Renderer::current() = nullptr;
    }
    void beginFrame(const Color4B&) override { ++_frames; }
    void endFrame() override {}
    void drawSolidRect(const AffineTransform&, const Rect&, const Color4B&, const BlendFunc&) override {}
    Size getViewSize() const override { return Size(float(_width), float(_height)); }
    int framesBegun() const { return _frames; }

private:
    int _width, _height;
    int _frames = 0;
};

}  // namespace engine
