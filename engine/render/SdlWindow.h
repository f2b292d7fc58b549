// SdlWindow: an SDL window and the SDL renderer that shows it. The renderer is an accelerated
// one where the system has it; otherwise SDL's software renderer, which then only presents
// frames drawn on the CPU (present): one texture update and one copy per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlWindow {
public:
    // Null (logged) when SDL video is unavailable or no window or renderer can be made.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }
    bool accelerated() const { return _accelerated; }

    // Shows a frame of premultiplied 0xAARRGGBB pixels (`stride` bytes per row) over the
    // window's logical area. False when SDL refuses.
    bool present(const uint32_t* pixels, int width, int height, int stride);

private:
    SdlWindow() = default;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _frame = nullptr;  // streaming texture present() updates
    int _frameWidth = 0, _frameHeight = 0;
    bool _accelerated = false;
};

}  // namespace engine
