// The host's one call to pick a drawing backend: it makes the view (unless the director has
// one) and the renderer for the mode, and hands both to the director.
//   Window    - an SDL window (SdlGLView); falls back to Offscreen when no display works;
//   Offscreen - a headless view and the CPU back end (PixmanRenderer: real pixels);
//   None      - a headless view and the no-render renderer (visits run, nothing is drawn).
#pragma once

#include <memory>
#include <string>

#include "render/SdlRenderer.h"

namespace engine {

class RenderSetup {
public:
    // Returns the mode actually installed. A view already set on the director keeps its frame
    // size; otherwise width x height (960 x 640 by default) is used.
    static RenderMode install(RenderMode mode, const std::string& title, int width = 960, int height = 640);
    // Detaches the renderer from the director and destroys it (the view stays with the director).
    static void uninstall();
    static Renderer* renderer();
    static RenderMode mode();
};

// The renderer of a headless view: Offscreen gives the CPU back end (falling back to None
// when it cannot be made), None the no-render renderer. Windows come from SdlGLView; asked
// for here, Window gives the offscreen renderer.
std::unique_ptr<Renderer> createRenderer(RenderMode mode, int width, int height);

}  // namespace engine
